#pragma once
// The stored form of an instant, "YYYY-MM-DDTHH:MM:SS.ffffff+00:00": UTC and fixed width, so
// text order is time order and the same instant always reads back as the same text.
#include <string>

namespace talvo::db {

std::string format_micros(long long micros_since_epoch);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (negative before it).
long long days_from_civil(long long year, unsigned month, unsigned day);

}  // namespace talvo::db
