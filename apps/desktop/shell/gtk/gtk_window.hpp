#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "host/shell.hpp"

namespace kova::shell::gtk {

// One host window: a GtkApplicationWindow holding a web view on the app origin.
class GtkHostWindow : public host::Window {
 public:
  // Called with every close request; returns true when the close was prevented.
  using CloseRequest = std::function<bool(GtkHostWindow&)>;
  using PageLoaded = std::function<void(GtkHostWindow&, const char* uri)>;
  // Readies a new web view (its scripts, message handlers, policies) before its first load.
  using PrepareView = std::function<void(WebKitWebView*)>;

  GtkHostWindow(GtkApplication* application, WebKitWebContext* web_context,
                const host::WindowDescription& description, CloseRequest on_close_request,
                PageLoaded on_page_loaded, const PrepareView& prepare_view);
  ~GtkHostWindow() override;
  GtkHostWindow(const GtkHostWindow&) = delete;
  GtkHostWindow& operator=(const GtkHostWindow&) = delete;

  const std::string& label() const override { return label_; }
  host::Outcome show() override;
  host::Outcome hide() override;
  host::Outcome unminimize() override;
  host::Outcome focus() override;
  host::Outcome set_fullscreen(bool fullscreen) override;
  bool visible() const override;
  std::optional<host::Monitor> monitor() const override;

  WebKitWebView* web_view() const { return web_view_; }

 private:
  static gboolean on_delete_event(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_page_close(WebKitWebView* view, gpointer self);
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent load_event, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);

  host::Outcome if_alive(const std::function<void(GtkWindow*)>& request);

  std::string label_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  CloseRequest on_close_request_;
  PageLoaded on_page_loaded_;
};

}  // namespace kova::shell::gtk
