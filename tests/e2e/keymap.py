"""Puts characters that a US keymap lacks ("§") on spare keys of the X server.

xdotool can type such a character by binding it to a spare key just for the key
press, but a program may read the binding after it was undone and see nothing.
Bound once, before the program starts, the key is an ordinary one.
"""

import ctypes
import ctypes.util


class KeymapError(Exception):
    pass


def bind_spare_keys(display, characters):
    """Binds each character (Latin-1, where the keysym equals the code) to a free key."""
    library = ctypes.util.find_library("X11")
    if not library:
        raise KeymapError("libX11 is not available")
    x11 = ctypes.CDLL(library)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_int)]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise KeymapError("cannot connect to %s" % display)
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(connection, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_key = ctypes.c_int()
        table = x11.XGetKeyboardMapping(connection, low.value, count, ctypes.byref(per_key))
        width = per_key.value
        free = [low.value + i for i in range(count)
                if all(table[i * width + j] == 0 for j in range(width))]
        x11.XFree(table)
        if len(free) < len(characters):
            raise KeymapError("not enough free keys on %s" % display)
        for character, keycode in zip(characters, reversed(free)):
            keysym = ord(character)
            if keysym > 0xFF:
                raise KeymapError("only Latin-1 characters can be bound: %r" % character)
            symbols = (ctypes.c_ulong * 2)(keysym, keysym)  # plain and shifted alike
            x11.XChangeKeyboardMapping(connection, keycode, 2, symbols, 1)
        x11.XSync(connection, 0)
    finally:
        x11.XCloseDisplay(connection)
