#!/usr/bin/python3
"""Stand-ins for two desktop services on the session bus, for the desktop tests: a notification
daemon (org.freedesktop.Notifications) and a status-notifier watcher (org.kde.StatusNotifierWatcher)
that tray icons register with. Prints one JSON line per event on stdout: {"ready": true},
{"notification": {"summary", "body"}}, {"item": {"bus", "path"}}."""
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACES = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>""")

items = []
next_id = [0]


def report(event):
    print(json.dumps(event), flush=True)


def on_call(connection, sender, path, interface, method, params, invocation):
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "Notify":
        _app, _replaces, _icon, summary, body = params.unpack()[:5]
        next_id[0] += 1
        report({"notification": {"summary": summary, "body": body}})
        invocation.return_value(GLib.Variant("(u)", (next_id[0],)))
    elif method == "CloseNotification":
        invocation.return_value(None)
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("kova-test", "kova", "1", "1.2")))
    elif method == "RegisterStatusNotifierItem":
        (service,) = params.unpack()
        # Items register either their object path (then the sender is the bus) or their bus name.
        bus, item_path = (sender, service) if service.startswith("/") else (service, "/StatusNotifierItem")
        items.append(f"{bus}{item_path}")
        connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered",
                               GLib.Variant("(s)", (items[-1],)))
        report({"item": {"bus": bus, "path": item_path}})
        invocation.return_value(None)
    elif method == "RegisterStatusNotifierHost":
        invocation.return_value(None)


def on_get_property(_connection, _sender, _path, _interface, name):
    return {
        "RegisteredStatusNotifierItems": GLib.Variant("as", items),
        "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
        "ProtocolVersion": GLib.Variant("i", 0),
    }[name]


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.register_object("/org/freedesktop/Notifications", INTERFACES.interfaces[0], on_call, None, None)
    bus.register_object("/StatusNotifierWatcher", INTERFACES.interfaces[1], on_call, on_get_property, None)
    owned = []
    for name in ("org.freedesktop.Notifications", "org.kde.StatusNotifierWatcher"):
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "RequestName", GLib.Variant("(su)", (name, 4)), None,
                              Gio.DBusCallFlags.NONE, -1, None)
        owned.append(reply.unpack()[0] == 1)
    if not all(owned):
        sys.exit("another service already owns the names")
    report({"ready": True})
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
