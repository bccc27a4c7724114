/*
 * Builds the GTK application. The setters collect the host's handlers, and build() checks for
 * embedded files, names the program and the application, opens the display and installs the window
 * icons. It then registers a GtkApplication under the identifier and hands all of this to a
 * GtkApp. Each failure returns a message, and no app is created.
 */
#include "shell/gtk/gtk_shell.hpp"

#include <gtk/gtk.h>

#include "shell/gtk/gtk_app.hpp"

namespace kova::shell::gtk {
namespace {

// The application icon becomes every window's default icon.
host::Outcome set_default_window_icon(const std::vector<std::string>& pngs) {
  // Holds one reference per decoded image; on the first unreadable image, every image loaded so
  // far is released and no icon is set.
  GList* icons = nullptr;
  for (const std::string& png : pngs) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    GError* error = nullptr;
    // Both the write and the close must succeed, because closing the loader is what completes
    // decoding.
    const bool loaded = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()),
                                                png.size(), &error) &&
                        gdk_pixbuf_loader_close(loader, &error);
    if (!loaded) {
      std::string message = error != nullptr ? error->message : "unreadable image";
      g_clear_error(&error);
      g_object_unref(loader);
      g_list_free_full(icons, g_object_unref);
      return host::Outcome::failure("window icon: " + message);
    }
    // The pixbuf belongs to the loader, which is released on the next line, so an extra reference
    // is taken for the list.
    icons = g_list_append(icons, g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
    g_object_unref(loader);
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
  return host::Outcome::success();
}

}  // namespace

void GtkShell::set_invoke_handler(host::InvokeHandler handler) {
  handlers_.invoke = std::move(handler);
}

void GtkShell::set_setup_step(host::SetupStep step) { handlers_.setup = std::move(step); }

void GtkShell::set_menu_event_handler(host::MenuEventHandler handler) {
  handlers_.menu_event = std::move(handler);
}

void GtkShell::set_window_event_handler(host::WindowEventHandler handler) {
  handlers_.window_event = std::move(handler);
}

host::Result<std::unique_ptr<host::App>> GtkShell::build(const host::AppContext& context) {
  using Built = host::Result<std::unique_ptr<host::App>>;
  if (context.assets == nullptr) {
    return Built::failure("no embedded files to serve");
  }
  // The window class ("kova", "Kova") is what the menu entry's StartupWMClass names, whatever
  // the executable is called.
  g_set_prgname("kova");
  if (!gtk_init_check(nullptr, nullptr)) {
    return Built::failure("cannot open the display (Kova needs a graphical session)");
  }
  g_set_application_name(context.identity.product_name.c_str());
  if (host::Outcome icon = set_default_window_icon(context.window_icons); !icon.ok()) {
    return Built::failure(icon.error());
  }

  GtkApplication* application =
      gtk_application_new(context.identity.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  GError* error = nullptr;
  // Registration is what lets a second launch find the running instance, which
  // g_application_get_is_remote in run() then reports.
  if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
    std::string message = error->message;
    g_error_free(error);
    g_object_unref(application);
    return Built::failure(message);
  }
  // The handlers and options are copied here, so setter calls made after build do not reach the
  // built app.
  return Built{std::make_unique<GtkApp>(application, context, handlers_, options_)};
}

}  // namespace kova::shell::gtk
