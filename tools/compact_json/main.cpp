// tavro_compact_json INPUT OUTPUT
//
// Writes INPUT's JSON text to OUTPUT without the whitespace between its
// tokens (compact_json.hpp). Exits 0 when written; 1 when INPUT is not JSON
// (its place and the reason on standard error, OUTPUT not written) or a file
// could not be read or written; 2 on wrong usage.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "compact_json.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tavro_compact_json INPUT OUTPUT\n");
    return 2;
  }
  const char* input = argv[1];
  const char* output = argv[2];
  std::ifstream in(input, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", input);
    return 1;
  }
  const auto compact = tavro::tools::compact_json(text);
  if (!compact) {
    std::fprintf(stderr, "%s:%s: not JSON: %s\n", input,
                 tavro::tools::line_and_column(text, compact.error().offset).c_str(),
                 compact.error().reason.c_str());
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(compact->data(), static_cast<std::streamsize>(compact->size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", output);
    std::remove(output);
    return 1;
  }
  return 0;
}
