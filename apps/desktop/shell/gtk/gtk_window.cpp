#include "shell/gtk/gtk_window.hpp"

#include "host/app_config.hpp"
#include "shell/gtk/monitors.hpp"

namespace kova::shell::gtk {
namespace {

// A window that cannot be resized keeps its size in full screen too, so a full-screen window
// starts at the size of the display it covers.
host::Size initial_size(const host::WindowDescription& description) {
  GdkDisplay* display = gdk_display_get_default();
  if (!description.fullscreen || display == nullptr) {
    return description.size;
  }
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr) {
    return description.size;
  }
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  return {area.width, area.height};
}

void apply_size(GtkWindow* window, const host::WindowDescription& description) {
  const host::Size size = initial_size(description);
  gtk_window_set_default_size(window, size.width, size.height);
  if (description.min_size) {
    GdkGeometry geometry{};
    geometry.min_width = description.min_size->width;
    geometry.min_height = description.min_size->height;
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
}

GdkRGBA to_rgba(const host::Colour& colour) {
  return {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

// The web view draws nothing until its first frame arrives; until then the window shows through.
void paint_window_background(GtkWindow* window, const GdkRGBA& colour) {
  gchar* colour_text = gdk_rgba_to_string(&colour);
  gchar* css = g_strdup_printf("window { background-color: %s; }", colour_text);
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                 GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
  g_free(css);
  g_free(colour_text);
}

}  // namespace

GtkHostWindow::GtkHostWindow(GtkApplication* application, WebKitWebContext* web_context,
                             const host::WindowDescription& description,
                             CloseRequest on_close_request, PageLoaded on_page_loaded,
                             const PrepareView& prepare_view)
    : label_{description.label},
      window_{GTK_WINDOW(gtk_application_window_new(application))},
      on_close_request_{std::move(on_close_request)},
      on_page_loaded_{std::move(on_page_loaded)} {
  gtk_window_set_title(window_, description.title.c_str());
  apply_size(window_, description);
  gtk_window_set_resizable(window_, description.resizable);
  gtk_window_set_decorated(window_, description.decorations);
  gtk_window_set_keep_above(window_, description.always_on_top);
  if (description.centred) {
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  }
  if (description.fullscreen) {
    gtk_window_fullscreen(window_);
  }

  // One content manager per view, so page messages can be traced back to their window.
  WebKitUserContentManager* content_manager = webkit_user_content_manager_new();
  // Under WebDriver every host window is one the session can see and drive.
  const gboolean automated = webkit_web_context_is_automation_allowed(web_context);
  web_view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                           "user-content-manager", content_manager,
                                           "is-controlled-by-automation", automated, nullptr));
  g_object_unref(content_manager);
  // Composited rendering with no GPU to count on costs about 75 MB in each web process, a quarter
  // of Kova's memory, for a flat UI (backdrop blurs are the one thing drawn only when composited).
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(web_view_),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  prepare_view(web_view_);
  // The background shows until the page paints its first frame.
  const GdkRGBA background = to_rgba(description.background);
  webkit_web_view_set_background_color(web_view_, &background);
  paint_window_background(window_, background);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(web_view_, "close", G_CALLBACK(on_page_close), this);
  g_signal_connect(web_view_, "load-changed", G_CALLBACK(on_load_changed), this);

  const std::string address = std::string{host::kAppOrigin} + "/" + description.content;
  webkit_web_view_load_uri(web_view_, address.c_str());
  gtk_widget_show(GTK_WIDGET(web_view_));
  if (description.visible) {
    gtk_widget_show(GTK_WIDGET(window_));
    if (description.focused) {
      gtk_window_present(window_);
    }
  }
}

GtkHostWindow::~GtkHostWindow() {
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(web_view_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

host::Outcome GtkHostWindow::if_alive(const std::function<void(GtkWindow*)>& request) {
  if (window_ == nullptr) {
    return host::Outcome::failure("the window " + label_ + " no longer exists");
  }
  request(window_);
  return host::Outcome::success();
}

host::Outcome GtkHostWindow::show() {
  return if_alive([](GtkWindow* window) { gtk_widget_show(GTK_WIDGET(window)); });
}

host::Outcome GtkHostWindow::hide() {
  return if_alive([](GtkWindow* window) { gtk_widget_hide(GTK_WIDGET(window)); });
}

host::Outcome GtkHostWindow::unminimize() { return if_alive(gtk_window_deiconify); }

host::Outcome GtkHostWindow::focus() {
  // Presenting is how GTK asks the window manager for the keyboard focus.
  return if_alive(gtk_window_present);
}

host::Outcome GtkHostWindow::set_fullscreen(bool fullscreen) {
  return if_alive(fullscreen ? gtk_window_fullscreen : gtk_window_unfullscreen);
}

bool GtkHostWindow::visible() const {
  return window_ != nullptr && gtk_widget_get_visible(GTK_WIDGET(window_));
}

std::optional<host::Monitor> GtkHostWindow::monitor() const {
  GdkWindow* surface = window_ != nullptr ? gtk_widget_get_window(GTK_WIDGET(window_)) : nullptr;
  if (surface == nullptr) {
    return std::nullopt;
  }
  // Asked of the X server, so it is where the window manager put the window just now.
  GdkRectangle frame{};
  gdk_window_get_frame_extents(surface, &frame);
  return monitor_holding(desktop_monitors(gdk_window_get_display(surface)), frame);
}

gboolean GtkHostWindow::on_delete_event(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  return window->on_close_request_(*window) ? TRUE : FALSE;
}

void GtkHostWindow::on_page_close(WebKitWebView* /*view*/, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (!window->on_close_request_(*window) && window->window_ != nullptr) {
    gtk_widget_destroy(GTK_WIDGET(window->window_));
  }
}

void GtkHostWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent load_event,
                                    gpointer self) {
  if (load_event == WEBKIT_LOAD_FINISHED) {
    auto* window = static_cast<GtkHostWindow*>(self);
    window->on_page_loaded_(*window, webkit_web_view_get_uri(view));
  }
}

void GtkHostWindow::on_destroy(GtkWidget* /*widget*/, gpointer self) {
  static_cast<GtkHostWindow*>(self)->window_ = nullptr;
}

}  // namespace kova::shell::gtk
