#pragma once
#include <string>
#include <string_view>

namespace talvo {

// A C++ string literal holding exactly these bytes, split into lines of adjacent
// literals. Octal escapes are always three digits, so no following byte is swallowed.
std::string cpp_literal(std::string_view bytes);

}  // namespace talvo
