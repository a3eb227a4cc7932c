/*
 * Converts between day counts from 1970-01-01 and calendar dates, and builds the stored text of an
 * instant by splitting a microsecond count into days, clock time and fraction. Both calendar
 * conversions start the year on 1 March, which puts the leap day last, and work in 400-year eras
 * of 146097 days.
 */
#include "db/timestamp.h"

#include <cstdio>

namespace talvo::db {

namespace {

void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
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

}  // namespace

long long days_from_civil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::string format_micros(long long micros) {
    // Rounds down instead of toward zero, so the fraction stays within 0 to 999999 before 1970
    // too: -1 gives second -1 and fraction 999999, the last microsecond of 1969-12-31.
    long long secs = micros >= 0 ? micros / 1000000 : (micros - 999999) / 1000000;
    long long frac = micros - secs * 1000000;
    long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
    long long rem = secs - days * 86400;
    long long y;
    unsigned m, d;
    civil_from_days(days, y, m, d);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%06lld+00:00", y, m, d, rem / 3600,
                  (rem % 3600) / 60, rem % 60, frac);
    return buf;
}

}  // namespace talvo::db
