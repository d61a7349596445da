#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A minimal StatusNotifierWatcher with one host, for a private session bus.

    sni_watcher.py <log file> [--answer-after SECONDS | --answer-never]

Owns org.kde.StatusNotifierWatcher and a StatusNotifierHost name, says a host is
registered (so a toolkit takes the bus tray instead of the X11 one), and writes
one JSON line per registered item to the log: {"service": ..., "path": ...,
"time": ...}. It prints "ready" and the time on stdout once both names are owned.

A bad host for the tests: --answer-after answers each registration and property
read only after that many seconds (the item counts from the answer),
--answer-never not at all.
"""
import argparse
import json
import os
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"

# Toolkits read the properties through introspection, so they are declared here.
INTROSPECTION = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
    </method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg type="s" direction="out"/></method>
  </interface>
</node>
"""


class Watcher(dbus.service.Object):
    def __init__(self, bus, log, answer_after):
        self.items = []
        self.hosts = []
        self.log = log
        self.bus = bus
        self.answer_after = answer_after  # seconds, or None for never
        super().__init__(bus, "/StatusNotifierWatcher")

    @dbus.service.method(
        WATCHER, in_signature="s", out_signature="", sender_keyword="sender", async_callbacks=("answer", "error")
    )
    def RegisterStatusNotifierItem(self, service, sender=None, answer=None, error=None):
        if self.answer_after is None:
            return  # the caller waits in vain
        if self.answer_after:
            GLib.timeout_add(int(self.answer_after * 1000), lambda: self.register(service, sender, answer) and False)
        else:
            self.register(service, sender, answer)

    def register(self, service, sender, answer):
        # An item names either its bus name or, from its own connection, an object path.
        if service.startswith("/"):
            name, path = sender, service
        else:
            name, path = service, "/StatusNotifierItem"
        entry = "%s%s" % (name, path)
        if entry not in self.items:
            self.items.append(entry)
            with open(self.log, "a") as f:
                f.write(
                    json.dumps({"service": str(name), "path": str(path), "sender": str(sender), "time": time.time()})
                    + "\n"
                )
            self.StatusNotifierItemRegistered(entry)
        answer()

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        if service not in self.hosts:
            self.hosts.append(service)
            self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(bool(self.hosts)),
            "ProtocolVersion": dbus.Int32(0),
        }

    def later(self, answer, value):
        """Answers now, after the delay, or never, as the host was told."""
        if self.answer_after is None:
            return
        if self.answer_after:
            GLib.timeout_add(int(self.answer_after * 1000), lambda: answer(value) and False)
        else:
            answer(value)

    @dbus.service.method(
        dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v", async_callbacks=("answer", "error")
    )
    def Get(self, interface, name, answer=None, error=None):
        self.later(answer, self.properties()[name])

    @dbus.service.method(
        dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}", async_callbacks=("answer", "error")
    )
    def GetAll(self, interface, answer=None, error=None):
        self.later(answer, self.properties())

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, in_signature="", out_signature="s")
    def Introspect(self):
        return INTROSPECTION


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--answer-after", type=float, default=0.0)
    parser.add_argument("--answer-never", action="store_true")
    args = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus, args.log, None if args.answer_never else args.answer_after)
    names = [dbus.service.BusName(WATCHER, bus, do_not_queue=True)]
    host = "org.kde.StatusNotifierHost-%d" % os.getpid()
    names.append(dbus.service.BusName(host, bus, do_not_queue=True))
    watcher.RegisterStatusNotifierHost(host)
    print("ready %f" % time.time(), flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
