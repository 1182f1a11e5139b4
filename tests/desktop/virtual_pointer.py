# SPDX-License-Identifier: GPL-3.0-or-later
"""Gives a wlroots compositor's seat a pointer: a virtual pointer device
(zwlr_virtual_pointer_v1), held until the program is stopped. A headless
compositor has no input devices, and its clients are given no pointer without
one; with it, the compositor's own cursor commands (sway's "seat - cursor")
reach them. Prints "ready" once the device is there."""
import ctypes
import signal
import sys

wl = ctypes.CDLL("libwayland-client.so.0")


class Message(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("signature", ctypes.c_char_p), ("types", ctypes.c_void_p)]


class Interface(ctypes.Structure):
    pass


Interface._fields_ = [("name", ctypes.c_char_p), ("version", ctypes.c_int),
                      ("method_count", ctypes.c_int), ("methods", ctypes.POINTER(Message)),
                      ("event_count", ctypes.c_int), ("events", ctypes.POINTER(Message))]

keep = []  # what the C side points to lives as long as the program


def interface(name, version, methods):
    nulls = (ctypes.c_void_p * 8)()
    table = (Message * len(methods))(*[Message(n.encode(), s.encode(), ctypes.cast(nulls, ctypes.c_void_p))
                                       for n, s in methods])
    keep.extend([nulls, table])
    return Interface(name.encode(), version, len(methods), table, 0, None)


pointer_iface = interface("zwlr_virtual_pointer_v1", 1, [
    ("motion", "uff"), ("motion_absolute", "uuuuu"), ("button", "uuu"), ("axis", "uuf"),
    ("frame", ""), ("axis_source", "u"), ("axis_stop", "uu"), ("axis_discrete", "uufi"), ("destroy", "")])
manager_iface = interface("zwlr_virtual_pointer_manager_v1", 1, [
    ("create_virtual_pointer", "?on"), ("destroy", "")])
registry_iface = ctypes.c_void_p.in_dll(wl, "wl_registry_interface")

wl.wl_display_connect.restype = ctypes.c_void_p
wl.wl_proxy_marshal_constructor.restype = ctypes.c_void_p
wl.wl_proxy_marshal_constructor_versioned.restype = ctypes.c_void_p
display = wl.wl_display_connect(None)
if not display:
    sys.exit("no Wayland display")
registry = wl.wl_proxy_marshal_constructor(ctypes.c_void_p(display), 1,  # wl_display.get_registry
                                           ctypes.byref(registry_iface), None)
found = {}
Global = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32, ctypes.c_char_p, ctypes.c_uint32)
Removed = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint32)
listener = (ctypes.c_void_p * 2)(
    ctypes.cast(Global(lambda d, r, name, iface, v: found.setdefault(iface, name)), ctypes.c_void_p),
    ctypes.cast(Removed(lambda d, r, name: None), ctypes.c_void_p))
keep.append(listener)
wl.wl_proxy_add_listener(ctypes.c_void_p(registry), listener, None)
wl.wl_display_roundtrip(ctypes.c_void_p(display))
name = found.get(b"zwlr_virtual_pointer_manager_v1")
if name is None:
    sys.exit("the compositor offers no virtual pointers")
manager = wl.wl_proxy_marshal_constructor_versioned(  # wl_registry.bind
    ctypes.c_void_p(registry), 0, ctypes.byref(manager_iface), ctypes.c_uint32(1),
    ctypes.c_uint32(name), manager_iface.name, ctypes.c_uint32(1), None)
wl.wl_proxy_marshal_constructor(ctypes.c_void_p(manager), 0, ctypes.byref(pointer_iface), None, None)
wl.wl_display_roundtrip(ctypes.c_void_p(display))
print("ready", flush=True)
signal.pause()
