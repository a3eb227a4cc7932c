/*
 * Checks a school registration and a `schools` row, and returns the message for the first broken
 * rule or nullopt when all hold; it changes nothing. Small readers fetch a column from the row:
 * the text rules pass over columns that hold no text, while the number rules pass over only
 * missing or null ones. Rules that several columns share run over the column arrays, in a fixed
 * order that decides which message comes first.
 */
#include "schools/school_rules.h"

#include "text/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace talvo::schools {

namespace {

using text::character_count;
using text::plausible_email;
using text::trim;

constexpr std::string_view kSpace = " \t\r\n\f\v";
constexpr std::size_t kMaxTextLength = 200;
constexpr std::size_t kMaxDescriptionLength = 2000;
constexpr std::size_t kMaxPhoneLength = 40;

// The arrays drive the loops in school_record_error: a column added to one gets that rule with no
// other change.
constexpr std::array kEmailColumns{"email", "proprietor_email", "principal_email"};
constexpr std::array kPhoneColumns{"phone", "proprietor_phone", "principal_phone"};
constexpr std::array kCountColumns{"student_count_estimate", "teacher_count_estimate"};
constexpr std::array kMonthColumns{"academic_year_start_month", "academic_year_end_month"};

// Gives nullptr for a missing column, a null and a number alike. The pointer leads into the row,
// so it is good only while the row is.
const std::string* text_of(const std::map<std::string, db::Value>& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : std::get_if<std::string>(&it->second);
}

std::optional<std::int64_t> whole_number_of(const std::map<std::string, db::Value>& row, const char* column) {
    auto it = row.find(column);
    if (it == row.end()) return std::nullopt;
    if (auto n = std::get_if<std::int64_t>(&it->second)) return *n;
    // Cuts toward zero: 2.9 counts as 2.
    if (auto d = std::get_if<double>(&it->second)) return static_cast<std::int64_t>(*d);
    return std::nullopt;
}

bool is_null(const std::map<std::string, db::Value>& row, const char* column) {
    auto it = row.find(column);
    // A column absent from the row counts as null, so its number rules are skipped.
    return it == row.end() || std::holds_alternative<std::monostate>(it->second);
}

// Digits, spaces and + ( ) - . only, with at least three digits.
bool plausible_phone(std::string_view text) {
    if (text.size() > kMaxPhoneLength) return false;
    int digits = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
        else if (std::string_view(" +()-.").find(c) == std::string_view::npos) return false;
    }
    // Punctuation alone is not enough: "+(12)" has only two digits and is refused.
    return digits >= 3;
}

// An http or https address with a host: anything else (javascript:, data:, a bare word) would
// become a live link of another kind wherever the site is shown.
bool web_address(std::string_view text) {
    std::string lower(text.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The length of the scheme that matched, which is where the host starts, or 0 for no match.
    std::size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || text.size() == rest) return false;
    char first = text[rest];
    return text.find_first_of(kSpace) == std::string_view::npos && first != '/' && first != '.' && first != ':';
}

}  // namespace

std::optional<std::string> registration_error(std::string_view school_name, std::string_view full_name) {
    std::string school = trim(school_name), person = trim(full_name);
    if (school.empty()) return "Enter your school's name.";
    if (character_count(school) > kMaxNameLength) return "The school's name can be at most 200 characters.";
    if (person.empty()) return "Enter your full name.";
    if (character_count(person) > kMaxNameLength) return "Your full name can be at most 200 characters.";
    return std::nullopt;
}

std::optional<std::string> school_record_error(const std::map<std::string, db::Value>& row, int current_year) {
    if (const std::string* name = text_of(row, "name")) {
        // Trimming serves only this test; the length below counts the name as it would be stored,
        // with outer spaces.
        if (trim(*name).empty()) return "The school's name cannot be empty.";
        if (character_count(*name) > kMaxNameLength) return "The school's name can be at most 200 characters.";
    }
    for (const auto& [column, value] : row) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) continue;
        std::size_t limit = column == "description" ? kMaxDescriptionLength : kMaxTextLength;
        // Stored paths and timestamps are the backend's own; every other text is typed by someone.
        if (column == "logo_url" || column == "authorization_doc_url" || column == "onboarding_completed_at") continue;
        if (character_count(*text) > limit) return column + " can be at most " + std::to_string(limit) + " characters.";
    }
    // Empty text is not null and is checked too: an empty phone has no digits and is refused, so a
    // column left blank must arrive as null.
    for (const char* column : kEmailColumns)
        if (const std::string* text = text_of(row, column); text && !plausible_email(*text))
            return std::string(column) + ": enter a valid e-mail address.";
    for (const char* column : kPhoneColumns)
        if (const std::string* text = text_of(row, column); text && !plausible_phone(*text))
            return std::string(column) + ": a phone number holds digits, spaces and + ( ) - only.";
    if (const std::string* site = text_of(row, "website"); site && !web_address(*site))
        return "website: enter a web address starting with http:// or https://.";
    if (!is_null(row, "founded_year")) {
        auto year = whole_number_of(row, "founded_year");
        // Null was ruled out above, so an empty year here means the column holds text. The current
        // year itself is allowed.
        if (!year || *year < 1 || *year > current_year)
            return "founded_year: enter a year no later than " + std::to_string(current_year) + ".";
    }
    for (const char* column : kCountColumns)
        if (!is_null(row, column)) {
            auto count = whole_number_of(row, column);
            if (!count || *count < 0) return std::string(column) + " cannot be negative.";
        }
    for (const char* column : kMonthColumns)
        if (!is_null(row, column)) {
            // Each month is checked alone, so a year that starts in month 9 and ends in month 7
            // passes.
            auto month = whole_number_of(row, column);
            if (!month || *month < 1 || *month > 12) return std::string(column) + ": choose a month from 1 to 12.";
        }
    return std::nullopt;
}

}  // namespace talvo::schools
