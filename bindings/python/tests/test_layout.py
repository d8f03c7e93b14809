"""The ctypes records against the C layouts: every offset and size that the C
header test pins with offsetof and sizeof must hold for the structure of the
same name, every field of every structure must be pinned there, and each
structure lists the fields of its record in tavro.h in order, with the same C
types (which the figures alone cannot tell apart where padding hides a
wider type)."""

import ctypes
import pathlib
import re
import unittest

from tavro import _native

REPOSITORY = pathlib.Path(__file__).resolve().parents[3]
HEADER_TEST = REPOSITORY / "tests" / "c_ffi" / "header_test.c"
HEADER = REPOSITORY / "include" / "tavro.h"

OFFSET = re.compile(r"_Static_assert\(offsetof\((\w+),\s*(\w+)\)\s*==\s*(\d+)")
SIZE = re.compile(r"_Static_assert\(sizeof\((\w+)\)\s*==\s*(\d+)")


RECORD = re.compile(r"typedef struct (\w+) \{(.*?)\} \1;", re.S)
FIELD = re.compile(r"^\s*(\w+)\s+(\w+)(?:\[(\d+)\])?;", re.M)
C_TYPES = {
    "uint64_t": ctypes.c_uint64,
    "uint32_t": ctypes.c_uint32,
    "int32_t": ctypes.c_int32,
    "uint16_t": ctypes.c_uint16,
    "uint8_t": ctypes.c_uint8,
    "char": ctypes.c_char,
}


def header_records():
    """Each record of tavro.h: its fields in order as (name, ctypes type)."""
    records = {}
    for name, body in RECORD.findall(HEADER.read_text(encoding="utf-8")):
        fields = []
        for c_type, field, length in FIELD.findall(body):
            element = C_TYPES.get(c_type) or _native.RECORDS[c_type]
            fields.append((field, element * int(length) if length else element))
        records[name] = fields
    return records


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

    def test_every_record_has_the_fields_and_types_of_the_header(self):
        records = header_records()
        self.assertEqual(sorted(records), sorted(_native.RECORDS))
        for name, fields in records.items():
            with self.subTest(record=name):
                ours = _native.RECORDS[name]._fields_
                self.assertEqual([field for field, _ in ours], [field for field, _ in fields])
                for (field, our_type), (_, c_type) in zip(ours, fields):
                    # A scalar's type code, or an array's element type, and its length.
                    ours_described = (getattr(our_type, "_type_", None), getattr(our_type, "_length_", None))
                    c_described = (getattr(c_type, "_type_", None), getattr(c_type, "_length_", None))
                    self.assertEqual(ours_described, c_described, field)


if __name__ == "__main__":
    unittest.main()
