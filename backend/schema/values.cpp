/*
 * Turns a request value into the form its column stores, or throws ValueError. from_json handles
 * JSON null, numbers and booleans itself and passes strings to from_text or parse_number;
 * from_text then picks the reader for the column's type. Dates and times go through Scanner, which
 * moves forward over the text, and the fields it yields are checked for range afterwards.
 * normalize_timestamp also does the arithmetic that brings an instant to UTC.
 */
#include "schema/values.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "db/timestamp.h"

namespace talvo::schema {

namespace {

// Marked noreturn so that a switch case or a function returning a value can end with this call and
// no return after it.
[[noreturn]] void invalid(const Column& c, const std::string& text) {
    throw ValueError(std::string("invalid input syntax for type ") + type_name(c.type) + ": \"" + text + "\"");
}

// Values are read by small linear scanners: no regular expression (libstdc++'s recurses once
// per character) and no step that grows with anything but the text's length.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Dashes must stand at the four fixed places, giving groups of 8-4-4-4-12 hex digits. Either
// letter case passes; from_text lowers it.
bool is_uuid(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !is_hex(s[i])) return false;
    }
    return true;
}

// A cursor over a value's text.
struct Scanner {
    // A reference, not a copy: the text must outlive the scanner.
    const std::string& s;
    std::size_t pos = 0;

    bool done() const { return pos == s.size(); }
    bool peek(char c) const { return pos < s.size() && s[pos] == c; }
    bool take(char c) {
        if (!peek(c)) return false;
        ++pos;
        return true;
    }
    // Exactly `n` digits as a number, or -1.
    int digits(std::size_t n) {
        // On failure the position stays where it was. The callers ask for 2 or 4 digits, so the
        // int cannot overflow, and since no sign is read, -1 can only mean failure.
        if (pos + n > s.size()) return -1;
        int v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!is_digit(s[pos + i])) return -1;
            v = v * 10 + (s[pos + i] - '0');
        }
        pos += n;
        return v;
    }
    // One or more digits, at most `max`; returns them, or empty.
    std::string run(std::size_t max) {
        std::size_t start = pos;
        while (pos < s.size() && is_digit(s[pos]) && pos - start < max) ++pos;
        // With a maximum of 9, ten digits give an empty result. The position has already passed
        // the first nine by then, so the caller must give up and not scan on.
        if (pos < s.size() && is_digit(s[pos])) return {};  // longer than allowed
        return s.substr(start, pos - start);
    }
};

// Longer texts are never a date, time or timestamp, whatever follows.
constexpr std::size_t kMaxDateTimeText = 64;

bool valid_date(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first because it indexes the table below.
    if (m < 1 || m > 12 || d < 1) return false;
    // 2000 is a leap year since 400 divides it; 1900 is not, since 100 divides it and 400 does
    // not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// YYYY-MM-DD
bool scan_date(Scanner& in, int& y, int& m, int& d) {
    y = in.digits(4);
    if (y < 0 || !in.take('-')) return false;
    m = in.digits(2);
    if (m < 0 || !in.take('-')) return false;
    d = in.digits(2);
    return d >= 0;
}

// HH:MM[:SS[.fraction]], the fraction 1 to 9 digits.
bool scan_time(Scanner& in, int& h, int& mi, int& sec, std::string& fraction, bool& has_seconds) {
    h = in.digits(2);
    if (h < 0 || !in.take(':')) return false;
    mi = in.digits(2);
    if (mi < 0) return false;
    sec = 0;
    // Tells "08:30" from "08:30:00": sec is 0 for both, but normalize_time may copy the seconds
    // from the text only when they are there.
    has_seconds = in.take(':');
    if (!has_seconds) return true;
    sec = in.digits(2);
    if (sec < 0) return false;
    if (in.take('.')) {
        fraction = in.run(9);
        if (fraction.empty()) return false;
    }
    return true;
}

std::string normalize_date(const Column& c, const std::string& s) {
    Scanner in{s};
    int y, m, d;
    // The order matters: y, m and d are not initialised, so valid_date may read them only after
    // scan_date has succeeded. "2023-02-29" has the right shape but fails valid_date.
    if (s.size() != 10 || !scan_date(in, y, m, d) || !in.done() || !valid_date(y, m, d)) invalid(c, s);
    return s;
}

std::string normalize_time(const Column& c, const std::string& s) {
    if (s.size() > kMaxDateTimeText) invalid(c, s);
    Scanner in{s};
    int h, mi, sec;
    std::string fraction;
    bool has_seconds = false;
    if (!scan_time(in, h, mi, sec, fraction, has_seconds) || !in.done() || h > 23 || mi > 59 || sec > 59) invalid(c, s);
    // The stored form has exact seconds and no fraction: "08:30" becomes "08:30:00" and
    // "08:30:15.5" becomes "08:30:15".
    return s.substr(0, 5) + ":" + (has_seconds ? s.substr(6, 2) : "00");
}

db::Value parse_number(const Column& c, const std::string& s) {
    if (s.empty()) invalid(c, s);
    try {
        std::size_t used = 0;
        if (c.type == Type::Int) {
            long long v = std::stoll(s, &used);
            // stoll stops at the first character it cannot use and reports how far it got: "12abc"
            // gives used 2 against a size of 5 and is refused.
            if (used != s.size()) invalid(c, s);
            return static_cast<std::int64_t>(v);
        }
        double v = std::stod(s, &used);
        // stod also reads "inf" and "nan", which are refused here.
        if (used != s.size() || !std::isfinite(v)) invalid(c, s);
        return v;
    } catch (const std::logic_error&) {
        // stoll and stod throw invalid_argument or out_of_range, both logic errors. The ValueError
        // thrown inside the try is one too, so it lands here and is thrown again with the same
        // text.
        invalid(c, s);
    }
}

}  // namespace

