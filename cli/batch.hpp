#pragma once

// tavro batch: JSON Lines in, one JSON line out per request, in input order.
// Streams in bounded memory: lines are read, answered and written in blocks;
// with several threads a bounded window of blocks is in flight and the
// blocks are written in input order. A bad line is answered, never fatal.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavro::cli {

enum class ProgressMode { Auto, Always, Never };

struct BatchOptions {
  unsigned threads = 1;
  ProgressMode progress = ProgressMode::Auto;
};

// The longest request line read; a longer one is answered as invalid.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;
inline constexpr unsigned kMaxThreads = 256;

struct BatchCounts {
  std::uint64_t lines = 0;
  std::uint64_t results = 0;
  std::uint64_t refused = 0;
  std::uint64_t invalid = 0;
};

// Reads requests from `input_fd` and writes the answers to `output_fd`;
// diagnostics and the progress line go to `error_fd`. The law is opened once
// for the whole stream, before the first line is read. Returns the exit
// status: 0 when every line was answered with a result or the library's
// refusal, 1 when the law could not be opened (nothing read, nothing written,
// the library's message on `error_fd`), 2 when some line was an invalid
// request, 3 when the input could not be read or the output not written.
int run_batch(int input_fd, int output_fd, int error_fd, const BatchOptions& options);

// The options of `tavro batch`, or the usage message.
struct BatchCommand {
  BatchOptions options;
  bool help = false;
};
[[nodiscard]] bool parse_batch_arguments(std::span<const std::string_view> args, BatchCommand& command,
                                         std::string& error);

}  // namespace tavro::cli
