/*
 * Parses a date-time strictly from left to right and prints it again in one fixed form. Reader
 * holds the position and throws at the first character that does not fit; parse checks each
 * field's range as soon as it is read, and format writes the result. The clock time and offset are
 * kept as given, not converted to UTC. normalise_rfc3339 adds the field name to errors from parse.
 */
#include "services/update/timestamp.hpp"

#include <cstdio>

#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

struct DateTime {
    int year, month, day, hour, minute, second;
    std::string fraction;  // digits after the decimal point, trailing zeros removed
    // Minutes east of UTC, negative to the west: "-01:30" is stored as -90.
    int offset_minutes;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Takes exactly `count` digits, so "7" for a month fails, and so do signs and spaces.
    int digits(std::size_t count, const char* what) {
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9')
                throw UpdateError(std::string("expected ") + std::to_string(count) + " digits for the " + what);
            value = value * 10 + (text_[pos_++] - '0');
        }
        return value;
    }
    // Consumes one character, which may be any of those in `accepted`.
    void expect(std::string_view accepted, const char* what) {
        if (pos_ >= text_.size() || accepted.find(text_[pos_]) == std::string_view::npos)
            throw UpdateError(std::string("expected ") + what);
        ++pos_;
    }
    bool accept(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
        return false;
    }
    // Returns '\0' at the end of the text, which parse then rejects as a missing offset.
    char next() { return pos_ < text_.size() ? text_[pos_++] : '\0'; }
    bool at_digit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
    bool done() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table; parse checks it before calling.
int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

void check_range(int value, int low, int high, const char* what) {
    if (value < low || value > high) throw UpdateError(std::string("the ") + what + " is out of range");
}

DateTime parse(std::string_view text) {
    Reader r(text);
    DateTime t{};
    t.year = r.digits(4, "year");
    r.expect("-", "'-' after the year");
    t.month = r.digits(2, "month");
    check_range(t.month, 1, 12, "month");
    r.expect("-", "'-' after the month");
    t.day = r.digits(2, "day");
    check_range(t.day, 1, days_in_month(t.year, t.month), "day");
    r.expect("Tt", "'T' between the date and the time");
    t.hour = r.digits(2, "hour");
    check_range(t.hour, 0, 23, "hour");
    r.expect(":", "':' after the hour");
    t.minute = r.digits(2, "minute");
    check_range(t.minute, 0, 59, "minute");
    r.expect(":", "':' after the minute");
    t.second = r.digits(2, "second");
    check_range(t.second, 0, 60, "second");  // 60: a leap second
    if (r.accept('.')) {
        if (!r.at_digit()) throw UpdateError("expected digits after the decimal point");
        while (r.at_digit()) {
            char c = r.next();
            // Digits past the ninth are read but dropped, so the value is cut and not rounded.
            // Trailing zeros go next: ".500" becomes "5", and ".000" leaves nothing, so no decimal
            // point is printed.
            if (t.fraction.size() < 9) t.fraction += c;  // nanosecond precision
        }
        while (!t.fraction.empty() && t.fraction.back() == '0') t.fraction.pop_back();
    }
    char sign = r.next();
    if (sign == 'Z' || sign == 'z') {
        t.offset_minutes = 0;
    } else if (sign == '+' || sign == '-') {
        int hours = r.digits(2, "offset hour");
        check_range(hours, 0, 23, "offset hour");
        r.expect(":", "':' in the offset");
        int minutes = r.digits(2, "offset minute");
        check_range(minutes, 0, 59, "offset minute");
        // The sign applies to hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
        t.offset_minutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
    } else {
        throw UpdateError("expected 'Z' or a '+hh:mm' or '-hh:mm' offset");
    }
    if (!r.done()) throw UpdateError("unexpected characters after the offset");
    return t;
}

std::string format(const DateTime& t) {
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof buffer) throw UpdateError("Failed to format date");
    std::string out(buffer, static_cast<std::size_t>(n));
    if (!t.fraction.empty()) out += '.' + t.fraction;
    // "+00:00" and "-00:00" both end up as 'Z'.
    if (t.offset_minutes == 0) return out + 'Z';
    // Splitting the absolute value keeps the sign out of both parts: -330 gives 330 / 60 = 5 and
    // 330 % 60 = 30, printed as "-05:30".
    int magnitude = t.offset_minutes < 0 ? -t.offset_minutes : t.offset_minutes;
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", t.offset_minutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return out + buffer;
}

}  // namespace

std::string normalise_rfc3339(std::string_view text) {
    DateTime parsed;
    try {
        parsed = parse(text);
    } catch (const UpdateError& e) {
        throw UpdateError("invalid value for `pub_date`: " + std::string(e.what()));
    }
    return format(parsed);
}

}  // namespace talvo::update
