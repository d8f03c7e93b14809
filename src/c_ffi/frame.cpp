#include "c_ffi/frame.hpp"

#include <algorithm>

namespace tavro::c_ffi {

void write_error_text(std::string_view text, char* buffer, std::int32_t length) noexcept {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length) - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = '\0';
}

}  // namespace tavro::c_ffi
