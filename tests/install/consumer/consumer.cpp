// Uses the installed tavro.hpp: one income tax with its bracket, one error.
#include <cstdio>

#include <tavro.hpp>

int main() {
  if (tavro::c_ffi_version() != tavro::kInterfaceVersion) {
    std::fprintf(stderr, "library %u, header %u\n", tavro::c_ffi_version(), tavro::kInterfaceVersion);
    return 1;
  }
  const auto tax = tavro::income_tax(5000000, {2024, 4, 1}, true);
  if (!tax || tax->total_tax_amount != 584500 || tax->steps.size() != 1 ||
      tax->steps[0].label != "330万円超695万円以下") {
    std::fprintf(stderr, "unexpected income tax\n");
    return 1;
  }
  const auto refused = tavro::income_tax(5000000, {1988, 12, 31});
  if (refused || refused.error().message != "指定した日付は法令の適用期間外です: date=1988-12-31") {
    std::fprintf(stderr, "unexpected error\n");
    return 1;
  }
  std::printf("cmake consumer: %s %llu\n", tax->steps[0].label.c_str(),
              static_cast<unsigned long long>(tax->total_tax_amount));
  return 0;
}
