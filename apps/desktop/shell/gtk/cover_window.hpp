#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "host/shell.hpp"

namespace kova::shell::gtk {

// A page-less window that fills one monitor in full screen above ordinary windows. It never takes
// the focus; clicks and keys on it are handed on as a touch.
class GtkCoverWindow : public host::Window {
 public:
  using Event = std::function<void(GtkCoverWindow&, host::WindowEventKind)>;

  GtkCoverWindow(const host::CoverDescription& description, Event on_event);
  ~GtkCoverWindow() override;
  GtkCoverWindow(const GtkCoverWindow&) = delete;
  GtkCoverWindow& operator=(const GtkCoverWindow&) = delete;

  const std::string& label() const override { return label_; }
  host::Outcome show() override;
  host::Outcome hide() override;
  host::Outcome unminimize() override;
  host::Outcome focus() override;
  host::Outcome set_fullscreen(bool fullscreen) override;
  bool visible() const override;
  std::optional<host::Monitor> monitor() const override;
  host::Outcome move_to(const host::Monitor& monitor) override;

 private:
  static gboolean on_delete_event(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_touch(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);

  std::string label_;
  GtkWindow* window_ = nullptr;
  host::Monitor monitor_;
  Event on_event_;
};

}  // namespace kova::shell::gtk
