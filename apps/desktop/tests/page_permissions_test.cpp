/*
 * Checks permit_page_operation, which decides whether a page in a given window may perform a host
 * operation and, for opener.open_url, whether the address may be opened. The table allows
 * window.close only in main, lock-overlay and focus-overlay. It refuses the other window
 * operations and opener.reveal_item. open_url is allowed only for well-formed http, https, mailto
 * and tel addresses.
 */
#include "host/page_permissions.hpp"

#include <gtest/gtest.h>

namespace kova::host {
namespace {

TEST(PagePermissions, GrantsTheSetToTheHostWindowsOnly) {
  struct Case {
    const char* operation;
    const char* window;
    const char* address;
    bool permitted;
  };
  // Schemes match without regard to case, yet an upper-case file scheme is still refused. http and
  // https need a host after "//". Any newline, other low control byte or DEL anywhere in the
  // address causes refusal.
  for (const Case& c : {
           // An empty address stands for operations that take none.
           Case{"window.close", "main", "", true},
           Case{"window.close", "lock-overlay", "", true},
           Case{"window.close", "focus-overlay", "", true},
           Case{"window.close", "settings", "", false},
           Case{"window.hide", "main", "", false},
           Case{"window.show", "focus-overlay", "", false},
           Case{"window.set_fullscreen", "lock-overlay", "", false},
           Case{"opener.open_url", "main", "https://example.com", true},
           Case{"opener.open_url", "main", "http://example.com", true},
           Case{"opener.open_url", "lock-overlay", "mailto:coach@example.com", true},
           Case{"opener.open_url", "main", "tel:+4930123", true},
           Case{"opener.open_url", "main", "ftp://example.com", false},
           Case{"opener.open_url", "main", "file:///etc/passwd", false},
           Case{"opener.open_url", "main", "javascript:alert(1)", false},
           Case{"opener.open_url", "main", "kova://localhost/index.html", false},
           Case{"opener.open_url", "main", "", false},
           Case{"opener.open_url", "main", "HTTPS://Example.com/Path", true},
           Case{"opener.open_url", "main", "Mailto:coach@example.com", true},
           Case{"opener.open_url", "main", "http://", false},
           Case{"opener.open_url", "main", "http:///etc/passwd", false},
           Case{"opener.open_url", "main", "https:example.com", false},
           Case{"opener.open_url", "main", "https://example.com/a\nb", false},
           Case{"opener.open_url", "main", "https://example.com/\x01", false},
           Case{"opener.open_url", "main", "https://example.com/\x7f", false},
           Case{"opener.open_url", "main", "mailto:a@example.com\r\nBcc:x@example.com", false},
           Case{"opener.open_url", "main", "FILE:///etc/passwd", false},
           Case{"opener.reveal_item", "main", "/tmp", false},
       }) {
    // Only whether the outcome is ok is checked here; the refusal text is checked in the next
    // test.
    EXPECT_EQ(permit_page_operation(c.operation, c.window, c.address).ok(), c.permitted)
        << c.operation << " in " << c.window << " for " << c.address;
  }
}

TEST(PagePermissions, RefusesWithATextNamingTheOperation) {
  // Called without an address, as operations other than open_url need none.
  Outcome refused = permit_page_operation("window.hide", "focus-overlay");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "window.hide is not allowed in window focus-overlay");
}

}  // namespace
}  // namespace kova::host
