"""The social insurance calculations through the Python binding: the printed
保険料額表 worked through the entry, and what only Python shows (fractions,
enums, the keywords and their defaults)."""

import datetime
import fractions
import pathlib
import unittest

import tavro
from tavro import EmploymentIndustry, HealthInsurer, PremiumRounding, Rate

TABLES = pathlib.Path(__file__).resolve().parents[3] / "tests/registry/data/social_insurance/premium_tables"
YOUNG = datetime.date(1996, 5, 10)  # no 介護 in the years of the tables
FORTIES = datetime.date(1981, 5, 10)  # 介護 owed


def printed_rows(path):
    """(prefecture, premium month, rows) of a printed table: each row its
    grade, standard amount, and the full and half premiums without and with
    介護 in sen, as printed."""
    prefecture, month, rows = 0, None, []
    for line in path.read_text(encoding="utf-8").splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "prefecture":
            prefecture = int(words[1])
        elif words[0] == "premium_month":
            month = datetime.date.fromisoformat(words[1])
        elif words[0] == "row":
            sen = [round(fractions.Fraction(w) * 100) for w in words[3:7]]
            rows.append((int(words[1]), int(words[2]), *sen))
    return prefecture, month, rows


class PrintedTableTest(unittest.TestCase):
    def test_every_printed_amount_is_the_entry_s(self):
        tables = sorted(TABLES.glob("*.txt"))
        self.assertTrue(tables)
        for path in tables:
            prefecture, month, rows = printed_rows(path)
            self.assertEqual(len(rows), 50, path.name)
            for grade, amount, full, half, full_care, half_care in rows:
                with self.subTest(table=path.name, grade=grade):
                    for birth, whole, part in ((YOUNG, full, half), (FORTIES, full_care, half_care)):
                        result = tavro.social_insurance(
                            premium_year=month.year,
                            premium_month=month.month,
                            standard_monthly_remuneration=amount,
                            birth_date=birth,
                            prefecture=prefecture,
                        )
                        self.assertEqual(result.health_grade, grade)
                        self.assertEqual(result.health_total_premium_sen, whole)
                        self.assertEqual(result.health_general_employee_sen + result.care_employee_sen, part)


class FrontEndTest(unittest.TestCase):
    def test_an_other_insurer_s_rates_are_fractions(self):
        arguments = dict(
            premium_year=2026,
            premium_month=4,
            standard_monthly_remuneration=300_000,
            birth_date=FORTIES,
            insurer=HealthInsurer.OTHER,
            health_rate=fractions.Fraction(92, 1000),
            health_employee_rate=fractions.Fraction(40, 1000),
            care_rate=fractions.Fraction(18, 1000),
            care_employee_rate=Rate(9, 1000),
        )
        result = tavro.social_insurance(**arguments)
        # 12,000 + 2,700 + 345 (half the 支援金): the employee's parts, rounded once.
        self.assertEqual(result.health_employee_amount, 15_045)
        self.assertEqual(result.health_employer_amount, 18_645)
        # A Fraction arrives reduced; a Rate as written.
        self.assertEqual(result.health_rate, Rate(23, 250))
        self.assertEqual(result.care_rate, Rate(9, 500))
        with self.assertRaises(TypeError):
            tavro.social_insurance(**dict(arguments, health_rate=0.092))
        with self.assertRaises(TypeError):
            tavro.social_insurance(**dict(arguments, birth_date="1981-05-10"))

    def test_keywords_and_defaults(self):
        month = tavro.social_insurance(
            premium_year=2026, premium_month=3, standard_monthly_remuneration=98_000, birth_date=YOUNG, prefecture=13
        )
        cash = tavro.social_insurance(
            premium_year=2026,
            premium_month=3,
            standard_monthly_remuneration=98_000,
            birth_date=YOUNG,
            prefecture=13,
            insurer=HealthInsurer.KYOKAI,
            rounding=PremiumRounding.CASH,
        )
        self.assertEqual((month.health_employee_amount, cash.health_employee_amount), (4_826, 4_827))
        self.assertIsInstance(month.support_rate, Rate)
        bonus = tavro.bonus_social_insurance(
            payment_date=datetime.date(2026, 6, 30), bonus_amount=500_500, birth_date=FORTIES, prefecture=13
        )
        self.assertEqual(bonus.standard_bonus_amount, 500_000)
        wage = tavro.employment_insurance(wage_amount=300_000, date=datetime.date(2026, 4, 1))
        self.assertEqual(wage.employee_amount, 1_500)
        built = tavro.employment_insurance(
            wage_amount=300_000, date=datetime.date(2026, 4, 1), industry=EmploymentIndustry.CONSTRUCTION
        )
        self.assertEqual(built.employee_rate, Rate(6, 1000))
        grade = tavro.standard_monthly_remuneration(remuneration_amount=305_000, date=datetime.date(2026, 9, 1))
        self.assertEqual((grade.health_grade_label, grade.pension_grade), ("22(19)", 19))


class PayslipTest(unittest.TestCase):
    def test_a_payslip_holds_the_results_it_composes(self):
        slip = tavro.payslip(
            date=datetime.date(2026, 5, 25),
            taxable_pay_amount=320_000,
            non_taxable_pay_amount=15_000,
            premium_year=2026,
            premium_month=4,
            standard_monthly_remuneration=320_000,
            birth_date=YOUNG,
            prefecture=13,
            employment_industry=EmploymentIndustry.GENERAL,
            resident_tax_amount=15_000,
        )
        self.assertEqual((slip.net_pay_amount, slip.employer_cost_amount), (265_957, 384_407))
        self.assertIsInstance(slip.social_insurance, tavro.SocialInsurance)
        self.assertIsInstance(slip.withholding, tavro.SalaryWithholding)
        self.assertEqual(slip.withholding.row_label, "272,000円以上275,000円未満")
        self.assertEqual(slip.employment_insurance.employee_rate, Rate(5, 1000))
        with self.assertRaises(tavro.TavroError) as caught:
            tavro.payslip(
                date=datetime.date(2026, 5, 25),
                taxable_pay_amount=320_000,
                birth_date=YOUNG,
                employment_industry=0,
                premium_year=2026,
                premium_month=4,
                standard_monthly_remuneration=320_000,
            )
        self.assertTrue(str(caught.exception).startswith("social_insurance: "), str(caught.exception))


if __name__ == "__main__":
    unittest.main()
