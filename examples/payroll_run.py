"""A small payroll run: employees in (a CSV), payslips out (a CSV), every
payslip through one law handle opened once (tavro.Law).

    python3 payroll_run.py employees.csv > payslips.csv

The same columns as payroll_run.c, and the same output byte for byte."""

import csv
import datetime
import sys

import tavro

COLUMNS = [
    "id", "gross_pay", "health_insurance", "pension_insurance", "employment_insurance", "income_tax",
    "resident_tax", "other_deduction", "total_deduction", "net_pay", "employer_social_insurance", "employer_cost",
]


def payslip(law, row):
    premium = row["premium_month"]
    year, month = (int(part) for part in premium.split("-")) if premium else (0, 0)
    return law.payslip(
        date=datetime.date.fromisoformat(row["payday"]),
        taxable_pay_amount=int(row["taxable_pay"]),
        non_taxable_pay_amount=int(row["non_taxable_pay"]),
        premium_year=year,
        premium_month=month,
        standard_monthly_remuneration=int(row["standard_monthly_remuneration"]),
        birth_date=datetime.date.fromisoformat(row["birth_date"]),
        prefecture=int(row["prefecture"]),
        employment_industry=int(row["employment_industry"]),
        dependents_count=int(row["dependents_count"]),
        resident_tax_amount=int(row["resident_tax"]),
        other_deduction_amount=int(row["other_deduction"]),
    )


def main(path):
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(COLUMNS)
    status = 0
    with tavro.Law() as law, open(path, newline="", encoding="utf-8") as employees:
        for row in csv.DictReader(employees):
            try:
                p = payslip(law, row)
            except tavro.TavroError as error:
                print(f"{row['id']}: {error}", file=sys.stderr)
                status = 1
                continue
            out.writerow([
                row["id"], p.gross_pay_amount, p.health_insurance_amount, p.pension_insurance_amount,
                p.employment_insurance_amount, p.income_tax_amount, p.resident_tax_amount,
                p.other_deduction_amount, p.total_deduction_amount, p.net_pay_amount,
                p.employer_social_insurance_amount, p.employer_cost_amount,
            ])
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "employees.csv"))
