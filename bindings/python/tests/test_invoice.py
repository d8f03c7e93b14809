"""The invoice's consumption tax through the Python binding: what only Python
shows (lines as pairs of an amount and a TaxRateKind, the enums, the nested
totals, the refusal of a malformed line before any call)."""

import datetime
import unittest

import tavro
from tavro import Rate, Rounding, TaxRateKind

DATE = datetime.date(2024, 4, 1)


class InvoiceTest(unittest.TestCase):
    def test_lines_by_rate_and_the_totals(self):
        lines = [(1234, TaxRateKind.STANDARD), (567, TaxRateKind.STANDARD), (890, TaxRateKind.REDUCED)]
        down = tavro.invoice_consumption_tax(lines=lines, date=DATE)
        up = tavro.invoice_consumption_tax(lines=iter(lines), date=DATE, rounding=Rounding.CEIL)
        self.assertEqual((down.standard.tax_amount, down.reduced.tax_amount), (180, 71))
        self.assertEqual((up.standard.tax_amount, up.reduced.tax_amount), (181, 72))
        self.assertEqual(down.standard.rate, Rate(10, 100))
        self.assertEqual((down.standard.line_count, down.reduced.line_count, down.exempt.line_count), (2, 1, 0))
        self.assertEqual((down.net_amount, down.tax_amount, down.gross_amount), (2691, 251, 2942))
        self.assertIsInstance(down.reduced, tavro.InvoiceRateTotal)
        # The law handle's twin and the per-call entry agree.
        self.assertEqual(tavro.per_call.invoice_consumption_tax(lines=lines, date=DATE), down)
        # No lines: an empty invoice, its rates still the date's.
        empty = tavro.invoice_consumption_tax(date=DATE)
        self.assertEqual((empty.tax_amount, empty.reduced.rate), (0, Rate(8, 100)))

    def test_prices_including_tax(self):
        inclusive = tavro.invoice_consumption_tax(
            lines=[(999, TaxRateKind.STANDARD), (300, TaxRateKind.EXEMPT)],
            date=DATE,
            prices_include_tax=True,
            rounding=Rounding.HALF_UP,
        )
        self.assertEqual((inclusive.standard.tax_amount, inclusive.standard.net_amount), (91, 908))
        self.assertEqual((inclusive.exempt.net_amount, inclusive.exempt.tax_amount), (300, 0))

    def test_malformed_lines_are_refused_naming_the_line(self):
        cases = [
            ("1000:standard", TypeError, "lines must be a sequence of"),
            ([1000], TypeError, r"lines\[0\] must be \(amount, rate_kind\)"),
            ([(1000, 1), (1000, 1, 1)], TypeError, r"lines\[1\] must be"),
            ([(1000, 1), (-1, 1)], ValueError, r"lines\[1\]\.amount"),
            ([(1000, 1), (1.5, 1)], TypeError, r"lines\[1\]\.amount"),
        ]
        for lines, error, message in cases:
            with self.subTest(lines=lines), self.assertRaisesRegex(error, message):
                tavro.invoice_consumption_tax(lines=lines, date=DATE)
        with self.assertRaises(tavro.TavroError) as refused:
            tavro.invoice_consumption_tax(lines=[(1, 1), (1, TaxRateKind.REDUCED)], date=datetime.date(2019, 9, 30))
        self.assertIn("lines[1].rate_kind", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
