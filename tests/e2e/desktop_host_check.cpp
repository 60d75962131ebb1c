// desktop-host-check: drives the desktop window host for tests/e2e/desktop_window.sh.
//
//   desktop-host-check                    opens the same web view as the program, checks the page
//                                         it serves, the command bridge and refused navigation
//   desktop-host-check --close-window ID  asks the X window ID to close, as a window manager's
//                                         close button does
//   desktop-host-check --ping-window ID   asks the X window ID whether its program is answering,
//                                         as a desktop does before it offers to force a program
//                                         to quit; exits 0 when it answers within ten seconds
//
// Prints one line per check; exits 0 when all passed.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/startup.h"
#include "platform/data_directory.h"
#include "platform/desktop/application_context.h"
#include "platform/desktop/command_bridge.h"
#include "platform/desktop/interface_scheme.h"
#include "platform/desktop/interface_view.h"
#include "platform/desktop/native_dialogs.h"
#include "wire/json_value.h"

// Last: Xlib defines macros (Status, None, Bool) that the headers above use as names.
#include <X11/Xlib.h>

namespace {

using namespace tavoline;
using wire::Json;

// strtoul with base 0 accepts decimal or 0x-prefixed ids. Trailing text and zero are refused with
// exit code 2, the same code as a missing display. The client message carries WM_DELETE_WINDOW
// inside WM_PROTOCOLS, which is what a window manager's close button sends.
int close_window(const char* id_text) {
    char* end = nullptr;
    unsigned long id = std::strtoul(id_text, &end, 0);
    if (!end || *end != '\0' || id == 0) {
        std::cerr << "desktop-host-check: not a window id: " << id_text << "\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "desktop-host-check: cannot open the display\n";
        return 2;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask, the event goes to the client that created the window. XSync pushes it
    // out before the display is closed.
    XSendEvent(display, id, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

// Sends _NET_WM_PING carrying a stamp and the window id, then waits up to ten seconds for the same
// stamp to come back. Exit 0 means answered, 1 means silent, and 2 means a bad id or no display.
int ping_window(const char* id_text) {
    char* end = nullptr;
    unsigned long id = std::strtoul(id_text, &end, 0);
    if (!end || *end != '\0' || id == 0) {
        std::cerr << "desktop-host-check: not a window id: " << id_text << "\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::cerr << "desktop-host-check: cannot open the display\n";
        return 2;
    }
    Window root = DefaultRootWindow(display);
    // The program answers by sending the message back to the root window.
    XSelectInput(display, root, SubstructureNotifyMask);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // A fixed timestamp that the reply must echo, so an unrelated WM_PROTOCOLS message does not
    // count as an answer.
    const long stamp = 0x5eed;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(id);
    XSendEvent(display, id, False, NoEventMask, &event);
    XSync(display, False);
    // Monotonic time is in microseconds, so this deadline is ten seconds away.
    gint64 deadline = g_get_monotonic_time() + gint64{10} * 1000 * 1000;
    bool answered = false;
    while (!answered && g_get_monotonic_time() < deadline) {
        // Drains every queued event and ignores any that are not the matching ping reply. It then
        // sleeps 10 ms before polling again.
        while (!answered && XPending(display) > 0) {
            XEvent reply;
            XNextEvent(display, &reply);
            answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                       static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                       reply.xclient.data.l[1] == stamp;
        }
        if (!answered) g_usleep(10 * 1000);
    }
    XCloseDisplay(display);
    if (!answered) std::cerr << "desktop-host-check: the window did not answer\n";
    return answered ? 0 : 1;
}

// Runs the main loop until `done` holds or `limit_ms` has passed.
bool spin_until(const std::function<bool()>& done, int limit_ms) {
    // A 20 ms timer that does nothing keeps the blocking iteration waking up, so the deadline is
    // checked even when no other event arrives.
    gint64 deadline = g_get_monotonic_time() + gint64{limit_ms} * 1000;
    guint tick = g_timeout_add(
        20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
    g_source_remove(tick);
    // Returns done() once more, so a condition met during the last iteration still counts as
    // success.
    return done();
}

void settle(int ms) {
    // The condition never holds, so this runs the main loop for the full `ms`.
    spin_until([] { return false; }, ms);
}

// What the signal handlers have seen. It is global because the handlers are connected with no user
// data.
struct Observed {
    bool interface_loaded = false;
    int foreign_loads = 0;               // any load of a page outside our origin
    std::vector<std::string> decisions;  // navigation decisions asked for, by URI
};

Observed observed;

// Only a finished load of an interface URI marks the interface as loaded. A committed load of any
// other URI means a foreign page was let in.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    const char* uri = webkit_web_view_get_uri(view);
    if (event == WEBKIT_LOAD_FINISHED && desktop::is_interface_uri(uri))
        observed.interface_loaded = true;
    if (event == WEBKIT_LOAD_COMMITTED && !desktop::is_interface_uri(uri)) ++observed.foreign_loads;
}

// A foreign load that failed still got as far as being attempted, so it is counted as well.
// Returning FALSE leaves the failure to the other handlers.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*, gpointer) {
    if (!desktop::is_interface_uri(uri)) ++observed.foreign_loads;
    return FALSE;
}

// Sees every navigation decision before the host's own handler answers it.
gboolean watch_decisions(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 3) return TRUE;
    auto type = static_cast<WebKitPolicyDecisionType>(g_value_get_enum(&values[2]));
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return TRUE;
    auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(decision);
    observed.decisions.emplace_back(
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    return TRUE;
}

// Runs the body of an async function in the page and returns its result as text.
std::optional<std::string> page_script(WebKitWebView* view, const char* body) {
    struct Pending {
        bool done = false;
        std::optional<std::string> text;
    } pending;
    webkit_web_view_call_async_javascript_function(
        view, body, -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* state = static_cast<Pending*>(data);
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), result, &error);
            if (value) {
                char* text = jsc_value_to_string(value);
                state->text = text;
                g_free(text);
                g_object_unref(value);
            } else {
                state->text = std::string("script failed: ") + (error ? error->message : "?");
                g_clear_error(&error);
            }
            state->done = true;
        },
        &pending);
    if (!spin_until([&] { return pending.done; }, 20000)) return std::nullopt;
    return pending.text;
}

