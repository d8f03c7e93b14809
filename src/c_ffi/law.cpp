#include "c_ffi/law.hpp"

#include <memory>
#include <utility>

#include "c_ffi/frame.hpp"

extern "C" TAVRO_API int32_t tavro_law_open(TavroLaw** law, char* error_buffer, int32_t error_buffer_length) {
  // The handle is only passed to the caller once it is whole: a failure,
  // memory exhaustion included, leaves *law as it was and nothing allocated.
  return tavro::c_ffi::run_entry(
      law, error_buffer, error_buffer_length,
      []() -> tavro::core::Result<std::unique_ptr<TavroLaw>> {
        auto books = tavro::registry::open_law_books();
        if (!books) {
          return tavro::core::fail(std::move(books));
        }
        return std::make_unique<TavroLaw>(TavroLaw{std::move(*books)});
      },
      [](std::unique_ptr<TavroLaw>& opened, TavroLaw*& out) noexcept { out = opened.release(); });
}

extern "C" TAVRO_API void tavro_law_close(TavroLaw* law) { delete law; }
