"""The entry declarations' reader and the C emitter (tools/apigen).

Faulty declarations (a copy of api/ with one edit) must be refused with a
message naming the fault, and the header the emitter lays out must be one
clang-format leaves as it is, also for declarations edited so that the
layout rules (runs of aligned comments, a member broken after its type)
come into play differently than in the committed header.
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "apigen"))

import emit_c  # noqa: E402
import model  # noqa: E402


class Declarations:
    """A copy of api/ to edit."""

    def __init__(self):
        self.temp = tempfile.TemporaryDirectory()
        self.api = pathlib.Path(self.temp.name) / "api"
        shutil.copytree(ROOT / "api", self.api)

    def edit(self, name, old, new):
        path = self.api / name
        text = path.read_text(encoding="utf-8")
        if old not in text:
            raise AssertionError(f"{name} holds no {old!r}")
        path.write_text(text.replace(old, new, 1), encoding="utf-8")

    def load(self):
        return model.load(self.api)

    def close(self):
        self.temp.cleanup()


class FaultyDeclarations(unittest.TestCase):
    # (file, text, replacement, a part of the message)
    CASES = [
        ("entries/withholding_tax.toml", 'count = "step_count"', 'count = "steps_count"',
         "count steps_count is no count field"),
        ("entries/consumption_tax.toml", 'kind = "yen"', 'kind = "money"', "unknown kind 'money'"),
        ("entries/withholding_tax.toml", 'codes = "withholding_category"', 'codes = "category"',
         "no code group category"),
        ("entries/consumption_tax.toml", 'consumption_tax/consumption_tax.json', 'consumption_tax/vat.json',
         "not in src/registry/data/documents.cmake"),
        ("shared.toml", '"bonus_withholding",\n', '\n', "order"),
        ("entries/bonus_withholding.toml", 'default = "TAVRO_PAYROLL_COLUMN_KO"',
         'default = "TAVRO_PAYROLL_COLUMN_TEI"', "default TAVRO_PAYROLL_COLUMN_TEI is no code"),
        ("entries/income_tax.toml", 'style = "arguments"', 'style = "record"', "first parameter"),
        ("entries/stamp_tax.toml", 'value = 1024, text = "0x400"', 'value = 1024, text = "0x800"',
         "text 0x800 is not 1024"),
        ("entries/stamp_tax.toml", 'part = "has_stated_amount"', 'part = "has_amount"',
         "part has_amount is no flag"),
        ("entries/salary_withholding.toml", 'field = "method", equals', 'field = "way", equals',
         "show_when names no field"),
        ("entries/salary_withholding.toml", '"codes:payroll_method"', '"codes:payroll_way"', "names nothing"),
        ("entries/salary_withholding.toml", 'name = "date"', 'name = "day"', "a date is named date"),
        ("shared.toml", 'name = "kind"\nkind = "code"\nc_type = "uint32_t"\n',
         'name = "kind"\nkind = "code"\nc_type = "uint31_t"\n', "is no C scalar"),
        ("entries/social_insurance.toml", 'use = "premium_insured"', 'use = "premium_insureds"',
         "no field set premium_insureds"),
        ("shared.toml", 'name = "birth_date"', 'name = "birthday"', "a date is named date or <x>_date"),
        ("entries/invoice_consumption_tax.toml", 'length = 100000\n', '',
         "an array is a parameter with record, count and length"),
        ("entries/invoice_consumption_tax.toml", 'kind = "nested"\nrecord = "TavroInvoiceRateTotal"',
         'kind = "nested"', "a nested field is a record's member naming its record"),
    ]

    def test_each_fault_is_named(self):
        for name, old, new, message in self.CASES:
            with self.subTest(file=name, edit=new):
                declarations = Declarations()
                try:
                    declarations.edit(name, old, new)
                    with self.assertRaises(model.DeclarationError) as caught:
                        declarations.load()
                    self.assertIn(message, str(caught.exception))
                finally:
                    declarations.close()

    def test_a_field_set_and_a_named_date_stand_for_their_members(self):
        declarations = model.load()
        month = declarations.records["TavroSocialInsuranceInput"]
        bonus = declarations.records["TavroBonusSocialInsuranceInput"]
        insured = [f.name for f in month.fields][3:]
        self.assertEqual(insured, [f.name for f in bonus.fields][4:])
        self.assertEqual(month.field("birth_date").c_names, ("birth_year", "birth_month", "birth_day"))
        self.assertEqual(month.field("health_rate").c_names, ("health_rate_numer", "health_rate_denom"))

    def test_the_committed_declarations_load(self):
        declarations = model.load()
        # tavro_c_ffi_version, tavro_law_open and tavro_law_close, then an
        # entry and its twin for each declared entry.
        self.assertEqual(len(declarations.exported_symbols()), 3 + 2 * len(declarations.order))


@unittest.skipUnless(shutil.which("clang-format"), "clang-format is not installed")
class LayoutAsClangFormat(unittest.TestCase):
    # Edits that move the comments of a record: a comment wrapped by its
    # declaration, one of wide characters (clang-format measures the room a
    # comment needs in bytes, so it leaves its run), one that fits only
    # without the run's column, a field renamed longer than its neighbours.
    EDITS = [
        [],
        [("entries/consumption_tax.toml", 'comment = "amount plus tax, yen"',
          'comment = "amount plus tax, yen, as the law of the date computes it on the amount\\ngiven in yen"')],
        [("entries/consumption_tax.toml", 'comment = "consumption tax, yen"',
          'comment = "消費税額: 課税標準額に税率を乗じて計算した金額、一円未満切捨て"')],
        [("entries/withholding_tax.toml", 'name = "net_payment_amount"',
          'name = "net_payment_amount_after_the_tax_withheld_from_it"')],
    ]

    def test_clang_format_keeps_the_header(self):
        for edits in self.EDITS:
            with self.subTest(edits=[e[2] for e in edits]):
                declarations = Declarations()
                try:
                    for name, old, new in edits:
                        declarations.edit(name, old, new)
                    header = emit_c.outputs(declarations.load())[emit_c.HEADER]
                finally:
                    declarations.close()
                formatted = subprocess.run(
                    ["clang-format", f"--style=file:{ROOT / '.clang-format'}", "--assume-filename=tavro.h"],
                    input=header, capture_output=True, text=True, check=True).stdout
                self.assertEqual(formatted.splitlines(), header.splitlines())


    def test_a_line_clang_format_would_wrap_is_refused(self):
        declarations = Declarations()
        try:
            declarations.edit("entries/consumption_tax.toml", 'comment = "amount plus tax, yen"',
                              'comment = "amount plus tax, yen, as the law of the date computes it on the amount '
                              'given in yen"')
            with self.assertRaises(model.DeclarationError) as caught:
                emit_c.outputs(declarations.load())
            self.assertIn("is 117 columns wide", str(caught.exception))
            self.assertIn("amount_with_tax;", str(caught.exception))
        finally:
            declarations.close()


if __name__ == "__main__":
    unittest.main()
