#!/usr/bin/env python3
"""Writes the payroll withholding law documents from the figures files beside it.

Each file in figures/ holds one period of the NTA's tables, one fact a line:
the monthly table (月額表) row by row as the NTA prints it, the bonus rate
table (賞与に対する源泉徴収税額の算出率の表) rate by rate, the four tables of
the electronic computation rule (電算機計算の特例, 別表第一〜第四) and, where
both of its transcriptions are at hand, the daily table (日額表, with its 丙欄).
This script turns them into

  src/registry/data/withholding_tax/payroll_<year>.json   one document a period
  src/registry/data/withholding_tax/daily_<year>.json     the daily table of a
                                                          period that has one
  src/registry/data/withholding_tax/payroll_withholding.json   the periods and
                                                               their documents
  src/registry/data/withholding_tax/daily_withholding.json     the same for the
                                                               daily tables

and never computes a tax. With --check it writes nothing and fails when a
document differs from what the figures give (the test suite runs it so).

  tools/payroll_tables/generate.py [--check]
"""

import json
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
DATA = ROOT / "src" / "registry" / "data" / "withholding_tax"
DOMAIN = "payroll_withholding"


class FiguresError(Exception):
    pass


def fraction(text, where):
    numer, sep, denom = text.partition("/")
    if sep != "/" or not numer.isdigit() or not denom.isdigit() or int(denom) == 0:
        raise FiguresError(f"{where}: not a fraction n/d: {text}")
    return {"numer": int(numer), "denom": int(denom)}


def integer(text, where):
    if not text.isdigit():
        raise FiguresError(f"{where}: not a whole number: {text}")
    return int(text)


def bound(text, where):
    """An upper bound, or '-' for none."""
    return None if text == "-" else integer(text, where)


def read_figures(path):
    fig = {
        "citation": {},
        "monthly": {"rows": [], "ko_bands": [], "otsu_bands": []},
        "bonus": {"ko_from": {}},
        "electronic": {"employment_income_deduction": [], "basic_deduction": [], "tax_brackets": []},
        "daily": {"rows": [], "ko_bands": [], "otsu_bands": [], "hei_bands": []},
    }
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        where = f"{path.name}:{number}"
        key, _, rest = line.partition(" ")
        values = rest.split()
        if key == "period":
            fig["effective_from"], until = values
            fig["effective_until"] = None if until == "-" else until
        elif key in ("label", "status"):
            fig[key] = rest
        elif key.startswith("citation."):
            name = key.split(".", 1)[1]
            fig["citation"][name] = integer(rest, where) if name in ("article", "paragraph") else rest
        elif key == "monthly.ko_zero_below":
            fig["monthly"]["ko_zero_below"] = integer(rest, where)
        elif key == "monthly.otsu_below_rate":
            fig["monthly"]["otsu_below_rate"] = fraction(rest, where)
        elif key == "monthly.row":
            if len(values) != 11:
                raise FiguresError(f"{where}: a row has 11 figures (以上, 未満, 甲0〜7, 乙)")
            fig["monthly"]["rows"].append([integer(v, where) for v in values])
        elif key == "monthly.ko_band":
            if len(values) != 10:
                raise FiguresError(f"{where}: a band has the amount, 8 taxes and a rate")
            fig["monthly"]["ko_bands"].append({
                "from": integer(values[0], where),
                "tax": [integer(v, where) for v in values[1:9]],
                "excess_rate": fraction(values[9], where),
            })
        elif key == "monthly.otsu_band":
            fig["monthly"]["otsu_bands"].append({
                "from": integer(values[0], where),
                "tax": integer(values[1], where),
                "excess_rate": fraction(values[2], where),
            })
        elif key == "monthly.dependent_deduction_per_person":
            fig["monthly"]["dependent_deduction_per_person"] = integer(rest, where)
        elif key == "bonus.rates":
            fig["bonus"]["rates"] = [fraction(v, where) for v in values]
        elif key == "bonus.ko":
            fig["bonus"]["ko_from"][integer(values[0], where)] = [integer(v, where) for v in values[1:]]
        elif key == "bonus.otsu_rates":
            fig["bonus"]["otsu_rates"] = [fraction(v, where) for v in values]
        elif key == "bonus.otsu":
            fig["bonus"]["otsu_from"] = [integer(v, where) for v in values]
        elif key == "electronic.employment_income_deduction":
            fig["electronic"]["employment_income_deduction"].append({
                "up_to": bound(values[0], where),
                "rate": fraction(values[1], where),
                "plus": integer(values[2], where),
                "minus": integer(values[3], where),
            })
        elif key == "electronic.dependent_deduction":
            fig["electronic"]["dependent_deduction"] = integer(rest, where)
        elif key == "electronic.basic_deduction":
            fig["electronic"]["basic_deduction"].append({
                "up_to": bound(values[0], where),
                "amount": integer(values[1], where),
            })
        elif key == "electronic.tax_bracket":
            fig["electronic"]["tax_brackets"].append({
                "up_to": bound(values[0], where),
                "rate": fraction(values[1], where),
                "deduction": integer(values[2], where),
            })
        elif key == "daily.ko_zero_below":
            fig["daily"]["ko_zero_below"] = integer(rest, where)
        elif key == "daily.otsu_below_rate":
            fig["daily"]["otsu_below_rate"] = fraction(rest, where)
        elif key == "daily.row":
            if len(values) != 12:
                raise FiguresError(f"{where}: a daily row has 12 figures (以上, 未満, 甲0〜7, 乙, 丙)")
            fig["daily"]["rows"].append([integer(v, where) for v in values])
        elif key == "daily.ko_band":
            if len(values) != 10:
                raise FiguresError(f"{where}: a band has the amount, 8 taxes and a rate")
            fig["daily"]["ko_bands"].append({
                "from": integer(values[0], where),
                "tax": [integer(v, where) for v in values[1:9]],
                "excess_rate": fraction(values[9], where),
            })
        elif key in ("daily.otsu_band", "daily.hei_band"):
            if len(values) != 3:
                raise FiguresError(f"{where}: a band has the amount, the tax and a rate")
            fig["daily"][key.split(".")[1] + "s"].append({
                "from": integer(values[0], where),
                "tax": integer(values[1], where),
                "excess_rate": fraction(values[2], where),
            })
        elif key == "daily.citation.tables":
            fig["daily"]["tables"] = rest
        elif key in ("daily.dependent_deduction_per_person", "daily.otsu_deduction_per_person"):
            fig["daily"][key.split(".")[1]] = integer(rest, where)
        else:
            raise FiguresError(f"{where}: unknown key {key}")
    if not any(fig["daily"].values()):
        fig["daily"] = None  # a period whose daily table is not transcribed yet
    check_shape(fig, path.name)
    return fig


