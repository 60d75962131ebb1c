/*
 * Shows the desktop's open, save and message dialogs on the GTK main thread while the calling
 * worker thread blocks on a future. Each public method hands ask_on_main_thread a lambda that
 * builds and shows one dialog. That lambda gets an answer sink, which on_response connects to the
 * dialog's "response" signal, so the blocked caller resumes once the user answers. File choosers
 * go through run_file_chooser, which turns the response into a path and drops the chooser. The
 * message dialog answers true only for its OK button and then destroys itself.
 */
#include "platform/desktop/native_dialogs.h"

#include <functional>
#include <future>
#include <memory>

#include "platform/desktop/main_thread.h"

namespace tavoline::desktop {
namespace {

// The callback a dialog calls with the user's answer; in ask_on_main_thread it fulfils the promise
// the worker waits on.
template <typename Answer>
using AnswerSink = std::function<void(Answer)>;

// Shows a dialog on the main thread and waits here for its answer. Called on the main thread
// itself it would wait forever, so there it answers at once as if the user had cancelled.
template <typename Answer>
Answer ask_on_main_thread(std::function<void(AnswerSink<Answer>)> show, Answer cancelled) {
    if (on_main_thread()) return cancelled;
    // std::function needs a copyable callable and std::promise is move-only, so the promise is
    // shared between the queued task and the sink it creates.
    auto promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answer = promise->get_future();
    run_on_main_thread([show = std::move(show), promise] {
        show([promise](Answer value) { promise->set_value(std::move(value)); });
    });
    // Blocks until the sink runs on the main thread. A second set_value on the same promise would
    // throw std::future_error, so a sink may be called at most once.
    return answer.get();
}

// Runs `on_response` once with the dialog's response id, then lets the dialog go.
template <typename Dialog>
void on_response(Dialog* dialog, std::function<void(Dialog*, gint)> handler) {
    // The handler is moved to the heap and passed as the signal's user data. The captureless
    // lambda, turned into a plain function pointer by the unary +, calls it on every "response".
    // The destroy notify deletes the heap copy when GObject drops the connection, for example when
    // the dialog is finalized.
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](Dialog* self, gint response, gpointer data) {
            (*static_cast<std::function<void(Dialog*, gint)>*>(data))(self, response);
        }),
        new std::function<void(Dialog*, gint)>(std::move(handler)),
        [](gpointer data, GClosure*) {
            delete static_cast<std::function<void(Dialog*, gint)>*>(data);
        },
        GConnectFlags{});
}

// An empty title is passed to GTK as null rather than as an empty string.
const char* title_or_null(const std::string& title) {
    return title.empty() ? nullptr : title.c_str();
}

// Each FileFilter becomes one GTK filter that the chooser owns. An unnamed filter is labelled from
// its extensions: {"csv", "txt"} gives "*.csv, *.txt". The extension "*" adds a match-all pattern,
// and its part of such a label reads "*.*".
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
    for (const auto& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        std::string label = filter.name;
        for (const auto& extension : filter.extensions) {
            if (extension == "*") {
                gtk_file_filter_add_pattern(gtk_filter, "*");
            } else {
                // Patterns match case-sensitively; a file from another system may say ".CSV".
                gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
                // g_ascii_strup returns a newly allocated copy, freed right after use: "csv" adds
                // "*.CSV" next to "*.csv".
                gchar* upper = g_ascii_strup(extension.c_str(), -1);
                gtk_file_filter_add_pattern(gtk_filter, (std::string("*.") + upper).c_str());
                g_free(upper);
            }
            if (filter.name.empty()) label += (label.empty() ? "*." : ", *.") + extension;
        }
        gtk_file_filter_set_name(gtk_filter, label.c_str());
        gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
    }
}

// Any response other than accept, such as cancel or closing the chooser, gives no path. So does an
// accepted choice for which GTK returns no local filename.
std::optional<std::string> chosen_path(GtkFileChooserNative* chooser, gint response) {
    if (response != GTK_RESPONSE_ACCEPT) return std::nullopt;
    gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (!path) return std::nullopt;
    std::string result = path;
    g_free(path);
    return result;
}

