#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/shell.hpp"

namespace kova::shell::gtk {

// The tray icon with its menu, shown through Ayatana AppIndicator (which falls back to an XEmbed
// icon when the desktop has no status-notifier host).
class TrayIndicator {
 public:
  using MenuChoice = std::function<void(std::string_view menu_id)>;

  static host::Result<std::unique_ptr<TrayIndicator>> create(std::string_view application_id,
                                                             const host::TrayDescription& tray,
                                                             MenuChoice on_choice);
  ~TrayIndicator();
  TrayIndicator(const TrayIndicator&) = delete;
  TrayIndicator& operator=(const TrayIndicator&) = delete;

 private:
  struct Parts;
  explicit TrayIndicator(std::unique_ptr<Parts> parts);

  std::unique_ptr<Parts> parts_;
};

}  // namespace kova::shell::gtk
