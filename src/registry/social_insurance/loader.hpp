#pragma once

#include <string_view>

#include "core/domains/social_insurance/params.hpp"
#include "core/error.hpp"
#include "core/types/date.hpp"
#include "registry/law_book.hpp"

// The loaders of the five social insurance documents, one book each. A date
// that no period of a document covers is a DateOutOfRange for every one of
// them.
namespace tavro::registry {

// 協会けんぽ's 都道府県単位保険料率 and 介護保険料率 of the fiscal year, chosen by the
// premium month (its first day).
[[nodiscard]] core::Result<LawBook<core::KyokaiKenpoParams>> load_kyokai_kenpo_book(
    const BookRequest& request = {});

[[nodiscard]] inline core::Result<core::KyokaiKenpoParams> load_kyokai_kenpo_params(core::LegalDate date) {
  return params_of_day(load_kyokai_kenpo_book({.date = date}), date);
}

[[nodiscard]] inline core::Result<core::KyokaiKenpoParams> load_kyokai_kenpo_params_from_text(
    std::string_view json, core::LegalDate date) {
  return params_of_day(load_kyokai_kenpo_book({.date = date, .text = json}), date);
}

// The 子ども・子育て支援金率, chosen by the premium month (its first day). A month
// before the levy begins is a DateOutOfRange here: the calculation decides
// what such a month means.
[[nodiscard]] core::Result<LawBook<core::ChildSupportParams>> load_child_support_book(
    const BookRequest& request = {});

[[nodiscard]] inline core::Result<core::ChildSupportParams> load_child_support_params(core::LegalDate date) {
  return params_of_day(load_child_support_book({.date = date}), date);
}

[[nodiscard]] inline core::Result<core::ChildSupportParams> load_child_support_params_from_text(
    std::string_view json, core::LegalDate date) {
  return params_of_day(load_child_support_book({.date = date, .text = json}), date);
}

// The grade tables of 標準報酬月額 and the caps of 標準賞与額.
[[nodiscard]] core::Result<LawBook<core::StandardRemunerationParams>> load_standard_remuneration_book(
    const BookRequest& request = {});

[[nodiscard]] inline core::Result<core::StandardRemunerationParams> load_standard_remuneration_params(
    core::LegalDate date) {
  return params_of_day(load_standard_remuneration_book({.date = date}), date);
}

[[nodiscard]] inline core::Result<core::StandardRemunerationParams>
load_standard_remuneration_params_from_text(std::string_view json, core::LegalDate date) {
  return params_of_day(load_standard_remuneration_book({.date = date, .text = json}), date);
}

// The 厚生年金保険料率 and the 子ども・子育て拠出金率.
[[nodiscard]] core::Result<LawBook<core::WelfarePensionParams>> load_welfare_pension_book(
    const BookRequest& request = {});

[[nodiscard]] inline core::Result<core::WelfarePensionParams> load_welfare_pension_params(
    core::LegalDate date) {
  return params_of_day(load_welfare_pension_book({.date = date}), date);
}

[[nodiscard]] inline core::Result<core::WelfarePensionParams> load_welfare_pension_params_from_text(
    std::string_view json, core::LegalDate date) {
  return params_of_day(load_welfare_pension_book({.date = date, .text = json}), date);
}

// The 雇用保険率 of the fiscal year of the wage's closing date (or a bonus's
// payment date).
[[nodiscard]] core::Result<LawBook<core::EmploymentInsuranceParams>> load_employment_insurance_book(
    const BookRequest& request = {});

[[nodiscard]] inline core::Result<core::EmploymentInsuranceParams> load_employment_insurance_params(
    core::LegalDate date) {
  return params_of_day(load_employment_insurance_book({.date = date}), date);
}

[[nodiscard]] inline core::Result<core::EmploymentInsuranceParams> load_employment_insurance_params_from_text(
    std::string_view json, core::LegalDate date) {
  return params_of_day(load_employment_insurance_book({.date = date, .text = json}), date);
}

}  // namespace tavro::registry
