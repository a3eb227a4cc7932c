#include "schema/values.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>

namespace talvo::schema {

namespace {

[[noreturn]] void invalid(const Column& c, const std::string& text) {
    throw ValueError(std::string("invalid input syntax for type ") + typeName(c.type) + ": \"" + text + "\"");
}

bool isUuid(const std::string& s) {
    static const std::regex re("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    return std::regex_match(s, re);
}

long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool validDate(int y, int m, int d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::string normalizeDate(const Column& c, const std::string& s) {
    static const std::regex re("^(\\d{4})-(\\d{2})-(\\d{2})$");
    std::smatch m;
    if (!std::regex_match(s, m, re) || !validDate(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]))) invalid(c, s);
    return s;
}

std::string normalizeTime(const Column& c, const std::string& s) {
    static const std::regex re("^(\\d{2}):(\\d{2})(?::(\\d{2})(\\.\\d+)?)?$");
    std::smatch m;
    if (!std::regex_match(s, m, re) || std::stoi(m[1]) > 23 || std::stoi(m[2]) > 59 ||
        (m[3].matched && std::stoi(m[3]) > 59))
        invalid(c, s);
    return m[1].str() + ":" + m[2].str() + ":" + (m[3].matched ? m[3].str() : "00");
}

db::Value parseNumber(const Column& c, const std::string& s) {
    if (s.empty()) invalid(c, s);
    try {
        std::size_t used = 0;
        if (c.type == Type::Int) {
            long long v = std::stoll(s, &used);
            if (used != s.size()) invalid(c, s);
            return static_cast<std::int64_t>(v);
        }
        double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) invalid(c, s);
        return v;
    } catch (const std::logic_error&) {
        invalid(c, s);
    }
}

}  // namespace

std::string formatMicros(long long micros) {
    long long secs = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    long long frac = micros - secs * 1000000;
    long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    long long rem = secs - days * 86400;
    long long y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%06lld+00:00", y, m, d, rem / 3600,
                  (rem % 3600) / 60, rem % 60, frac);
    return buf;
}

std::string normalizeTimestamp(const std::string& s) {
    static const std::regex re(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?\\s*(Z|z|[+-]\\d{2}(?::?\\d{2})?)?$");
    std::smatch m;
    if (!std::regex_match(s, m, re))
        throw ValueError("invalid input syntax for type timestamp with time zone: \"" + s + "\"");
    int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
    int hh = m[4].matched ? std::stoi(m[4]) : 0, mi = m[5].matched ? std::stoi(m[5]) : 0;
    int ss = m[6].matched ? std::stoi(m[6]) : 0;
    if (!validDate(y, mo, d) || hh > 23 || mi > 59 || ss > 60)
        throw ValueError("date/time field value out of range: \"" + s + "\"");
    long long frac = 0;
    if (m[7].matched) {
        std::string f = m[7].str().substr(0, 6);
        while (f.size() < 6) f += '0';
        frac = std::stoll(f);
    }
    long long offsetSecs = 0;
    if (m[8].matched && m[8].str() != "Z" && m[8].str() != "z") {
        std::string o = m[8].str();
        int sign = o[0] == '-' ? -1 : 1;
        std::string digits;
        for (char ch : o.substr(1))
            if (ch != ':') digits += ch;
        int oh = std::stoi(digits.substr(0, 2)), om = digits.size() > 2 ? std::stoi(digits.substr(2, 2)) : 0;
        offsetSecs = sign * (oh * 3600 + om * 60);
    }
    long long secs = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + hh * 3600 + mi * 60 + ss - offsetSecs;
    return formatMicros(secs * 1000000 + frac);
}

db::Value fromText(const Column& c, const std::string& s) {
    switch (c.type) {
        case Type::Uuid:
            if (!isUuid(s)) invalid(c, s);
            {
                std::string lower = s;
                for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                return lower;
            }
        case Type::Text: return s;
        case Type::Int:
        case Type::Number: return parseNumber(c, s);
        case Type::Bool:
            if (s == "true" || s == "t" || s == "1") return std::int64_t{1};
            if (s == "false" || s == "f" || s == "0") return std::int64_t{0};
            invalid(c, s);
        case Type::Date: return normalizeDate(c, s);
        case Type::Time: return normalizeTime(c, s);
        case Type::Timestamp:
            try {
                return normalizeTimestamp(s);
            } catch (const ValueError&) {
                invalid(c, s);
            }
    }
    invalid(c, s);
}

db::Value fromJson(const Column& c, const nlohmann::json& v) {
    if (v.is_null()) return std::monostate{};
    switch (c.type) {
        case Type::Int:
            if (v.is_number_integer()) return v.get<std::int64_t>();
            if (v.is_number_float()) {
                double d = v.get<double>();
                if (std::floor(d) == d && std::fabs(d) < 9e15) return static_cast<std::int64_t>(d);
                invalid(c, v.dump());
            }
            if (v.is_string()) return parseNumber(c, v.get<std::string>());
            invalid(c, v.dump());
        case Type::Number:
            if (v.is_number()) return v.get<double>();
            if (v.is_string()) return parseNumber(c, v.get<std::string>());
            invalid(c, v.dump());
        case Type::Bool:
            if (v.is_boolean()) return std::int64_t{v.get<bool>() ? 1 : 0};
            if (v.is_string()) return fromText(c, v.get<std::string>());
            invalid(c, v.dump());
        default:
            if (!v.is_string()) {
                if (c.type == Type::Text && v.is_number()) return v.dump();
                invalid(c, v.dump());
            }
            return fromText(c, v.get<std::string>());
    }
}

}  // namespace talvo::schema
