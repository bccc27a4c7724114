import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { Link, useLocation } from "react-router";
import type { User } from "../../service/account";
import { classNames } from "../kit";
import { routes } from "../routes";
import { useSignOut } from "../useSignOut";
import { ChevronIcon, ExitIcon, HeadAndShouldersIcon, SunIcon } from "./icons";

export const ACCOUNT_MENU_WIDTH = 256;
export const ACCOUNT_MENU_GAP = 10;

type MenuPosition = { left: number; bottom: number };

function displayName(user: User): string {
  return user.username ?? "You";
}

function Avatar({ name }: { name: string }) {
  return (
    <span className="account-avatar" aria-hidden="true">
      {name.charAt(0).toUpperCase()}
    </span>
  );
}

// Beside the account button, level with its bottom edge, growing upward.
function positionBeside(button: HTMLElement): MenuPosition {
  const box = button.getBoundingClientRect();
  return { left: box.right + ACCOUNT_MENU_GAP, bottom: window.innerHeight - box.bottom };
}

export function AccountMenu({ user, showDetails }: { user: User; showDetails: boolean }) {
  const { pathname } = useLocation();
  // The menu belongs to the page it was opened on: following one of its links changes the page and closes it.
  const [openedOn, setOpenedOn] = useState<string | null>(null);
  const open = openedOn === pathname;
  const [position, setPosition] = useState<MenuPosition | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const openedByKeyboard = useRef(false);
  const { loggingOut, error, signOut } = useSignOut();
  const menuId = useId();
  const name = displayName(user);

  const close = useCallback((returnFocus: boolean) => {
    setOpenedOn(null);
    if (returnFocus) buttonRef.current?.focus();
  }, []);

  useLayoutEffect(() => {
    if (!open) return;
    const follow = () => {
      if (buttonRef.current) setPosition(positionBeside(buttonRef.current));
    };
    // The rail's window-relative height can settle a frame after the resize event; its box reports it then.
    const placement = buttonRef.current?.offsetParent;
    const boxWatcher = typeof ResizeObserver === "function" && placement ? new ResizeObserver(follow) : null;
    if (placement) boxWatcher?.observe(placement);
    follow();
    window.addEventListener("resize", follow);
    window.addEventListener("scroll", follow, true);
    return () => {
      boxWatcher?.disconnect();
      window.removeEventListener("resize", follow);
      window.removeEventListener("scroll", follow, true);
    };
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const closeOnOutsidePress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (!menuRef.current?.contains(target) && !buttonRef.current?.contains(target)) setOpenedOn(null);
    };
    document.addEventListener("mousedown", closeOnOutsidePress);
    return () => document.removeEventListener("mousedown", closeOnOutsidePress);
  }, [open]);

  useEffect(() => {
    if (open && position && openedByKeyboard.current) {
      menuItems(menuRef.current)[0]?.focus();
    }
  }, [open, position]);

  function toggle(byKeyboard: boolean) {
    openedByKeyboard.current = byKeyboard;
    setOpenedOn(open ? null : pathname);
  }

  function onMenuKeyDown(event: KeyboardEvent<HTMLDivElement>) {
    if (event.key === "Escape") {
      event.preventDefault();
      close(true);
      return;
    }
    if (event.key === "Tab") {
      // Focus goes back to the button first, so Tab moves on from there instead of from the vanished menu.
      close(true);
      return;
    }
    const items = menuItems(menuRef.current);
    const current = items.indexOf(document.activeElement as HTMLElement);
    const next = {
      ArrowDown: (current + 1) % items.length,
      ArrowUp: (current - 1 + items.length) % items.length,
      Home: 0,
      End: items.length - 1,
    }[event.key];
    if (next !== undefined) {
      event.preventDefault();
      items[next]?.focus();
    }
  }

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className={classNames("account-button", open && "account-button-open", !showDetails && "account-button-compact")}
        title={name}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-controls={open ? menuId : undefined}
        onClick={(event) => toggle(event.detail === 0)}
        onKeyDown={(event) => {
          if (event.key === "Escape" && open) close(true);
        }}
      >
        <Avatar name={name} />
        {showDetails ? (
          <>
            <span className="account-button-text">
              <span className="account-name">{name}</span>
              <span className="account-email">{user.email}</span>
            </span>
            <ChevronIcon direction="up-down" />
          </>
        ) : (
          <span className="visually-hidden">{name}</span>
        )}
      </button>
      {open && position
        ? createPortal(
            <div
              ref={menuRef}
              id={menuId}
              role="menu"
              aria-label="Account menu"
              className="account-menu"
              style={{ left: position.left, bottom: position.bottom, width: ACCOUNT_MENU_WIDTH }}
              onKeyDown={onMenuKeyDown}
            >
              <div className="account-menu-header" role="presentation">
                <Avatar name={name} />
                <span className="account-button-text">
                  <span className="account-name">{name}</span>
                  {user.email ? <span className="account-email">{user.email}</span> : null}
                </span>
              </div>
              <div className="account-menu-rule" role="separator" />
              <Link
                to={routes.profile}
                role="menuitem"
                tabIndex={-1}
                className={classNames("account-menu-item", pathname === routes.profile && "account-menu-item-current")}
                aria-current={pathname === routes.profile ? "page" : undefined}
              >
                <HeadAndShouldersIcon size={18} />
                Profile
              </Link>
              <Link
                to={routes.connectors}
                role="menuitem"
                tabIndex={-1}
                className={classNames(
                  "account-menu-item",
                  pathname === routes.connectors && "account-menu-item-current",
                )}
                aria-current={pathname === routes.connectors ? "page" : undefined}
              >
                <SunIcon size={18} />
                Connectors
              </Link>
              <div className="account-menu-rule" role="separator" />
              <button
                type="button"
                role="menuitem"
                tabIndex={-1}
                className="account-menu-item"
                disabled={loggingOut}
                aria-describedby={error ? `${menuId}-error` : undefined}
                onClick={() => void signOut()}
              >
                <ExitIcon size={18} />
                {loggingOut ? "Signing out…" : "Log out"}
              </button>
              {error ? (
                <p id={`${menuId}-error`} className="account-menu-error" role="presentation">
                  {error}
                </p>
              ) : null}
            </div>,
            document.body,
          )
        : null}
    </>
  );
}

function menuItems(menu: HTMLElement | null): HTMLElement[] {
  return menu ? [...menu.querySelectorAll<HTMLElement>('[role="menuitem"]:not(:disabled)')] : [];
}
