"""The fiscal register driver for Python, over the C interface of libzelvox.

Properties are attributes, methods are calls; a method that fails raises
zelvox.Error with the result code and its text:

    import locale, zelvox
    locale.setlocale(locale.LC_ALL, "")  # texts in the user's language
    d = zelvox.Driver()
    d.ConnectionType = 6
    d.IPAddress = "127.0.0.1"
    d.TCPPort = 7000
    d.GetECRStatus()
    print(d.ECRMode, d.ECRModeDescription)

Names are those of the driver (zelvox-cli --list); letter case matters here,
as attribute names do in Python. Texts are str (UTF-8 in the library); Int
and Bool properties are int and bool, Double and Currency float, DateTime
datetime.datetime, Bytes a hex str as zelvox-cli prints it.

One Driver per thread is the simple rule; a Driver shared by threads runs
their calls one at a time, and each thread's error carries its own call's
result (see zelvox.h).
"""

import ctypes
import datetime
import os

from zelvox._tables import METHODS, PROPERTIES

__all__ = ["Driver", "Error", "version"]

_E_NAME = -1001
_E_VALUE = -1002
_EPOCH = datetime.datetime(1899, 12, 30)


def _load():
    # ZELVOX_LIBRARY names another copy of the library (a build tree, a test).
    lib = ctypes.CDLL(os.environ.get("ZELVOX_LIBRARY") or "libzelvox.so.4")
    c_driver = ctypes.c_void_p
    signatures = {
        "zelvox_version": (ctypes.c_char_p, []),
        "zelvox_strerror": (ctypes.c_char_p, [ctypes.c_int]),
        "zelvox_new": (c_driver, []),
        "zelvox_free": (None, [c_driver]),
        "zelvox_set": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.c_char_p]),
        "zelvox_set_int": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.c_int64]),
        "zelvox_set_double": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.c_double]),
        "zelvox_get": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]),
        "zelvox_get_int": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.POINTER(ctypes.c_int64)]),
        "zelvox_get_double": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.POINTER(ctypes.c_double)]),
        "zelvox_call_result": (ctypes.c_int, [c_driver, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_size_t]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(lib, name)
        function.restype = restype
        function.argtypes = argtypes
    return lib


_lib = _load()


def version():
    """The version of the library loaded, e.g. "4.13.0.594"."""
    return _lib.zelvox_version().decode()


def _text(code):
    return _lib.zelvox_strerror(code).decode("utf-8", "replace")


class Error(Exception):
    """A failed call or property access: .code and .text."""

    def __init__(self, code, text=None):
        self.code = code
        self.text = _text(code) if text is None else text
        super().__init__("(%d) %s" % (code, self.text))


def _check(rc):
    if rc < 0:
        raise Error(rc)
    return rc


class Driver:
    """One driver, with its own link to a register."""

    def __init__(self):
        handle = _lib.zelvox_new()
        if not handle:
            raise MemoryError("zelvox_new")
        object.__setattr__(self, "_handle", handle)

    def close(self):
        """Closes the link and frees the driver; later use raises Error."""
        handle = self.__dict__.get("_handle")
        if handle:
            object.__setattr__(self, "_handle", None)
            _lib.zelvox_free(handle)

    def __del__(self):
        self.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def call(self, method):
        """Calls a method by name; returns 0 or raises Error with the call's result."""
        text = ctypes.create_string_buffer(1024)
        code = _lib.zelvox_call_result(self._handle, method.encode(), text, len(text))
        if code != 0:
            raise Error(code, text.value.decode("utf-8", "replace"))
        return 0

    def get(self, name):
        """A property by name, as its type's Python value."""
        kind = PROPERTIES.get(name)
        key = name.encode()
        if kind in ("Int", "Bool", "Variant"):
            value = ctypes.c_int64()
            _check(_lib.zelvox_get_int(self._handle, key, ctypes.byref(value)))
            return bool(value.value) if kind == "Bool" else value.value
        if kind in ("Double", "Currency", "DateTime"):
            value = ctypes.c_double()
            _check(_lib.zelvox_get_double(self._handle, key, ctypes.byref(value)))
            return _EPOCH + datetime.timedelta(days=value.value) if kind == "DateTime" else value.value
        size = _check(_lib.zelvox_get(self._handle, key, None, 0))
        buffer = ctypes.create_string_buffer(size + 1)
        _check(_lib.zelvox_get(self._handle, key, buffer, len(buffer)))
        return buffer.value.decode("utf-8", "replace")

    def set(self, name, value):
        """Sets a property by name from a Python value (or its text form)."""
        key = name.encode()
        if isinstance(value, datetime.datetime):
            value = (value - _EPOCH) / datetime.timedelta(days=1)
        if isinstance(value, bool):
            rc = _lib.zelvox_set_int(self._handle, key, int(value))
        elif isinstance(value, int):
            rc = _lib.zelvox_set_int(self._handle, key, value)
        elif isinstance(value, float):
            rc = _lib.zelvox_set_double(self._handle, key, value)
        else:
            rc = _lib.zelvox_set(self._handle, key, str(value).encode())
        _check(rc)

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        if name in PROPERTIES:
            return self.get(name)
        if name in METHODS:
            return lambda: self.call(name)
        raise AttributeError("zelvox.Driver has no property or method %r" % name)

    def __setattr__(self, name, value):
        if name not in PROPERTIES:
            raise AttributeError("zelvox.Driver has no property %r" % name)
        self.set(name, value)

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(PROPERTIES) | set(METHODS))
