#include "platform/desktop/desktop_application.h"

#include <gtk/gtk.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "platform/data_directory.h"
#include "platform/desktop/application_context.h"
#include "platform/desktop/command_bridge.h"
#include "platform/desktop/interface_view.h"
#include "platform/desktop/native_dialogs.h"
#include "platform/desktop/window_icon.h"

namespace tavoline::desktop {
namespace {

constexpr int kStartFailure = 101;
constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

[[noreturn]] void end_process(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    // Commands still running and open dialogs end with the process; nothing waits for them. The
    // backup thread has been stopped before, when the window closed normally.
    std::_Exit(code);
}

[[noreturn]] void fail_start(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    end_process(kStartFailure);
}

struct ContextBuild {
    std::optional<ApplicationContext> context;
    std::string failure;
};

// The configuration is assembled on a thread of its own with a generous stack.
ApplicationContext build_context_on_large_stack() {
    ContextBuild build;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, kContextStackSize);
    pthread_t thread;
    if (error == 0) {
        error = pthread_create(
            &thread, &attributes,
            [](void* data) -> void* {
                auto* result = static_cast<ContextBuild*>(data);
                try {
                    result->context = build_application_context();
                } catch (const std::exception& failure) {
                    result->failure = failure.what();
                } catch (...) {
                    result->failure = "unknown failure";
                }
                return nullptr;
            },
            &build);
    }
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        fail_start(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
    }
    pthread_join(thread, nullptr);
    if (!build.context) {
        fail_start("building the application context failed during creation: " + build.failure);
    }
    return std::move(*build.context);
}

// Everything the window needs lives as long as the process.
struct DesktopHost {
    DesktopHost(ApplicationContext built, const CommandTable& commands, StartupHook hook)
        : context(std::move(built)),
          startup(std::move(hook)),
          dispatcher(commands, registry, runtime) {}

    ApplicationContext context;
    StartupHook startup;
    AppRegistry registry;
    TaskRuntime runtime;
    CommandDispatcher dispatcher;
    NativeDialogs dialogs;
    CommandBridge bridge{dispatcher, runtime, dialogs};
};

GtkWidget* create_main_window(GtkApplication* application, const WindowSettings& settings) {
    GtkWidget* window = gtk_application_window_new(application);
    gtk_widget_set_name(window, settings.label.c_str());
    gtk_window_set_role(GTK_WINDOW(window), settings.label.c_str());
    gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), settings.width, settings.height);
    gtk_widget_set_size_request(window, settings.min_width, settings.min_height);
    gtk_window_set_resizable(GTK_WINDOW(window), settings.resizable);
    return window;
}

// The window exists and its interface is loading before the start-up hook begins. The hook
// prepares the database on a thread of its own, so the window paints and answers throughout an
// upgrade of minutes; the commands wait for it in the registry's start-up gate.
void on_activate(GtkApplication* application, gpointer data) {
    auto* host = static_cast<DesktopHost*>(data);
    try {
        set_default_window_icon();
        GtkWidget* window = create_main_window(application, host->context.main_window);
        // Closing "main" ends the program at once; a dialog window GTK has not freed yet must not
        // keep it running.
        g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_application_quit), application);
        host->dialogs.set_parent(GTK_WINDOW(window));
        WebKitWebView* view = create_interface_view(host->context, host->bridge);
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
        gtk_widget_show_all(window);
        load_interface(view, host->context);

        host->registry.manage(&host->dialogs);
        host->startup(host->registry, host->runtime, platform::local_data_directory);
    } catch (const std::exception& failure) {
        fail_start(std::string("Failed to setup app: ") + failure.what());
    }
}

}  // namespace

void run_application(int argc, char** argv, const CommandTable& commands, StartupHook startup) {
    ApplicationContext context = build_context_on_large_stack();

    if (!gtk_init_check(&argc, &argv)) {
        fail_start("error while running " + context.product_name +
                   ": the display could not be opened");
    }

    auto* host = new DesktopHost(std::move(context), commands, std::move(startup));
    GtkApplication* application =
        gtk_application_new(host->context.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), host);
    // GTK has taken its own options; the program reads none of its own.
    char* program_only[] = {argv[0], nullptr};
    int status = g_application_run(G_APPLICATION(application), 1, program_only);
    if (status != 0) {
        fail_start("error while running " + host->context.product_name + ": the event loop failed");
    }
    // A backup under way ends after its current copy step and leaves no file behind.
    host->registry.close();
    end_process(0);
}

}  // namespace tavoline::desktop