// Gathers every page check into one JSON report. It appends an inline script to see whether the
// content policy blocks it. It calls the bridge with valid, unknown, byte, cyclic and NUL-holding
// requests, each recorded as a value or a refusal. It sets a marker last, so later checks can tell
// whether the document was replaced.
constexpr const char* kPageChecks = R"JS(
const bridge = window.__TAVOLINE__;
const report = {
  href: location.href,
  characterSet: document.characterSet,
  contentType: document.contentType,
  host: bridge ? bridge.host : null,
  frozen: Object.isFrozen(bridge),
};
const inline = document.createElement("script");
inline.textContent = "window.__inlineScriptRan = true;";
document.head.appendChild(inline);
report.inlineScriptRan = window.__inlineScriptRan === true;
async function outcome(name, args) {
  try {
    return { value: await bridge.invoke(name, args) };
  } catch (error) {
    return { refusal: error instanceof Error ? error.message : String(error),
             isError: error instanceof Error };
  }
}
report.progress = await outcome("startup:progress", {});
report.lock = await outcome("counter_lock", {});
report.unknown = await outcome("counter_no_such_command", {});
report.bootstrap = await outcome("counter_bootstrap", {});
report.bytes = await outcome("counter_get_order", new Uint8Array([1, 2, 3]));
const cyclic = {};
cyclic.self = cyclic;
report.notJson = await outcome("counter_lock", cyclic);
report.nulName = await outcome("counter_lock\u0000 and more", {});
report.dialog = await outcome("dialog:message", { title: 5 });
window.__hostCheckMarker = "kept";
return JSON.stringify(report);
)JS";

// Prints one ok or FAIL line per check and counts the failures. The detail is printed only on
// failure.
class Checks {
  public:
    void expect(bool passed, const std::string& what, const std::string& detail = "") {
        std::cout << (passed ? "ok: " : "FAIL: ") << what;
        if (!passed && !detail.empty()) std::cout << " (" << detail << ")";
        std::cout << "\n";
        if (!passed) ++failures_;
    }
    int failures() const { return failures_; }

  private:
    int failures_ = 0;
};

// Returns an empty string when any level is missing or not a string, so a wrong report fails the
// comparison instead of throwing.
std::string text_at(const Json& report, const char* key, const char* member) {
    if (!report.contains(key) || !report[key].is_object() || !report[key].contains(member) ||
        !report[key][member].is_string()) {
        return "";
    }
    return report[key][member].get<std::string>();
}

// If the script gives no parseable object, one failure is recorded and the remaining checks are
// skipped. Each check prints the whole report as its detail.
void check_page(Checks& checks, WebKitWebView* view, const std::string& entry_uri) {
    auto text = page_script(view, kPageChecks);
    auto report = text ? wire::parse_json(*text) : std::nullopt;
    if (!report || !report->is_object()) {
        checks.expect(false, "the page answers the checks", text.value_or("no answer"));
        return;
    }
    const Json& r = *report;
    checks.expect(r.value("href", "") == entry_uri, "the entry document is shown", r.dump());
    checks.expect(
        r.value("characterSet", "") == "UTF-8" && r.value("contentType", "") == "text/html",
        "it is served as UTF-8 HTML", r.dump());
    checks.expect(r.value("host", "") == "desktop" && r.value("frozen", false),
                  "the command bridge is defined and frozen", r.dump());
    checks.expect(!r.value("inlineScriptRan", true), "the security policy blocks inline scripts");
    checks.expect(r.contains("progress") && r["progress"].contains("value") &&
                      r["progress"]["value"].is_object() &&
                      r["progress"]["value"].contains("preparing"),
                  "the start's progress is answered", r.dump());
    checks.expect(r.contains("lock") && r["lock"].contains("value") && r["lock"]["value"].is_null(),
                  "counter_lock resolves with null", r.dump());
    checks.expect(text_at(r, "unknown", "refusal") == "Command counter_no_such_command not found",
                  "an unknown command is refused", r.dump());
    checks.expect(r.contains("bootstrap") && r["bootstrap"].is_object() && !r["bootstrap"].empty(),
                  "a command run on a worker thread is answered", r.dump());
    checks.expect(text_at(r, "bytes", "refusal").find("bytes payload") != std::string::npos,
                  "a byte payload reaches the command as bytes", r.dump());
    checks.expect(
        text_at(r, "notJson", "refusal") == "The request was not valid JSON, so nothing was done.",
        "arguments JSON cannot carry are refused before any command runs", r.dump());
    checks.expect(
        text_at(r, "nulName", "refusal") == "The request was not valid JSON, so nothing was done.",
        "a name holding a NUL byte is read whole and runs nothing", r.dump());
    checks.expect(text_at(r, "dialog", "refusal").find("title") != std::string::npos,
                  "dialog calls are routed to the dialog readers", r.dump());
}