std::string normalize_timestamp(const std::string& s) {
    auto bad = [&] { return ValueError("invalid input syntax for type timestamp with time zone: \"" + s + "\""); };
    if (s.size() > kMaxDateTimeText) throw bad();
    Scanner in{s};
    int y, mo, d, hh = 0, mi = 0, ss = 0;
    std::string fraction;
    if (!scan_date(in, y, mo, d)) throw bad();
    // A "T" or space starts a time only if a digit follows. In "2024-05-01 +02:00" the space is
    // left for the loop below and the sign is read as an offset from midnight.
    if ((in.peek('T') || in.peek(' ')) && in.pos + 1 < s.size() && is_digit(s[in.pos + 1])) {
        ++in.pos;
        bool has_seconds = false;
        if (!scan_time(in, hh, mi, ss, fraction, has_seconds)) throw bad();
    }
    while (in.take(' ') || in.take('\t')) {
    }
    // Stays 0 for "Z" and for a text with no zone, which is thus taken as UTC.
    long long offset_secs = 0;
    if (in.take('Z') || in.take('z')) {
    } else if (in.peek('+') || in.peek('-')) {
        int sign = in.take('-') ? -1 : (in.take('+'), 1);
        int oh = in.digits(2), om = 0;
        if (oh < 0) throw bad();
        // The colon and the minutes are optional: "+02", "+0200" and "+02:00" give the same
        // offset.
        if (!in.done()) {
            in.take(':');
            om = in.digits(2);
            if (om < 0) throw bad();
        }
        // Real offsets lie within ±14:00; anything else would shift the stored time by days.
        if (om > 59 || oh * 60 + om > 14 * 60) throw ValueError("time zone displacement out of range: \"" + s + "\"");
        offset_secs = sign * (oh * 3600LL + om * 60LL);
    }
    if (!in.done()) throw bad();
    // Second 60 is let through for leap seconds; the sum below carries it into the next minute.
    if (!valid_date(y, mo, d) || hh > 23 || mi > 59 || ss > 60)
        throw ValueError("date/time field value out of range: \"" + s + "\"");
    long long frac = 0;
    if (!fraction.empty()) {
        // Cut or padded to microseconds: "5" becomes "500000" and "1234567" becomes "123456".
        std::string f = fraction.substr(0, 6);
        while (f.size() < 6) f += '0';
        frac = std::stoll(f);
    }
    // The offset is subtracted to reach UTC: 10:00 at +02:00 is 36000 - 7200 = 28800 seconds,
    // which is 08:00.
    long long secs = db::days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + hh * 3600 +
                     mi * 60 + ss - offset_secs;
    return db::format_micros(secs * 1000000 + frac);
}

db::Value from_text(const Column& c, const std::string& s) {
    switch (c.type) {
        case Type::Uuid:
            if (!is_uuid(s)) invalid(c, s);
            {
                // One letter case, so that equal ids are also equal as text.
                std::string lower = s;
                for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                return lower;
            }
        case Type::Text:
            return s;
        case Type::Int:
        case Type::Number:
            return parse_number(c, s);
        case Type::Bool:
            if (s == "true" || s == "t" || s == "1") return std::int64_t{1};
            if (s == "false" || s == "f" || s == "0") return std::int64_t{0};
            invalid(c, s);
        case Type::Date:
            return normalize_date(c, s);
        case Type::Time:
            return normalize_time(c, s);
        case Type::Timestamp:
            try {
                // Both messages of normalize_timestamp, bad syntax and out of range, are replaced
                // by the one that names the column's type.
                return normalize_timestamp(s);
            } catch (const ValueError&) {
                invalid(c, s);
            }
    }
    invalid(c, s);
}

db::Value from_json(const Column& c, const nlohmann::json& v) {
    // Null passes for every type; whether the column may hold it is not decided here.
    if (v.is_null()) return std::monostate{};
    switch (c.type) {
        case Type::Int:
            // An unsigned number past the signed range would wrap to a negative one.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
                invalid(c, v.dump());
            if (v.is_number_integer()) return v.get<std::int64_t>();
            if (v.is_number_float()) {
                double d = v.get<double>();
                // A whole float is taken as an integer, so 3.0 is stored as 3 and 3.5 is refused.
                // The bound lies just under 2^53, up to which a double holds every integer
                // exactly.
                if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
                invalid(c, v.dump());
            }
            if (v.is_string()) return parse_number(c, v.get<std::string>());
            invalid(c, v.dump());
        case Type::Number:
            if (v.is_number()) return v.get<double>();
            if (v.is_string()) return parse_number(c, v.get<std::string>());
            invalid(c, v.dump());
        case Type::Bool:
            if (v.is_boolean()) return std::int64_t{v.get<bool>() ? 1 : 0};
            if (v.is_string()) return from_text(c, v.get<std::string>());
            invalid(c, v.dump());
        default:
            if (!v.is_string()) {
                // A number sent for a text column is kept as its JSON text, 42 as "42". The other
                // types handled here accept strings only.
                if (c.type == Type::Text && v.is_number()) return v.dump();
                invalid(c, v.dump());
            }
            return from_text(c, v.get<std::string>());
    }
}

}  // namespace talvo::schema
