/*
 * Implements the host's cover window with a plain GTK toplevel that has no page. The constructor
 * styles the window, places it full screen on its monitor and shows it. GTK signals come back
 * through static trampolines that recover the object from the user-data pointer. Delete requests
 * go to the stored callback as close_requested, and clicks or key presses as touched. Once GTK
 * destroys the window, window_ is cleared and the methods that need it report failure. Moving to
 * another monitor leaves full screen first, then places the window again.
 */
#include "shell/gtk/cover_window.hpp"

namespace kova::shell::gtk {
namespace {

void paint_background(GtkWindow* window, const std::string& background_css) {
  // For the example background this builds "window { background: linear-gradient(#000, #111); }".
  const std::string css = "window { background: " + background_css + "; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                 GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The style context keeps its own reference to the provider, so the local one is released.
  g_object_unref(provider);
}

// The window manager puts a full-screen window on the monitor that holds it.
void place(GtkWindow* window, const host::Monitor& monitor) {
  // Moving and resizing come first, so the window already sits on the target monitor when full
  // screen is requested.
  gtk_window_move(window, monitor.x, monitor.y);
  gtk_window_resize(window, monitor.width, monitor.height);
  gtk_window_fullscreen(window);
}

}  // namespace

GtkCoverWindow::GtkCoverWindow(const host::CoverDescription& description, Event on_event)
    : label_{description.label},
      window_{GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))},
      monitor_{description.monitor},
      on_event_{std::move(on_event)} {
  gtk_window_set_title(window_, description.title.c_str());
  gtk_window_set_role(window_, label_.c_str());
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_keep_above(window_, TRUE);
  // Focus is refused both in general and when the window is mapped.
  gtk_window_set_accept_focus(window_, FALSE);
  gtk_window_set_focus_on_map(window_, FALSE);
  gtk_window_set_skip_taskbar_hint(window_, TRUE);
  gtk_window_set_skip_pager_hint(window_, TRUE);
  paint_background(window_, description.background_css);
  // A plain toplevel gets button and key presses only once these masks are added; they drive
  // on_touch.
  gtk_widget_add_events(GTK_WIDGET(window_), GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
  // Each handler gets `this` as its user data, and the destructor disconnects them by that same
  // pointer.
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
  g_signal_connect(window_, "button-press-event", G_CALLBACK(on_touch), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_touch), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  place(window_, monitor_);
  gtk_widget_show(GTK_WIDGET(window_));
}

GtkCoverWindow::~GtkCoverWindow() {
  // window_ is null once GTK has destroyed the window itself, and then there is nothing to
  // release.
  if (window_ != nullptr) {
    // Disconnecting first means no signal, destroy included, reaches this object once its
    // destruction has begun.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
}

host::Outcome GtkCoverWindow::show() {
  if (window_ == nullptr) {
    return host::Outcome::failure("the window " + label_ + " no longer exists");
  }
  gtk_widget_show(GTK_WIDGET(window_));
  return host::Outcome::success();
}

host::Outcome GtkCoverWindow::hide() {
  if (window_ == nullptr) {
    return host::Outcome::failure("the window " + label_ + " no longer exists");
  }
  gtk_widget_hide(GTK_WIDGET(window_));
  return host::Outcome::success();
}

host::Outcome GtkCoverWindow::unminimize() {
  return host::Outcome::failure("the window " + label_ + " cannot be minimized");
}

host::Outcome GtkCoverWindow::focus() {
  return host::Outcome::failure("the window " + label_ + " takes no focus");
}

host::Outcome GtkCoverWindow::set_fullscreen(bool fullscreen) {
  // Asking for full screen places the cover again on its current monitor; leaving full screen is
  // always refused.
  return fullscreen ? move_to(monitor_)
                    : host::Outcome::failure("the window " + label_ + " is always in full screen");
}

bool GtkCoverWindow::visible() const {
  return window_ != nullptr && gtk_widget_get_visible(GTK_WIDGET(window_));
}

// Returns the monitor the cover was last placed on, even after the GTK window is gone.
std::optional<host::Monitor> GtkCoverWindow::monitor() const { return monitor_; }

host::Outcome GtkCoverWindow::move_to(const host::Monitor& monitor) {
  if (window_ == nullptr) {
    return host::Outcome::failure("the window " + label_ + " no longer exists");
  }
  // On the same monitor, unfullscreen is skipped, and the window only gets move, resize and
  // fullscreen again.
  if (monitor != monitor_) {
    // A full-screen window keeps its place until it leaves full screen.
    gtk_window_unfullscreen(window_);
    monitor_ = monitor;
  }
  place(window_, monitor_);
  return host::Outcome::success();
}

gboolean GtkCoverWindow::on_delete_event(GtkWidget* /*widget*/, GdkEvent* /*event*/,
                                         gpointer self) {
  auto* cover = static_cast<GtkCoverWindow*>(self);
  cover->on_event_(*cover, host::WindowEventKind::close_requested);
  // TRUE stops GTK's default handling, so the window is not destroyed; whether it closes is left
  // to the callback.
  return TRUE;
}

gboolean GtkCoverWindow::on_touch(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer self) {
  auto* cover = static_cast<GtkCoverWindow*>(self);
  cover->on_event_(*cover, host::WindowEventKind::touched);
  // TRUE stops the press from propagating further.
  return TRUE;
}

void GtkCoverWindow::on_destroy(GtkWidget* /*widget*/, gpointer self) {
  // Marks the window as gone, so later calls fail instead of touching a destroyed widget.
  static_cast<GtkCoverWindow*>(self)->window_ = nullptr;
}

}  // namespace kova::shell::gtk
