#include "schools/school_rules.h"

#include "text/text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace talvo::schools {

namespace {

using text::characterCount;
using text::plausibleEmail;
using text::trim;

constexpr std::string_view kSpace = " \t\r\n\f\v";
constexpr std::size_t kMaxTextLength = 200;
constexpr std::size_t kMaxDescriptionLength = 2000;
constexpr std::size_t kMaxPhoneLength = 40;

constexpr std::array kEmailColumns{"email", "proprietor_email", "principal_email"};
constexpr std::array kPhoneColumns{"phone", "proprietor_phone", "principal_phone"};
constexpr std::array kCountColumns{"student_count_estimate", "teacher_count_estimate"};
constexpr std::array kMonthColumns{"academic_year_start_month", "academic_year_end_month"};

const std::string* textOf(const std::map<std::string, db::Value>& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : std::get_if<std::string>(&it->second);
}

std::optional<std::int64_t> wholeNumberOf(const std::map<std::string, db::Value>& row, const char* column) {
    auto it = row.find(column);
    if (it == row.end()) return std::nullopt;
    if (auto n = std::get_if<std::int64_t>(&it->second)) return *n;
    if (auto d = std::get_if<double>(&it->second)) return static_cast<std::int64_t>(*d);
    return std::nullopt;
}

bool isNull(const std::map<std::string, db::Value>& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() || std::holds_alternative<std::monostate>(it->second);
}

// Digits, spaces and + ( ) - . only, with at least three digits.
bool plausiblePhone(std::string_view text) {
    if (text.size() > kMaxPhoneLength) return false;
    int digits = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
        else if (std::string_view(" +()-.").find(c) == std::string_view::npos) return false;
    }
    return digits >= 3;
}

// An http or https address with a host: anything else (javascript:, data:, a bare word) would
// become a live link of another kind wherever the site is shown.
bool webAddress(std::string_view text) {
    std::string lower(text.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || text.size() == rest) return false;
    char first = text[rest];
    return text.find_first_of(kSpace) == std::string_view::npos && first != '/' && first != '.' && first != ':';
}

}  // namespace

std::optional<std::string> registrationError(std::string_view schoolName, std::string_view fullName) {
    std::string school = trim(schoolName), person = trim(fullName);
    if (school.empty()) return "Enter your school's name.";
    if (characterCount(school) > kMaxNameLength) return "The school's name can be at most 200 characters.";
    if (person.empty()) return "Enter your full name.";
    if (characterCount(person) > kMaxNameLength) return "Your full name can be at most 200 characters.";
    return std::nullopt;
}

std::optional<std::string> schoolRecordError(const std::map<std::string, db::Value>& row, int currentYear) {
    if (const std::string* name = textOf(row, "name")) {
        if (trim(*name).empty()) return "The school's name cannot be empty.";
        if (characterCount(*name) > kMaxNameLength) return "The school's name can be at most 200 characters.";
    }
    for (const auto& [column, value] : row) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) continue;
        std::size_t limit = column == "description" ? kMaxDescriptionLength : kMaxTextLength;
        // Stored paths and timestamps are the backend's own; every other text is typed by someone.
        if (column == "logo_url" || column == "authorization_doc_url" || column == "onboarding_completed_at") continue;
        if (characterCount(*text) > limit)
            return column + " can be at most " + std::to_string(limit) + " characters.";
    }
    for (const char* column : kEmailColumns)
        if (const std::string* text = textOf(row, column); text && !plausibleEmail(*text))
            return std::string(column) + ": enter a valid e-mail address.";
    for (const char* column : kPhoneColumns)
        if (const std::string* text = textOf(row, column); text && !plausiblePhone(*text))
            return std::string(column) + ": a phone number holds digits, spaces and + ( ) - only.";
    if (const std::string* site = textOf(row, "website"); site && !webAddress(*site))
        return "website: enter a web address starting with http:// or https://.";
    if (!isNull(row, "founded_year")) {
        auto year = wholeNumberOf(row, "founded_year");
        if (!year || *year < 1 || *year > currentYear)
            return "founded_year: enter a year no later than " + std::to_string(currentYear) + ".";
    }
    for (const char* column : kCountColumns)
        if (!isNull(row, column)) {
            auto count = wholeNumberOf(row, column);
            if (!count || *count < 0) return std::string(column) + " cannot be negative.";
        }
    for (const char* column : kMonthColumns)
        if (!isNull(row, column)) {
            auto month = wholeNumberOf(row, column);
            if (!month || *month < 1 || *month > 12) return std::string(column) + ": choose a month from 1 to 12.";
        }
    return std::nullopt;
}

}  // namespace talvo::schools
