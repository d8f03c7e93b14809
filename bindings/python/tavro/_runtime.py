"""The machinery every calculation of the binding shares: the error it raises,
the Rate of its results, the checks of its arguments before they reach C,
the reading of the texts of its records, and the call itself."""

from __future__ import annotations

import ctypes
import dataclasses
import datetime
import fractions
import threading
from typing import Optional, Tuple

from . import _native


class TavroError(Exception):
    """A calculation that failed: `message` is the library's text (Japanese
    UTF-8, one line), `status` the C status (1)."""

    def __init__(self, message: str, status: int = 1) -> None:
        super().__init__(message)
        self.message = message
        self.status = status


@dataclasses.dataclass(frozen=True)
class Rate:
    """A rate as the law data writes it (10/100 stays 10/100, never reduced)."""

    numer: int
    denom: int

    def as_fraction(self) -> fractions.Fraction:
        """The rate as an exact (reduced) fraction."""
        return fractions.Fraction(self.numer, self.denom)


_U64_MAX = 2**64 - 1
_U32_MAX = 2**32 - 1
_ERROR_BUFFER_SIZE = 2048


def _integer(name: str, value: object, maximum: int) -> int:
    # ctypes would wrap -1 to 2**64 - 1 without a word: a wrong yen.
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    if not 0 <= value <= maximum:
        raise ValueError(f"{name} must lie in 0 to {maximum}, not {value}")
    return int(value)


def _amount(name: str, value: object) -> int:
    return _integer(name, value, _U64_MAX)


def _flag(name: str, value: object) -> int:
    if not isinstance(value, (bool, int)):
        raise TypeError(f"{name} must be a bool, not {type(value).__name__}")
    return 1 if value else 0


def _date(value: object, name: str = "date") -> Tuple[int, int, int]:
    if isinstance(value, datetime.datetime) or not isinstance(value, datetime.date):
        raise TypeError(f"{name} must be a datetime.date, not {type(value).__name__}")
    return value.year, value.month, value.day


def _fraction(name: str, value: object) -> Tuple[int, int]:
    """A rate given as a fractions.Fraction (or an int, or a Rate as the
    library writes it) as C's numerator and denominator; None is 0/0, the
    rate not given."""
    if value is None:
        return 0, 0
    if isinstance(value, Rate):
        numer, denom = value.numer, value.denom
    elif isinstance(value, (fractions.Fraction, int)) and not isinstance(value, bool):
        numer, denom = value.numerator, value.denominator
    else:
        raise TypeError(f"{name} must be a fractions.Fraction, not {type(value).__name__}")
    if not 0 <= numer <= _U64_MAX or not 0 <= denom <= _U64_MAX:
        raise ValueError(f"{name} must be a fraction of whole numbers from 0 to {_U64_MAX}, not {numer}/{denom}")
    return numer, denom


def _text(raw: bytes, capacity: int) -> str:
    # A text that fills its buffer may have been cut inside a character.
    if len(raw) == capacity - 1:
        raw = _without_partial_character(raw)
    return raw.decode("utf-8", errors="replace")


def _without_partial_character(raw: bytes) -> bytes:
    start = len(raw)
    while start > 0 and len(raw) - start < 3 and raw[start - 1] & 0xC0 == 0x80:
        start -= 1
    if start == 0:
        return raw
    lead = raw[start - 1]
    length = 2 if lead & 0xE0 == 0xC0 else 3 if lead & 0xF0 == 0xE0 else 4 if lead & 0xF8 == 0xF0 else 1
    if length > 1 and len(raw) - (start - 1) < length:
        return raw[: start - 1]
    return raw


def _label(field: ctypes.Array) -> str:
    return _text(bytes(field).split(b"\0", 1)[0], 64)


def _call(function_name: str, record: ctypes.Structure, *arguments: object) -> None:
    buffer = ctypes.create_string_buffer(_ERROR_BUFFER_SIZE)
    function = getattr(_native.library(), function_name)
    status = function(*arguments, ctypes.byref(record), buffer, _ERROR_BUFFER_SIZE)
    if status == 0:
        return
    if status == 1:
        raise TavroError(_text(buffer.value, _ERROR_BUFFER_SIZE), status)
    raise TavroError(f"{function_name} refused its arguments (status {status})", status)


def _open_law() -> ctypes.c_void_p:
    """A new law handle: every built-in law document parsed and checked."""
    handle = ctypes.c_void_p()
    buffer = ctypes.create_string_buffer(_ERROR_BUFFER_SIZE)
    status = _native.library().tavro_law_open(ctypes.byref(handle), buffer, _ERROR_BUFFER_SIZE)
    if status == 1:
        raise TavroError(_text(buffer.value, _ERROR_BUFFER_SIZE), status)
    if status != 0:
        raise TavroError(f"tavro_law_open refused its arguments (status {status})", status)
    return handle


# The law handle the module's functions share: opened by the first of them
# called, never closed (a handle is immutable and answers from any number of
# threads at once; the process's end releases it).
_shared_handle: Optional[ctypes.c_void_p] = None
_shared_lock = threading.Lock()


def _shared_law() -> ctypes.c_void_p:
    handle = _shared_handle
    if handle is None:
        with _shared_lock:
            if _shared_handle is None:
                globals()["_shared_handle"] = _open_law()
            handle = _shared_handle
    return handle


def _shared_call(function_name: str, record: ctypes.Structure, *arguments: object) -> None:
    # A twin answers exactly what its tavro_calc_* entry answers, errors included.
    _call("tavro_law_" + function_name[len("tavro_") :], record, _shared_law(), *arguments)


def _rate(numer: int, denom: int) -> Rate:
    return Rate(numer, denom)


def _optional_rate(numer: int, denom: int) -> Optional[Rate]:
    # 0/0 says that no rate was applied.
    return None if denom == 0 else Rate(numer, denom)



def _part(name: str, value: object, kind: type) -> None:
    # A part of the input given as one of the package's records.
    if not isinstance(value, kind):
        raise TypeError(f"{name} must be a tavro.{kind.__name__}, not {type(value).__name__}")


def _count(steps: ctypes.Array, count: int) -> list:
    # The elements a record's count says are written, never beyond its array.
    return steps[: min(count, len(steps))]