def check_shape(fig, name):
    """The table's frame: anything else is a typing error in the figures."""
    monthly = fig["monthly"]
    rows = monthly["rows"]
    if not rows or rows[0][0] != monthly["ko_zero_below"]:
        raise FiguresError(f"{name}: the first row starts where 甲 stops being 0")
    for before, after in zip(rows, rows[1:]):
        if before[1] != after[0] or before[0] >= before[1]:
            raise FiguresError(f"{name}: rows {before[:2]} and {after[:2]} do not follow each other")
    bands = [band["from"] for band in monthly["ko_bands"]]
    if bands[0] != rows[-1][1] or bands != sorted(set(bands)):
        raise FiguresError(f"{name}: the 甲 bands start at the last row's end and rise")
    otsu = [band["from"] for band in monthly["otsu_bands"]]
    if otsu[0] != rows[-1][1] or otsu != sorted(set(otsu)):
        raise FiguresError(f"{name}: the 乙 bands start at the last row's end and rise")
    bonus = fig["bonus"]
    if sorted(bonus["ko_from"]) != list(range(8)):
        raise FiguresError(f"{name}: the bonus table has the 甲 columns 0 to 7")
    for column in [bonus["ko_from"][d] for d in range(8)] + [bonus["otsu_from"]]:
        if column[0] != 0 or column != sorted(set(column)):
            raise FiguresError(f"{name}: a bonus column starts at 0 and rises: {column}")
    if any(len(bonus["ko_from"][d]) != len(bonus["rates"]) for d in range(8)):
        raise FiguresError(f"{name}: every 甲 column has one bound per rate")
    if len(bonus["otsu_from"]) != len(bonus["otsu_rates"]):
        raise FiguresError(f"{name}: the 乙 column has one bound per rate")
    for table in ("employment_income_deduction", "basic_deduction", "tax_brackets"):
        bounds = [entry["up_to"] for entry in fig["electronic"][table]]
        if bounds[-1] is not None or None in bounds[:-1] or bounds[:-1] != sorted(set(bounds[:-1])):
            raise FiguresError(f"{name}: {table} rises and its last line is open")
    if fig["daily"] is not None:
        check_daily_shape(fig["daily"], name)


def check_daily_shape(daily, name):
    """The daily table is taken whole or not at all: a half-typed one is a typing error."""
    for key in ("tables", "ko_zero_below", "otsu_below_rate", "dependent_deduction_per_person",
                "otsu_deduction_per_person"):
        if key not in daily:
            raise FiguresError(f"{name}: the daily table has no daily.{key}")
    rows = daily["rows"]
    if not rows or rows[0][0] != daily["ko_zero_below"]:
        raise FiguresError(f"{name}: the daily rows start where 甲 stops being 0")
    for before, after in zip(rows, rows[1:]):
        if before[1] != after[0] or before[0] >= before[1]:
            raise FiguresError(f"{name}: daily rows {before[:2]} and {after[:2]} do not follow each other")
    for column in ("ko_bands", "otsu_bands", "hei_bands"):
        bands = [band["from"] for band in daily[column]]
        if not bands or bands[0] != rows[-1][1] or bands != sorted(set(bands)):
            raise FiguresError(f"{name}: the daily {column} start at the last row's end and rise")


