#pragma once
// Small text rules shared by the backend's surfaces.
#include <string>
#include <string_view>

namespace talvo::text {

// `text` without leading and trailing white space (blanks, tabs, line breaks).
std::string trim(std::string_view text);

// ASCII letters in lower case; other bytes unchanged.
std::string lower(std::string text);

// Characters (code points) in UTF-8 text.
std::size_t character_count(std::string_view text);

// The forms' e-mail rule: something@something.something, one at sign, no white space, at most
// 254 characters.
bool plausible_email(std::string_view email);

}  // namespace talvo::text
