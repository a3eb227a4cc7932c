#pragma once
// What the backend requires of a school's record and of a school registration, whatever the
// client checked: the wizard checks the same rules beside each field.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "db/sqlite.h"

namespace talvo::schools {

// Longest school or person name, in characters.
inline constexpr std::size_t kMaxNameLength = 200;

// A registration names a school and its first administrator: both trimmed, 1 to 200 characters.
// Returns the message for the first broken rule.
std::optional<std::string> registration_error(std::string_view school_name, std::string_view full_name);

// The rules of the stored `schools` row, given the row as it would be written (column -> value)
// and the current calendar year. Returns the message for the first broken rule.
std::optional<std::string> school_record_error(const std::map<std::string, db::Value>& row, int current_year);

}  // namespace talvo::schools