// The chooser comes from gtk_file_chooser_native_new with one reference, which the response
// handler releases after answering. The chooser therefore lives until the user responds.
void run_file_chooser(GtkFileChooserNative* chooser, AnswerSink<std::optional<std::string>> done) {
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    on_response<GtkFileChooserNative>(
        chooser, [done = std::move(done)](GtkFileChooserNative* self, gint response) {
            done(chosen_path(self, response));
            g_object_unref(self);
        });
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// Any kind other than "warning" or "error", the empty string included, shows as information.
GtkMessageType message_type(const std::string& kind) {
    if (kind == "warning") return GTK_MESSAGE_WARNING;
    if (kind == "error") return GTK_MESSAGE_ERROR;
    return GTK_MESSAGE_INFO;
}

}  // namespace

// An existing directory given as the default path opens as the current folder. Any other path is
// preselected as the file.
std::optional<std::string> NativeDialogs::open(const OpenDialogOptions& options) {
    return ask_on_main_thread<std::optional<std::string>>(
        [this, options](AnswerSink<std::optional<std::string>> done) {
            GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
                title_or_null(options.title), parent_,
                options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                  : GTK_FILE_CHOOSER_ACTION_OPEN,
                nullptr, nullptr);
            GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser);
            add_filters(file_chooser, options.filters);
            if (options.default_path) {
                const char* path = options.default_path->c_str();
                if (g_file_test(path, G_FILE_TEST_IS_DIR)) {
                    gtk_file_chooser_set_current_folder(file_chooser, path);
                } else {
                    gtk_file_chooser_set_filename(file_chooser, path);
                }
            }
            run_file_chooser(chooser, std::move(done));
        },
        std::nullopt);
}

// Overwrite confirmation makes GTK ask before an existing file is chosen. The default path is
// split at its last slash: "/home/a/bill.pdf" opens "/home/a" with the name "bill.pdf",
// "/bill.pdf" opens "/", and a bare "bill.pdf" only fills in the name.
std::optional<std::string> NativeDialogs::save(const SaveDialogOptions& options) {
    return ask_on_main_thread<std::optional<std::string>>(
        [this, options](AnswerSink<std::optional<std::string>> done) {
            GtkFileChooserNative* chooser =
                gtk_file_chooser_native_new(title_or_null(options.title), parent_,
                                            GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
            GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(chooser);
            gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, TRUE);
            add_filters(file_chooser, options.filters);
            if (options.default_path) {
                const std::string& path = *options.default_path;
                auto slash = path.rfind('/');
                if (slash == std::string::npos) {
                    gtk_file_chooser_set_current_name(file_chooser, path.c_str());
                } else {
                    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
                    gtk_file_chooser_set_current_folder(file_chooser, folder.c_str());
                    gtk_file_chooser_set_current_name(file_chooser, path.c_str() + slash + 1);
                }
            }
            run_file_chooser(chooser, std::move(done));
        },
        std::nullopt);
}

// Answers false for cancel, for closing the dialog any other way, and when called on the main
// thread.
bool NativeDialogs::message(const MessageDialogOptions& options) {
    return ask_on_main_thread<bool>(
        [this, options](AnswerSink<bool> done) {
            // A title heads the message, so it shows even where the window has no title bar.
            bool titled = !options.title.empty();
            // The primary text is the title when there is one, with the message as secondary text;
            // otherwise the message alone.
            GtkWidget* dialog = gtk_message_dialog_new(
                parent_, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                message_type(options.kind), GTK_BUTTONS_NONE, "%s",
                titled ? options.title.c_str() : options.message.c_str());
            if (titled) {
                gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
                gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                                         options.message.c_str());
            }
            if (options.cancel_label) {
                gtk_dialog_add_button(GTK_DIALOG(dialog), options.cancel_label->c_str(),
                                      GTK_RESPONSE_CANCEL);
            }
            // OK is added after the optional cancel button and made the default response, so
            // activating the default picks OK.
            gtk_dialog_add_button(GTK_DIALOG(dialog), options.ok_label.c_str(), GTK_RESPONSE_OK);
            gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
            on_response<GtkDialog>(GTK_DIALOG(dialog),
                                   [done = std::move(done)](GtkDialog* self, gint response) {
                                       done(response == GTK_RESPONSE_OK);
                                       // The dialog is destroyed only after the answer has been
                                       // handed on.
                                       gtk_widget_destroy(GTK_WIDGET(self));
                                   });
            gtk_widget_show(dialog);
        },
        false);
}

}  // namespace tavoline::desktop
