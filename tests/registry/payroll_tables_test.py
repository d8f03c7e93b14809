#!/usr/bin/env python3
"""The payroll withholding documents against an independent copy of the NTA's tables.

tests/registry/data/payroll_tables/<year>.txt were prepared from other public
sources than the figures the documents are generated from (docs/LAW_DATA.md
names both). Every cell of every table of every period is compared, and each
table's own invariants are checked: rows that follow each other, a tax that
never falls as pay rises and never rises with the number of dependents. The
daily table (日額表), a document of its own a period (daily_<year>.json), is
compared the same way in the periods that have one; a period has it in both the
documents and the copy or in neither. All faults are gathered into one report.
This file reads both sides itself, so a fault of the generator's reader cannot
hide here.
"""

import json
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "src" / "registry" / "data"
COPIES = Path(__file__).resolve().parent / "data" / "payroll_tables"


def fraction(text):
    numer, denom = text.split("/")
    return {"numer": int(numer), "denom": int(denom)}


def open_bound(text):
    return None if text == "-" else int(text)


def read_copy(path):
    """The copy as the document would hold it."""
    copy = {"rows": [], "ko_bands": [], "otsu_bands": [], "ko_from": {}, "employment_income_deduction": [],
            "basic_deduction": [], "tax_brackets": []}
    daily = {"rows": [], "ko_bands": [], "otsu_bands": [], "hei_bands": []}
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        key, _, rest = line.partition(" ")
        v = rest.split()
        if key == "period":
            copy["effective_from"], copy["effective_until"] = v[0], None if v[1] == "-" else v[1]
        elif key == "label":
            copy["label"] = rest
        elif key == "monthly.ko_zero_below":
            copy["ko_zero_below"] = int(rest)
        elif key == "monthly.otsu_below_rate":
            copy["otsu_below_rate"] = fraction(rest)
        elif key == "monthly.row":
            copy["rows"].append([int(x) for x in v])
        elif key == "monthly.ko_band":
            copy["ko_bands"].append({"from": int(v[0]), "tax": [int(x) for x in v[1:9]],
                                     "excess_rate": fraction(v[9])})
        elif key == "monthly.otsu_band":
            copy["otsu_bands"].append({"from": int(v[0]), "tax": int(v[1]), "excess_rate": fraction(v[2])})
        elif key == "monthly.dependent_deduction_per_person":
            copy["dependent_deduction_per_person"] = int(rest)
        elif key == "bonus.rates":
            copy["rates"] = [fraction(x) for x in v]
        elif key == "bonus.ko":
            copy["ko_from"][int(v[0])] = [int(x) for x in v[1:]]
        elif key == "bonus.otsu_rates":
            copy["otsu_rates"] = [fraction(x) for x in v]
        elif key == "bonus.otsu":
            copy["otsu_from"] = [int(x) for x in v]
        elif key == "electronic.employment_income_deduction":
            copy["employment_income_deduction"].append(
                {"up_to": open_bound(v[0]), "rate": fraction(v[1]), "plus": int(v[2]), "minus": int(v[3])})
        elif key == "electronic.dependent_deduction":
            copy["dependent_deduction"] = int(rest)
        elif key == "electronic.basic_deduction":
            copy["basic_deduction"].append({"up_to": open_bound(v[0]), "amount": int(v[1])})
        elif key == "electronic.tax_bracket":
            copy["tax_brackets"].append({"up_to": open_bound(v[0]), "rate": fraction(v[1]), "deduction": int(v[2])})
        elif key in ("daily.ko_zero_below", "daily.dependent_deduction_per_person", "daily.otsu_deduction_per_person"):
            daily[key.split(".")[1]] = int(rest)
        elif key == "daily.otsu_below_rate":
            daily["otsu_below_rate"] = fraction(rest)
        elif key == "daily.row":
            daily["rows"].append([int(x) for x in v])
        elif key == "daily.ko_band":
            daily["ko_bands"].append({"from": int(v[0]), "tax": [int(x) for x in v[1:9]], "excess_rate": fraction(v[9])})
        elif key in ("daily.otsu_band", "daily.hei_band"):
            daily[key.split(".")[1] + "s"].append({"from": int(v[0]), "tax": int(v[1]), "excess_rate": fraction(v[2])})
        else:
            raise ValueError(f"{path.name}: unknown key {key}")
    copy["ko_from"] = [copy["ko_from"][d] for d in range(8)]
    copy["daily"] = daily if daily["rows"] else None
    return copy


