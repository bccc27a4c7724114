/*
 * Builds the tray icon. The PNG is written into a private icon folder, a GTK menu is built whose
 * items report their ids to the choice callback, and an AppIndicator is then created that takes
 * its icon from that folder. `Parts` holds the indicator, the menu, the callback and the ids; it
 * sits on the heap behind the `TrayIndicator`, so its address never changes, and destruction drops
 * both the indicator and the menu.
 */
#include "shell/gtk/tray_indicator.hpp"

#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <list>

namespace kova::shell::gtk {

struct TrayIndicator::Parts {
  AppIndicator* indicator = nullptr;
  GtkWidget* menu = nullptr;
  MenuChoice on_choice;
  // Stable addresses: each menu item's signal carries a pointer to its id.
  std::list<std::string> menu_ids;
};

namespace {

// AppIndicator takes icons by name from a theme folder, so the image goes to a private one.
host::Result<std::string> write_icon_folder(std::string_view application_id,
                                            const std::string& png) {
  // The folder is `<runtime dir>/<application_id>/tray`, created with mode 0700.
  gchar* folder = g_build_filename(g_get_user_runtime_dir(), std::string{application_id}.c_str(),
                                   "tray", nullptr);
  std::string path{folder};
  g_free(folder);
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) {
    return host::Result<std::string>::failure("cannot create " + path);
  }
  // The file name without ".png" is the icon name "kova-tray" that the indicator is given later.
  const std::string icon_file = path + "/kova-tray.png";
  GError* error = nullptr;
  if (!g_file_set_contents(icon_file.c_str(), png.data(), static_cast<gssize>(png.size()),
                           &error)) {
    std::string message = error->message;
    g_error_free(error);
    return host::Result<std::string>::failure(message);
  }
  return path;
}

}  // namespace

TrayIndicator::TrayIndicator(std::unique_ptr<Parts> parts) : parts_{std::move(parts)} {}

TrayIndicator::~TrayIndicator() {
  g_object_unref(parts_->indicator);
  gtk_widget_destroy(parts_->menu);
}

host::Result<std::unique_ptr<TrayIndicator>> TrayIndicator::create(
    std::string_view application_id, const host::TrayDescription& tray, MenuChoice on_choice) {
  host::Result<std::string> icon_folder = write_icon_folder(application_id, tray.icon_png);
  if (!icon_folder.ok()) {
    return host::Result<std::unique_ptr<TrayIndicator>>::failure("tray icon: " +
                                                                 icon_folder.error());
  }
  auto parts = std::make_unique<Parts>();
  parts->on_choice = std::move(on_choice);
  parts->menu = gtk_menu_new();
  // Sinking the floating reference makes `Parts` the menu's owner, which the destructor's
  // `gtk_widget_destroy` relies on.
  g_object_ref_sink(parts->menu);
  for (const host::TrayMenuItem& item : tray.menu) {
    GtkWidget* menu_item = gtk_menu_item_new_with_label(item.text.c_str());
    parts->menu_ids.push_back(item.id);
    // Each item carries the heap `Parts` pointer, which moving the unique_ptr does not change.
    g_object_set_data(G_OBJECT(menu_item), "kova-parts", parts.get());
    g_signal_connect(
        menu_item, "activate", G_CALLBACK(+[](GtkMenuItem* activated, gpointer id) {
          auto* owner = static_cast<Parts*>(g_object_get_data(G_OBJECT(activated), "kova-parts"));
          owner->on_choice(*static_cast<const std::string*>(id));
        }),
        &parts->menu_ids.back());
    gtk_menu_shell_append(GTK_MENU_SHELL(parts->menu), menu_item);
  }
  // The items are shown before the menu is handed to the indicator.
  gtk_widget_show_all(parts->menu);

  parts->indicator = app_indicator_new_with_path(std::string{application_id}.c_str(), "kova-tray",
                                                 APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                                 icon_folder.value().c_str());
  app_indicator_set_title(parts->indicator, tray.tooltip.c_str());
  app_indicator_set_menu(parts->indicator, GTK_MENU(parts->menu));
  app_indicator_set_status(parts->indicator, APP_INDICATOR_STATUS_ACTIVE);
  // The constructor is private, so the object is made with `new` rather than make_unique.
  return std::unique_ptr<TrayIndicator>{new TrayIndicator{std::move(parts)}};
}

}  // namespace kova::shell::gtk