// Starts a navigation either from the page's script or from the view itself. It waits until the
// host has been asked about that exact URI. After a settling second it passes only if nothing
// foreign was committed or failed, and the page still shows the entry URI with its marker, meaning
// the same document stayed.
void check_navigation_refused(Checks& checks, WebKitWebView* view, const std::string& entry_uri,
                              const std::string& target, bool from_page) {
    observed.decisions.clear();
    observed.foreign_loads = 0;
    if (from_page) {
        // Dumping the target as JSON quotes and escapes it into a valid JavaScript string literal.
        std::string script = "location.href = " + Json(target).dump() + "; return 'asked';";
        page_script(view, script.c_str());
    } else {
        webkit_web_view_load_uri(view, target.c_str());
    }
    std::string how =
        (from_page ? "the page" : "the view") + std::string(" navigating to ") + target;
    bool asked = spin_until(
        [&] {
            for (const auto& uri : observed.decisions) {
                if (uri == target) return true;
            }
            return false;
        },
        10000);
    checks.expect(asked, how + ": the navigation is put to the host");
    if (!asked) return;
    settle(1000);  // a navigation let through would start loading within this
    auto state = page_script(view, "return location.href + ' ' + window.__hostCheckMarker;");
    checks.expect(observed.foreign_loads == 0 && state == entry_uri + " kept",
                  how + ": refused, the interface stays", state.value_or("no answer"));
}

// Returns 2 when GTK cannot open a display. The objects are static so they live for the rest of
// the process. main ends with _Exit, so they are never destroyed.
int run_checks(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::cerr << "desktop-host-check: cannot open the display\n";
        return 2;
    }
    static auto context = desktop::build_application_context();
    static AppRegistry registry;
    static TaskRuntime runtime;
    static CommandDispatcher dispatcher(command_table(), registry, runtime);
    static desktop::NativeDialogs dialogs;
    static desktop::CommandBridge bridge(dispatcher, runtime, dialogs);
    // Startup begins before the view exists. The page's first checks ask for its progress.
    start_application(registry, runtime, platform::local_data_directory, kBackupInterval);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "desktop-host-check");
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    WebKitWebView* view = desktop::create_interface_view(context, bridge);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
    // The hook is installed before the interface is loaded, so the first navigation decisions are
    // seen too.
    g_signal_add_emission_hook(g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW), 0,
                               watch_decisions, nullptr, nullptr);
    gtk_widget_show_all(window);
    // Loading comes after the handlers are connected, so the finished-load event cannot be missed.
    desktop::load_interface(view, context);

    Checks checks;
    std::string entry_uri = desktop::interface_uri(context.entry_path);
    // Waits up to 30 seconds for the interface. Without it, none of the page or navigation checks
    // are run.
    bool loaded = spin_until([] { return observed.interface_loaded; }, 30000);
    checks.expect(loaded, "the interface loads from " + entry_uri);
    if (loaded) {
        check_page(checks, view, entry_uri);
        // A foreign https address and a file URI are both loaded directly into the view. Then the
        // page itself tries to leave. All three must be refused.
        check_navigation_refused(checks, view, entry_uri, "https://example.invalid/", false);
        check_navigation_refused(checks, view, entry_uri, "file:///etc/passwd", false);
        check_navigation_refused(checks, view, entry_uri, "https://example.invalid/from-page",
                                 true);
    }
    std::cout << (checks.failures() == 0 ? "all checks passed" : "some checks failed") << std::endl;
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace

// Only the exact two-argument forms run the X helpers. Anything else, including no arguments, runs
// the web view checks, and GTK reads the arguments.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--close-window") return close_window(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--ping-window") return ping_window(argv[2]);
    int status = run_checks(argc, argv);
    // std::_Exit does not flush stdio buffers, so the report lines are flushed first.
    std::fflush(stdout);
    std::_Exit(status);  // the web view's processes and the worker threads end with us
}
