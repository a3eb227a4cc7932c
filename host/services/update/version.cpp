/*
 * Turns semantic version text into a Version, orders versions by precedence and writes them back
 * as text. Parsing cuts the text from the right: build metadata first, then the pre-release, then
 * the three numbers, and a failed check throws UpdateError quoting the whole input. The comparison
 * relies on what parsing has enforced, above all that numeric pre-release identifiers have no
 * leading zeros.
 */
#include "services/update/version.hpp"

#include <algorithm>
#include <charconv>
#include <compare>

#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

bool is_digits(std::string_view s) {
    // The empty test is needed because all_of is true for an empty range.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

[[noreturn]] void fail(std::string_view text, std::string_view why) {
    throw UpdateError("invalid semantic version `" + std::string(text) + "`: " + std::string(why));
}

// `text` is the whole version and serves only the message, while `part` is what gets parsed:
// "1.02.3" fails on its minor version "02", but a lone "0" passes.
std::uint64_t parse_number(std::string_view text, std::string_view part, std::string_view what) {
    if (!is_digits(part)) fail(text, std::string(what) + " is not a number");
    if (part.size() > 1 && part[0] == '0') fail(text, std::string(what) + " has a leading zero");
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // With only digits left, the one possible failure is a value above 64 bits.
    if (ec != std::errc() || end != part.data() + part.size()) fail(text, std::string(what) + " is too large");
    return value;
}

// `numeric_rules` bans leading zeros for pre-releases only, so "1.0.0-01" is refused and
// "1.0.0+01" is accepted.
std::vector<std::string> parse_identifiers(std::string_view text, std::string_view part, bool numeric_rules,
                                           std::string_view what) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = part.find('.', start);
        std::string_view id = part.substr(start, dot == std::string_view::npos ? part.npos : dot - start);
        // Catches "1.0.0-", "a..b" and a trailing dot: for "a." the next start equals the length,
        // which substr allows and answers with an empty view.
        if (id.empty()) fail(text, std::string(what) + " has an empty identifier");
        if (!std::all_of(id.begin(), id.end(), is_identifier_char))
            fail(text, std::string(what) + " has an invalid character");
        if (numeric_rules && is_digits(id) && id.size() > 1 && id[0] == '0')
            fail(text, std::string(what) + " has a number with a leading zero");
        ids.emplace_back(id);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return ids;
}

// Pre-release identifiers: numbers compare numerically and order before words.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
    bool a_num = is_digits(a);
    bool b_num = is_digits(b);
    if (a_num && b_num) {
        // More digits means a larger number, so "9" orders before "10". Nothing is converted, so
        // identifiers too long for 64 bits still compare correctly.
        if (a.size() != b.size()) return a.size() <=> b.size();  // no leading zeros
        return a.compare(b) <=> 0;
    }
    if (a_num != b_num) return a_num ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

std::string join(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) {
        if (!out.empty()) out += '.';
        out += id;
    }
    return out;
}

}  // namespace

Version Version::parse(std::string_view text) {
    if (text.empty()) fail(text, "empty string");
    std::string_view core = text;
    Version v;
    // The plus goes first because build metadata may contain dashes: "1.0.0+a-b" has build "a-b"
    // and no pre-release.
    if (auto plus = core.find('+'); plus != std::string_view::npos) {
        v.build_ = parse_identifiers(text, core.substr(plus + 1), false, "build metadata");
        core = core.substr(0, plus);
    }
    // Only the first dash splits, so "1.0.0-x-y" has the single identifier "x-y".
    if (auto dash = core.find('-'); dash != std::string_view::npos) {
        v.pre_release_ = parse_identifiers(text, core.substr(dash + 1), true, "pre-release");
        core = core.substr(0, dash);
    }
    auto first = core.find('.');
    auto second = first == std::string_view::npos ? first : core.find('.', first + 1);
    if (second == std::string_view::npos || core.find('.', second + 1) != std::string_view::npos)
        fail(text, "expected major.minor.patch");
    v.major_ = parse_number(text, core.substr(0, first), "major version");
    v.minor_ = parse_number(text, core.substr(first + 1, second - first - 1), "minor version");
    v.patch_ = parse_number(text, core.substr(second + 1), "patch version");
    return v;
}

std::strong_ordering Version::operator<=>(const Version& other) const {
    if (auto c = major_ <=> other.major_; std::is_neq(c)) return c;
    if (auto c = minor_ <=> other.minor_; std::is_neq(c)) return c;
    if (auto c = patch_ <=> other.patch_; std::is_neq(c)) return c;
    // For 1.0.0 against 1.0.0-rc this compares true with false, which gives greater; two releases
    // give equal.
    if (pre_release_.empty() || other.pre_release_.empty())
        return pre_release_.empty() <=> other.pre_release_.empty();  // a release follows its pre-releases
    std::size_t n = std::min(pre_release_.size(), other.pre_release_.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto c = compare_identifier(pre_release_[i], other.pre_release_[i]); std::is_neq(c)) return c;
    // When the shared identifiers are equal the longer list is newer: 1.0.0-alpha orders before
    // 1.0.0-alpha.1.
    return pre_release_.size() <=> other.pre_release_.size();
}

std::string Version::to_string() const {
    std::string out = std::to_string(major_) + '.' + std::to_string(minor_) + '.' + std::to_string(patch_);
    if (!pre_release_.empty()) out += '-' + join(pre_release_);
    if (!build_.empty()) out += '+' + join(build_);
    return out;
}

// The two branches treat build metadata differently: going from 1.0.0+a to 1.0.0+b counts as an
// update only when downgrades are allowed, because != compares it and > ignores it.
bool is_update(const Version& current, const Version& candidate, bool allow_downgrades) {
    return allow_downgrades ? candidate != current : candidate > current;
}

}  // namespace talvo::update
