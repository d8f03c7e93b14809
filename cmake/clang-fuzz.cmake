# The compilers of the fuzz preset: clang, whose libFuzzer drives the fuzz
# targets, with every library translation unit instrumented for coverage.
#
# clang 16 is the first clang that implements the conditionally trivial
# special members std::expected needs; it still announces concepts at the
# C++20 draft level, which hides <expected> in GCC 12's standard library, so
# the final value is announced here. Earlier clangs cannot build the library.
set(CMAKE_C_COMPILER clang-16)
set(CMAKE_CXX_COMPILER clang++-16)
set(CMAKE_C_FLAGS_INIT "-fsanitize=fuzzer-no-link")
set(CMAKE_CXX_FLAGS_INIT "-fsanitize=fuzzer-no-link -D__cpp_concepts=202002L -Wno-macro-redefined")
