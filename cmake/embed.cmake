# Turns one law document into a C++ source holding its exact bytes followed by
# zero padding, so the JSON parser can read it in place without a copy.
# Usage: cmake -DINPUT=doc.json -DOUTPUT=doc.cpp -DSYMBOL=name -DPADDING=64 [-DNAMESPACE=ns] -P embed.cmake
# The symbol is a std::string_view in NAMESPACE (tavro::registry::data unless
# given).
if(NOT DEFINED NAMESPACE)
  set(NAMESPACE tavro::registry::data)
endif()
file(READ "${INPUT}" content HEX)
string(LENGTH "${content}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}"
"// Generated from ${INPUT}; do not edit.
#include <cstddef>
#include <string_view>

namespace ${NAMESPACE} {

namespace {
alignas(64) constexpr char kBytes[${size} + ${PADDING}] = {
    ${bytes}
};
}  // namespace

extern const std::string_view ${SYMBOL};
const std::string_view ${SYMBOL}{kBytes, ${size}};

}  // namespace ${NAMESPACE}
")