def periods():
    """(index period, its table document's single period) for every period of the index."""
    index = json.loads((DATA / "withholding_tax" / "payroll_withholding.json").read_text(encoding="utf-8"))
    for entry in index["history"]:
        document = json.loads((DATA / entry["params"]["tables"]).read_text(encoding="utf-8"))
        yield entry, document


def daily_document(year):
    """The period's daily table document, or None where the period has none."""
    path = DATA / "withholding_tax" / f"daily_{year}.json"
    return json.loads(path.read_text(encoding="utf-8")) if path.exists() else None


def value(rate):
    return rate["numer"] / rate["denom"]  # only to compare sizes, never a tax


class Faults:
    def __init__(self):
        self.found = []

    def check(self, ok, text):
        if not ok:
            self.found.append(text)


def compare_with_copy(year, period, params, daily, faults):
    copy = read_copy(COPIES / f"{year}.txt")
    m, b, e = params["monthly_table"], params["bonus_table"], params["electronic_rule"]
    faults.check(period["effective_from"] == copy["effective_from"], f"{year}: effective_from")
    faults.check(period.get("effective_until") == copy["effective_until"], f"{year}: effective_until")
    faults.check(params["label"] == copy["label"], f"{year}: label")
    for key in ("ko_zero_below", "otsu_below_rate", "dependent_deduction_per_person"):
        faults.check(m[key] == copy[key], f"{year}: monthly_table.{key} {m[key]} != {copy[key]}")
    faults.check(len(m["rows"]) == len(copy["rows"]), f"{year}: {len(m['rows'])} rows, copy {len(copy['rows'])}")
    for row, expected in zip(m["rows"], copy["rows"]):
        faults.check(row == expected, f"{year}: row {row} != copy {expected}")
    for key in ("ko_bands", "otsu_bands"):
        faults.check(m[key] == copy[key], f"{year}: monthly_table.{key} differ from the copy")
    for key, copy_key in (("rates", "rates"), ("ko_from", "ko_from"), ("otsu_rates", "otsu_rates"),
                          ("otsu_from", "otsu_from")):
        faults.check(b[key] == copy[copy_key], f"{year}: bonus_table.{key} differ from the copy")
    for key in ("employment_income_deduction", "dependent_deduction", "basic_deduction", "tax_brackets"):
        faults.check(e[key] == copy[key], f"{year}: electronic_rule.{key} differ from the copy")
    compare_daily_with_copy(year, daily, copy["daily"], faults)


def compare_daily_with_copy(year, d, copy, faults):
    faults.check((d is None) == (copy is None),
                 f"{year}: the daily table is in {'the copy' if d is None else 'the document'} only")
    if d is None or copy is None:
        return
    for key in ("ko_zero_below", "otsu_below_rate", "dependent_deduction_per_person", "otsu_deduction_per_person"):
        faults.check(d.get(key) == copy.get(key), f"{year}: daily_table.{key} {d.get(key)} != {copy.get(key)}")
    faults.check(len(d["rows"]) == len(copy["rows"]), f"{year}: {len(d['rows'])} daily rows, copy {len(copy['rows'])}")
    for row, expected in zip(d["rows"], copy["rows"]):
        faults.check(row == expected, f"{year}: daily row {row} != copy {expected}")
    for key in ("ko_bands", "otsu_bands", "hei_bands"):
        faults.check(d[key] == copy[key], f"{year}: daily_table.{key} differ from the copy")


