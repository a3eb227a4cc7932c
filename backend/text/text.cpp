/*
 * Four stateless string helpers that share one byte set as their idea of white space. They work on
 * bytes without consulting a UTF-8 library, so multi-byte characters pass through trimming intact.
 */
#include "text/text.h"

#include <algorithm>
#include <cctype>

namespace talvo::text {

namespace {
constexpr std::string_view kSpace = " \t\r\n\f\v";
}

// With "  ab " first is 2 and the last match is 3, so 3 - 2 + 1 = 2 bytes are kept. Text of white
// space alone returns early, so the second search always finds something.
std::string trim(std::string_view text) {
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

std::string lower(std::string text) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::size_t character_count(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 counts, A9
    // does not, giving 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool plausible_email(std::string_view email) {
    if (email.size() > 254 || email.find_first_of(kSpace) != std::string_view::npos) return false;
    auto at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos) return false;
    auto dot = email.find('.', at + 2);
    return dot != std::string_view::npos && dot + 1 < email.size();
}

}  // namespace talvo::text