def year_of(fig):
    return fig["effective_from"][:4]


def document_name(fig):
    return f"withholding_tax/payroll_{year_of(fig)}.json"


def daily_document_name(fig):
    return f"withholding_tax/daily_{year_of(fig)}.json"


# ---- JSON text: the layout of the other law documents, rows one a line ----

def frac(f):
    return '{ "numer": %d, "denom": %d }' % (f["numer"], f["denom"])


def text(value):
    return json.dumps(value, ensure_ascii=False)


def period_head(fig, indent):
    pad = " " * indent
    until = "null" if fig["effective_until"] is None else text(fig["effective_until"])
    return [
        f'{pad}"effective_from": {text(fig["effective_from"])},',
        f'{pad}"effective_until": {until},',
        f'{pad}"status": {text(fig["status"])},',
    ]


def band_lines(bands, indent):
    """Bands of one tax a band (乙, 丙), one a line."""
    pad = " " * indent
    out = ['%s{ "from": %d, "tax": %d, "excess_rate": %s },' % (pad, band["from"], band["tax"], frac(band["excess_rate"]))
           for band in bands]
    out[-1] = out[-1].rstrip(",")
    return out


def daily_lines(d):
    """The daily table, the member of params after the label."""
    out = ['        "daily_table": {']
    out.append(f'          "ko_zero_below": {d["ko_zero_below"]},')
    out.append(f'          "otsu_below_rate": {frac(d["otsu_below_rate"])},')
    out.append('          "rows": [')
    out += ["            [" + ", ".join(str(v) for v in row) + "]," for row in d["rows"]]
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "ko_bands": [')
    for band in d["ko_bands"]:
        out.append('            { "from": %d, "tax": [%s], "excess_rate": %s },'
                   % (band["from"], ", ".join(str(v) for v in band["tax"]), frac(band["excess_rate"])))
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "otsu_bands": [')
    out += band_lines(d["otsu_bands"], 12)
    out.append("          ],")
    out.append('          "hei_bands": [')
    out += band_lines(d["hei_bands"], 12)
    out.append("          ],")
    out.append(f'          "dependent_deduction_per_person": {d["dependent_deduction_per_person"]},')
    out.append(f'          "otsu_deduction_per_person": {d["otsu_deduction_per_person"]}')
    out.append("        }")
    return out


def table_document(fig):
    m, b, e, c = fig["monthly"], fig["bonus"], fig["electronic"], fig["citation"]
    out = ["{", f'  "domain": "{DOMAIN}",']
    out.append('  "description": ' + text(
        f"給与所得の源泉徴収税額表（{fig['label']}）: 月額表の甲欄・乙欄、賞与に対する源泉徴収税額の算出率の表、"
        "月額表の甲欄を適用する給与等に対する源泉徴収税額の電算機計算の特例（別表第一〜第四）") + ",")
    out.append('  "history": [')
    out.append("    {")
    out += period_head(fig, 6)
    out.append('      "citation": {')
    out.append(f'        "law_name": {text(c["law_name"])},')
    out.append(f'        "article": {c["article"]},')
    out.append(f'        "paragraph": {c["paragraph"]},')
    out.append(f'        "tables": {text(c["tables"])},')
    out.append(f'        "electronic_rule": {text(c["electronic_rule"])}')
    out.append("      },")
    out.append('      "params": {')
    out.append(f'        "label": {text(fig["label"])},')
    out.append('        "monthly_table": {')
    out.append(f'          "ko_zero_below": {m["ko_zero_below"]},')
    out.append(f'          "otsu_below_rate": {frac(m["otsu_below_rate"])},')
    out.append('          "rows": [')
    out += ["            [" + ", ".join(str(v) for v in row) + "]," for row in m["rows"]]
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "ko_bands": [')
    for band in m["ko_bands"]:
        out.append('            { "from": %d, "tax": [%s], "excess_rate": %s },'
                   % (band["from"], ", ".join(str(v) for v in band["tax"]), frac(band["excess_rate"])))
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "otsu_bands": [')
    for band in m["otsu_bands"]:
        out.append('            { "from": %d, "tax": %d, "excess_rate": %s },'
                   % (band["from"], band["tax"], frac(band["excess_rate"])))
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append(f'          "dependent_deduction_per_person": {m["dependent_deduction_per_person"]}')
    out.append("        },")
    out.append('        "bonus_table": {')
    out.append('          "rates": [')
    out += [f"            {frac(r)}," for r in b["rates"]]
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "ko_from": [')
    out += ["            [" + ", ".join(str(v) for v in b["ko_from"][d]) + "]," for d in range(8)]
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "otsu_rates": [' + ", ".join(frac(r) for r in b["otsu_rates"]) + "],")
    out.append('          "otsu_from": [' + ", ".join(str(v) for v in b["otsu_from"]) + "]")
    out.append("        },")
    out.append('        "electronic_rule": {')
    out.append('          "employment_income_deduction": [')
    for line in e["employment_income_deduction"]:
        up = "null" if line["up_to"] is None else line["up_to"]
        out.append('            { "up_to": %s, "rate": %s, "plus": %d, "minus": %d },'
                   % (up, frac(line["rate"]), line["plus"], line["minus"]))
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append(f'          "dependent_deduction": {e["dependent_deduction"]},')
    out.append('          "basic_deduction": [')
    for line in e["basic_deduction"]:
        up = "null" if line["up_to"] is None else line["up_to"]
        out.append('            { "up_to": %s, "amount": %d },' % (up, line["amount"]))
    out[-1] = out[-1].rstrip(",")
    out.append("          ],")
    out.append('          "tax_brackets": [')
    for line in e["tax_brackets"]:
        up = "null" if line["up_to"] is None else line["up_to"]
        out.append('            { "up_to": %s, "rate": %s, "deduction": %d },'
                   % (up, frac(line["rate"]), line["deduction"]))
    out[-1] = out[-1].rstrip(",")
    out.append("          ]")
    out.append("        }")
    out.append("      }")
    out.append("    }")
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def daily_document(fig):
    """The daily table of one period, a document of its own so that the monthly tables' documents, read on
    every salary and bonus call, do not grow by it."""
    c = fig["citation"]
    out = ["{", f'  "domain": "{DOMAIN}",']
    out.append('  "description": ' + text(f"給与所得の源泉徴収税額表（{fig['label']}）: 日額表の甲欄・乙欄・丙欄") + ",")
    out.append('  "history": [')
    out.append("    {")
    out += period_head(fig, 6)
    out.append('      "citation": {')
    out.append(f'        "law_name": {text(c["law_name"])},')
    out.append(f'        "article": {c["article"]},')
    out.append(f'        "paragraph": {c["paragraph"]},')
    out.append(f'        "tables": {text(fig["daily"]["tables"])}')
    out.append("      },")
    out.append('      "params": {')
    out.append(f'        "label": {text(fig["label"])},')
    out += daily_lines(fig["daily"])
    out.append("      }")
    out.append("    }")
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def index_document(figs, description=("給与・賞与の源泉徴収税額表の適用期間（支払の日で選ぶ）と、期間ごとの税額表の文書"),
                   name=None):
    name = name or document_name
    out = ["{", f'  "domain": "{DOMAIN}",']
    out.append('  "description": ' + text(description) + ",")
    out.append('  "history": [')
    for fig in figs:
        out.append("    {")
        out += period_head(fig, 6)
        out.append('      "params": { "tables": %s }' % text(name(fig)))
        out.append("    },")
    out[-1] = "    }"
    out.append("  ]")
    out.append("}")
    return "\n".join(out) + "\n"


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        figs = [read_figures(path) for path in sorted((HERE / "figures").glob("*.txt"))]
    except FiguresError as error:
        print(f"generate.py: {error}", file=sys.stderr)
        return 1
    documents = {DATA / Path(document_name(fig)).name: table_document(fig) for fig in figs}
    documents[DATA / "payroll_withholding.json"] = index_document(figs)
    daily = [fig for fig in figs if fig["daily"] is not None]
    for fig in daily:
        documents[DATA / Path(daily_document_name(fig)).name] = daily_document(fig)
    # The daily tables have an index of their own, of the periods that have one, so that a date without a
    # transcribed daily table is out of range rather than a fault of the whole index.
    documents[DATA / "daily_withholding.json"] = index_document(
        daily, "給与の日額表（甲欄・乙欄・丙欄）の適用期間（支払の日で選ぶ）と、期間ごとの日額表の文書",
        daily_document_name)
    stale = []
    for path, content in documents.items():
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != content:
                stale.append(path)
        else:
            path.write_text(content, encoding="utf-8")
    # A daily document whose period lost its daily figures would outlive them unnoticed.
    orphans = [path for path in sorted(DATA.glob("daily_*.json")) if path not in documents]
    for path in stale:
        print(f"generate.py: {path.relative_to(ROOT)} differs from the figures; run {Path(argv[0]).name}",
              file=sys.stderr)
    for path in orphans:
        print(f"generate.py: {path.relative_to(ROOT)} has no daily figures; remove it", file=sys.stderr)
    return 1 if stale or orphans else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