def check_monthly_invariants(year, m, faults):
    rows = m["rows"]
    faults.check(rows[0][0] == m["ko_zero_below"], f"{year}: the first row starts at {rows[0][0]}")
    for i, row in enumerate(rows):
        faults.check(len(row) == 11 and row[0] < row[1], f"{year}: row {i} {row[:2]}")
        ko, otsu = row[2:10], row[10]
        faults.check(all(ko[d] >= ko[d + 1] for d in range(7)), f"{year}: row {row[:2]} rises with dependents")
        faults.check(otsu >= ko[0], f"{year}: row {row[:2]} 乙 below 甲")
        if i:
            before = rows[i - 1]
            faults.check(before[1] == row[0], f"{year}: rows {before[:2]} and {row[:2]} do not follow")
            faults.check(all(row[2 + d] >= before[2 + d] for d in range(9)),
                         f"{year}: row {row[:2]} below the row before it")
    # Below the first row 甲 is 0 and 乙 a share of the pay; the first row is not below that share.
    last_share = (m["ko_zero_below"] - 1) * m["otsu_below_rate"]["numer"] // m["otsu_below_rate"]["denom"]
    faults.check(rows[0][10] >= last_share, f"{year}: 乙 falls at the first row")
    # Each band holds the tax at its amount and grows by its rate up to the next band; the tax at a
    # band's amount is never below what the band before it reached one yen earlier.
    for column, bands, start in (("甲", m["ko_bands"], rows[-1][2:10]), ("乙", m["otsu_bands"], [rows[-1][10]])):
        faults.check(bands[0]["from"] == rows[-1][1], f"{year}: {column} bands start at {bands[0]['from']}")
        previous = start
        for i, band in enumerate(bands):
            taxes = band["tax"] if column == "甲" else [band["tax"]]
            faults.check(all(t >= p for t, p in zip(taxes, previous)), f"{year}: {column} falls at {band['from']}")
            faults.check(all(taxes[d] >= taxes[d + 1] for d in range(len(taxes) - 1)),
                         f"{year}: {column} band {band['from']} rises with dependents")
            if i + 1 < len(bands):
                span = bands[i + 1]["from"] - 1 - band["from"]
                faults.check(span > 0, f"{year}: {column} bands not rising at {band['from']}")
                rate = band["excess_rate"]
                previous = [t + span * rate["numer"] // rate["denom"] for t in taxes]


def check_daily_invariants(year, d, faults):
    rows = d["rows"]
    faults.check(rows[0][0] == d["ko_zero_below"], f"{year}: the first daily row starts at {rows[0][0]}")
    for i, row in enumerate(rows):
        faults.check(len(row) == 12 and row[0] < row[1], f"{year}: daily row {i} {row[:2]}")
        ko, otsu = row[2:10], row[10]
        faults.check(all(ko[d] >= ko[d + 1] for d in range(7)), f"{year}: daily row {row[:2]} rises with dependents")
        faults.check(otsu >= ko[0], f"{year}: daily row {row[:2]} 乙 below 甲")
        if i:
            before = rows[i - 1]
            faults.check(before[1] == row[0], f"{year}: daily rows {before[:2]} and {row[:2]} do not follow")
            faults.check(all(row[2 + c] >= before[2 + c] for c in range(10)),
                         f"{year}: daily row {row[:2]} below the row before it")
    # Below the rows 甲 and 丙 are 0 and 乙 a share of the pay, which the first row does not undercut.
    share = d["otsu_below_rate"]
    faults.check(rows[0][10] >= (d["ko_zero_below"] - 1) * share["numer"] // share["denom"],
                 f"{year}: daily 乙 falls at the first row")
    last = rows[-1]
    for column, bands, start in (("甲", d["ko_bands"], last[2:10]), ("乙", d["otsu_bands"], [last[10]]),
                                 ("丙", d["hei_bands"], [last[11]])):
        faults.check(bands[0]["from"] == last[1], f"{year}: daily {column} bands start at {bands[0]['from']}")
        previous = start
        for i, band in enumerate(bands):
            taxes = band["tax"] if column == "甲" else [band["tax"]]
            faults.check(all(t >= p for t, p in zip(taxes, previous)),
                         f"{year}: daily {column} falls at {band['from']}")
            faults.check(all(taxes[c] >= taxes[c + 1] for c in range(len(taxes) - 1)),
                         f"{year}: daily {column} band {band['from']} rises with dependents")
            if i + 1 < len(bands):
                span = bands[i + 1]["from"] - 1 - band["from"]
                faults.check(span > 0, f"{year}: daily {column} bands not rising at {band['from']}")
                rate = band["excess_rate"]
                previous = [t + span * rate["numer"] // rate["denom"] for t in taxes]


def check_bonus_invariants(year, b, faults):
    rates = [value(r) for r in b["rates"]]
    faults.check(len(rates) == 21 and rates == sorted(set(rates)) and rates[0] == 0, f"{year}: bonus rates")
    for d, column in enumerate(b["ko_from"]):
        faults.check(len(column) == 21 and column[0] == 0 and column == sorted(set(column)),
                     f"{year}: bonus 甲 column {d} does not rise from 0")
        if d:
            faults.check(all(x >= y for x, y in zip(column, b["ko_from"][d - 1])),
                         f"{year}: bonus 甲 column {d} reaches a rate at less pay than column {d - 1}")
    otsu = [value(r) for r in b["otsu_rates"]]
    faults.check(otsu == sorted(set(otsu)) and b["otsu_from"][0] == 0 and b["otsu_from"] == sorted(set(b["otsu_from"])),
                 f"{year}: bonus 乙 column")


def check_electronic_invariants(year, e, faults):
    for key in ("employment_income_deduction", "basic_deduction", "tax_brackets"):
        bounds = [line["up_to"] for line in e[key]]
        faults.check(bounds[-1] is None and None not in bounds[:-1] and bounds[:-1] == sorted(set(bounds[:-1])),
                     f"{year}: electronic_rule.{key} bounds")
    amounts = [line["amount"] for line in e["basic_deduction"]]
    faults.check(amounts == sorted(amounts, reverse=True), f"{year}: the basic deduction rises with pay")
    # The employment income deduction joins up where its lines meet: the next line at the first yen
    # past a bound gives no less than the line that ended there.
    lines = e["employment_income_deduction"]
    for this, nxt in zip(lines, lines[1:]):
        a = this["up_to"]
        at = lambda line, pay: -(-(pay * line["rate"]["numer"]) // line["rate"]["denom"]) + line["plus"] - line["minus"]
        faults.check(at(nxt, a + 1) >= at(this, a), f"{year}: the employment income deduction falls after {a}")


class PayrollTablesTest(unittest.TestCase):
    def test_every_cell_matches_the_independent_copy_and_the_invariants_hold(self):
        faults = Faults()
        years = []
        for period, document in periods():
            self.assertEqual(document["domain"], "payroll_withholding")
            self.assertEqual(len(document["history"]), 1)
            own = document["history"][0]
            year = period["effective_from"][:4]
            years.append(year)
            faults.check(own["effective_from"] == period["effective_from"]
                         and own.get("effective_until") == period.get("effective_until"),
                         f"{year}: the table document's period is not the index's")
            params = own["params"]
            # Salary and bonus calls parse this document each time: the daily table stays out of it.
            faults.check("daily_table" not in params, f"{year}: the daily table is in the monthly tables' document")
            daily = self.daily_of(year, period, params["label"], faults)
            compare_with_copy(year, own, params, daily, faults)
            check_monthly_invariants(year, params["monthly_table"], faults)
            check_bonus_invariants(year, params["bonus_table"], faults)
            check_electronic_invariants(year, params["electronic_rule"], faults)
            if daily is not None:
                check_daily_invariants(year, daily, faults)
        self.assertEqual(years, ["2020", "2026", "2027"])
        self.assertEqual(faults.found, [], "\n".join(faults.found))

    def daily_of(self, year, period, label, faults):
        """The daily table of the period's own document, its envelope checked against the index."""
        document = daily_document(year)
        if document is None:
            return None
        self.assertEqual(document["domain"], "payroll_withholding")
        self.assertEqual(len(document["history"]), 1)
        own = document["history"][0]
        faults.check(own["effective_from"] == period["effective_from"]
                     and own.get("effective_until") == period.get("effective_until"),
                     f"{year}: the daily document's period is not the index's")
        faults.check(own["params"]["label"] == label, f"{year}: the daily document's label")
        faults.check(bool(own["citation"].get("tables")), f"{year}: the daily document cites no table")
        return own["params"]["daily_table"]

    def test_row_counts_as_published(self):
        # Rows from the first taxed amount up to 740,000 yen.
        counts = {p["effective_from"][:4]: len(d["history"][0]["params"]["monthly_table"]["rows"]) for p, d in periods()}
        self.assertEqual(counts, {"2020": 245, "2026": 231, "2027": 228})

    def test_daily_rows_as_published(self):
        # Rows of 100 yen from the first taxed amount up to 24,000 yen; 令和2年分〜令和7年分, whose daily
        # table has no second transcription yet, carries none.
        counts = {}
        for period, _ in periods():
            year = period["effective_from"][:4]
            document = daily_document(year)
            if document is not None:
                counts[year] = len(document["history"][0]["params"]["daily_table"]["rows"])
        self.assertEqual(counts, {"2026": 205, "2027": 203})


if __name__ == "__main__":
    sys.exit(unittest.main())
