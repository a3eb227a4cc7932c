/*
 * Compares texts without regard to case; the prefix and suffix tests cut a piece of the right
 * length and pass it to iequals.
 */
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace talvo::update {

// Case-insensitive comparisons for ASCII protocol texts (schemes, header names,
// file extensions).
inline bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

inline bool istarts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

inline bool iends_with(std::string_view text, std::string_view suffix) {
    // The size test must come first: without it the subtraction would wrap around for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && iequals(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace talvo::update
