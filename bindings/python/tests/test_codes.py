"""The binding's codes against the macros of tavro.h: each enum has exactly
the members of its family of macros, named as the macro without its prefix
and with its number, and the interface version is the header's."""

import pathlib
import re
import unittest

import tavro
from tavro import _native

HEADER = pathlib.Path(__file__).resolve().parents[3] / "include" / "tavro.h"
DEFINE = re.compile(r"^#define TAVRO_(\w+) (0x[0-9a-f]+|[0-9]+)\b", re.M)
# The longer prefix first: TAVRO_STAMP_FLAG_* are not document codes.
FAMILIES = (
    ("STAMP_FLAG_", tavro.StampTaxFlag),
    ("STAMP_", tavro.StampTaxDocument),
    ("WITHHOLDING_", tavro.WithholdingCategory),
    ("DEDUCTION_", tavro.DeductionKind),
    ("YEAR_END_DEDUCTION_", tavro.YearEndDeductionKind),
    ("DISABILITY_", tavro.Disability),
    ("FAMILY_STATUS_", tavro.FamilyStatus),
    ("PAYROLL_COLUMN_", tavro.PayrollColumn),
    ("PAYROLL_METHOD_", tavro.PayrollMethod),
)


def header_macros():
    return {name: int(value, 0) for name, value in DEFINE.findall(HEADER.read_text(encoding="utf-8"))}


class CodesTest(unittest.TestCase):
    def test_every_enum_is_its_family_of_macros(self):
        families = {prefix: {} for prefix, _ in FAMILIES}
        for name, value in header_macros().items():
            for prefix, _ in FAMILIES:
                if name.startswith(prefix):
                    families[prefix][name[len(prefix) :]] = value
                    break
        for prefix, enum in FAMILIES:
            with self.subTest(family=prefix):
                ours = {name: int(member) for name, member in enum.__members__.items()}
                self.assertEqual(ours, families[prefix])

    def test_the_interface_version_is_the_headers(self):
        version = header_macros()["C_FFI_VERSION"]
        self.assertEqual(_native.INTERFACE_VERSION, version)
        self.assertEqual(_native.SONAME, f"libtavro.so.{version}")


if __name__ == "__main__":
    unittest.main()
