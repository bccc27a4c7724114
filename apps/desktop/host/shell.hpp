#pragma once

// The one seam between the host's rules and the windowing toolkit. Everything the host asks of the
// desktop goes through these classes; shell/gtk/ implements them with GTK + WebKitGTK and
// tests/fake_shell implements them by recording every request.
//
// Threads: every call below is made on the event-loop (main) thread, and every handler is called
// there, except AppHandle::post_to_main_thread and InvokeReply, which any thread may use.
// Lifetime: windows belong to the shell and live until the process ends, so Window pointers stay
// valid; handlers are stored by the shell and called until the loop ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/assets.hpp"
#include "host/credential_store.hpp"
#include "host/result.hpp"

namespace kova::host {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;
  bool operator==(const Colour&) const = default;
};

// One monitor as the window manager places windows on it, in desktop coordinates.
struct Monitor {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Monitor&) const = default;
};

// A window with no page that fills one monitor in full screen, above ordinary windows, and takes
// neither the focus nor input of its own.
struct CoverDescription {
  std::string label;
  std::string title;
  Monitor monitor;
  std::string background_css;  // a CSS background value, e.g. "linear-gradient(#000, #111)"
};

// Everything needed to create one window with a web view on the app origin.
struct WindowDescription {
  std::string label;
  std::string
      content;  // address under the app origin, query included: "index.html?desktopOverlay=lock"
  std::string title;
  Size size;
  std::optional<Size> min_size;
  bool centred = true;
  bool resizable = true;
  bool decorations = true;
  bool fullscreen = false;
  bool always_on_top = false;
  bool visible = true;
  bool focused = true;
  Colour background;
};

struct AppIdentity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
};

// What the application is built from: its identity, the windows created at start-up, the files
// served on the app origin and the default window icon (PNG files of several sizes).
struct AppContext {
  AppIdentity identity;
  std::vector<WindowDescription> windows;
  const AssetCatalog* assets = nullptr;
  std::vector<std::string> window_icons;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  virtual Outcome show() = 0;
  virtual Outcome hide() = 0;
  virtual Outcome unminimize() = 0;
  virtual Outcome focus() = 0;
  virtual Outcome set_fullscreen(bool fullscreen) = 0;
  virtual bool visible() const = 0;
  // The monitor that holds the window's centre; nullopt while the shell cannot tell.
  virtual std::optional<Monitor> monitor() const = 0;
  // Moves the window onto `monitor`, in full screen there. Only cover windows move.
  virtual Outcome move_to(const Monitor& /*monitor*/) {
    return Outcome::failure("the window " + label() + " cannot move between monitors");
  }
};

enum class WindowEventKind {
  close_requested,  // the close button, the window manager's close, or the page closing its window
  touched,          // a click or key on a window that takes no input of its own (a cover)
};

struct WindowEvent {
  WindowEventKind kind;
  // Set by a handler to keep the window open; the shell then does not close it.
  bool close_prevented = false;
  void prevent_close() { close_prevented = true; }
};

enum class RunEvent {
  ready,   // the loop runs, the configured windows exist and the setup step has run
  reopen,  // the user activated the already running application (for example a second launch)
  monitors_changed,  // a monitor came, went or moved, or a full-screen window changed monitor
};

struct TrayMenuItem {
  std::string id;
  std::string text;
};

struct TrayDescription {
  std::string tooltip;
  std::string icon_png;
  std::vector<TrayMenuItem> menu;
};

// One call from a page to the host. `origin` is the sending page's origin as the shell saw it.
struct InvokeRequest {
  std::string window_label;
  std::string origin;
  std::string command;
  nlohmann::json arguments;
};

// The answer to one invoke; may be given later and from any thread, exactly once. The shell
// rejects a reply that is destroyed unanswered, so a page's promise never hangs.
class InvokeReply {
 public:
  virtual ~InvokeReply() = default;
  // Ordered, so a reply keeps its members in the order the host or the script wrote them.
  virtual void resolve(nlohmann::ordered_json value) = 0;
  virtual void reject(std::string message) = 0;
};

// The running application as the handlers see it.
class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // The window with this label, or nullptr.
  virtual Window* find_window(std::string_view label) = 0;
  virtual Result<Window*> create_window(const WindowDescription& description) = 0;
  virtual Outcome create_tray(const TrayDescription& tray) = 0;
  // Runs `work` on the event-loop thread; safe to call from any thread.
  virtual void post_to_main_thread(std::function<void(AppHandle&)> work) = 0;
  // Ends the event loop; `run` then returns `exit_code`.
  virtual void request_exit(int exit_code) = 0;
  // Hands an address to the system's default handler (browser, mail client). A shell without
  // one refuses.
  virtual Outcome open_external(const std::string& address) {
    return Outcome::failure("no handler for outside addresses: " + address);
  }
  // The platform's secure credential store; lives as long as the application, usable from any
  // thread. A shell without one offers a store that fails every call.
  virtual CredentialStore& credential_store() { return unavailable_credential_store(); }
  // The monitors as the window manager places windows on them; none when the shell cannot tell.
  virtual std::vector<Monitor> monitors() { return {}; }
  virtual Result<Window*> create_cover(const CoverDescription& description) {
    return Result<Window*>::failure("no cover windows: " + description.label);
  }
};

using WindowEventHandler = std::function<void(AppHandle&, Window&, WindowEvent&)>;
using RunEventHandler = std::function<void(AppHandle&, RunEvent)>;
using MenuEventHandler = std::function<void(AppHandle&, std::string_view menu_id)>;
using SetupStep = std::function<Outcome(AppHandle&)>;
using InvokeHandler =
    std::function<void(AppHandle&, const InvokeRequest&, std::shared_ptr<InvokeReply>)>;

// A built application: runs the event loop until an exit is requested.
class App {
 public:
  virtual ~App() = default;
  virtual int run(RunEventHandler on_run_event) = 0;
};

// The application builder. The host registers its parts, then builds once.
class Shell {
 public:
  virtual ~Shell() = default;
  // Backs the page's Notification interface with desktop notifications.
  virtual void add_notifications() = 0;
  // Hands outside links (target "_blank", Ctrl/Shift clicks) to the system's default handler.
  virtual void add_url_opener() = 0;
  virtual void set_invoke_handler(InvokeHandler handler) = 0;
  virtual void set_setup_step(SetupStep step) = 0;
  virtual void set_menu_event_handler(MenuEventHandler handler) = 0;
  virtual void set_window_event_handler(WindowEventHandler handler) = 0;
  virtual Result<std::unique_ptr<App>> build(const AppContext& context) = 0;
};

}  // namespace kova::host
