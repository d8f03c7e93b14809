"""The ctypes records against the C layouts: every offset and size that the C
header test pins with offsetof and sizeof must hold for the structure of the
same name, and every field of every structure must be pinned there."""

import ctypes
import pathlib
import re
import unittest

from tavro import _native

HEADER_TEST = pathlib.Path(__file__).resolve().parents[3] / "tests" / "c_ffi" / "header_test.c"

OFFSET = re.compile(r"_Static_assert\(offsetof\((\w+),\s*(\w+)\)\s*==\s*(\d+)")
SIZE = re.compile(r"_Static_assert\(sizeof\((\w+)\)\s*==\s*(\d+)")


def pinned_figures():
    text = HEADER_TEST.read_text(encoding="utf-8")
    offsets = {(record, field): int(value) for record, field, value in OFFSET.findall(text)}
    sizes = {record: int(value) for record, value in SIZE.findall(text)}
    return offsets, sizes


class LayoutTest(unittest.TestCase):
    def test_every_pinned_figure_holds(self):
        offsets, sizes = pinned_figures()
        self.assertGreater(len(offsets), 0, f"no figures read from {HEADER_TEST}")
        for (record, field), offset in offsets.items():
            with self.subTest(record=record, field=field):
                self.assertIn(record, _native.RECORDS)
                self.assertEqual(getattr(_native.RECORDS[record], field).offset, offset)
        for record, size in sizes.items():
            with self.subTest(record=record):
                self.assertEqual(ctypes.sizeof(_native.RECORDS[record]), size)

    def test_every_field_and_record_is_pinned(self):
        offsets, sizes = pinned_figures()
        for name, structure in _native.RECORDS.items():
            self.assertIn(name, sizes, f"{name} has no pinned size")
            for field, _ in structure._fields_:
                self.assertIn((name, field), offsets, f"{name}.{field} has no pinned offset")


if __name__ == "__main__":
    unittest.main()
