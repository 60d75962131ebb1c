/*
 * Builds the web view that shows only the embedded interface. It has a content manager carrying
 * the command bridge, settings that stop automatic windows, and the default web context with the
 * tavoline scheme. Signal handlers keep navigation inside that origin, refuse new windows, swallow
 * zoom gestures and refuse drags from other programs. load_interface then opens the entry file in
 * a view made here.
 */
#include "platform/desktop/interface_view.h"

#include "platform/desktop/interface_scheme.h"

namespace tavoline::desktop {
namespace {

// The default context keeps the view's storage between runs; the scheme can be registered on it
// only once per process.
WebKitWebContext* interface_web_context(const ApplicationContext& context) {
    // The initialiser runs once, for the first view. Later calls reuse that context and ignore
    // their own `context`, so the first asset table serves every view.
    static WebKitWebContext* web_context = [&] {
        WebKitWebContext* created = webkit_web_context_get_default();
        register_interface_scheme(created, context);
        return created;
    }();
    return web_context;
}

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                       WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        // Every navigation, the first load of the entry file included, passes the origin check.
        // Any other address is simply dropped.
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            if (is_interface_uri(uri)) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            // TRUE means the decision is made. Returning FALSE for other decision types leaves
            // WebKit's default handling.
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);
            return TRUE;
        default:
            return FALSE;
    }
}

// Returning no view from "create" refuses any window a link or script asks for.
GtkWidget* no_new_window(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    return nullptr;
}

// Ctrl + wheel and touchpad pinching would zoom the page.
gboolean swallow_zoom_gestures(GtkWidget*, GdkEvent* event, gpointer) {
    if (event->type == GDK_TOUCHPAD_PINCH) return TRUE;
    // Plain scrolling passes; only scrolling with Control held is swallowed.
    if (event->type == GDK_SCROLL && (event->scroll.state & GDK_CONTROL_MASK)) return TRUE;
    return FALSE;
}

// Drags that start inside the page still work; anything dragged in from outside is refused.
bool dragged_from_outside(GdkDragContext* drag) {
    // GTK knows a source widget only for drags begun in this process, so a null source means
    // another program.
    return gtk_drag_get_source_widget(drag) == nullptr;
}

gboolean refuse_outside_drag_motion(GtkWidget*, GdkDragContext* drag, gint, gint, guint time,
                                    gpointer) {
    if (!dragged_from_outside(drag)) return FALSE;
    // An empty action tells the source that a drop here would be refused.
    gdk_drag_status(drag, GdkDragAction(0), time);
    return TRUE;
}

gboolean refuse_outside_drop(GtkWidget*, GdkDragContext* drag, gint, gint, guint time, gpointer) {
    if (!dragged_from_outside(drag)) return FALSE;
    // Finishing with failure ends the drag without the page ever receiving the data.
    gtk_drag_finish(drag, FALSE, FALSE, time);
    return TRUE;
}

WebKitSettings* interface_settings(const ApplicationContext& context) {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, context.developer_tools);
    return settings;
}

}  // namespace

WebKitWebView* create_interface_view(const ApplicationContext& context, CommandBridge& bridge) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    bridge.attach(content);
    WebKitSettings* settings = interface_settings(context);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,                           //
                                              "web-context", interface_web_context(context),  //
                                              "user-content-manager", content,                //
                                              "settings", settings,                           //
                                              nullptr));
    // The view keeps its own references to the settings and the content manager, so the ones
    // created here are released.
    g_object_unref(settings);
    g_object_unref(content);

    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
    g_signal_connect(view, "create", G_CALLBACK(no_new_window), nullptr);
    g_signal_connect(view, "event", G_CALLBACK(swallow_zoom_gestures), nullptr);
    g_signal_connect(view, "drag-motion", G_CALLBACK(refuse_outside_drag_motion), nullptr);
    g_signal_connect(view, "drag-drop", G_CALLBACK(refuse_outside_drop), nullptr);
    return view;
}

void load_interface(WebKitWebView* view, const ApplicationContext& context) {
    webkit_web_view_load_uri(view, interface_uri(context.entry_path).c_str());
}

}  // namespace tavoline::desktop
