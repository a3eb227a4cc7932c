#pragma once

#include <string>
#include <string_view>

namespace talvo::update {

// Reads an RFC 3339 date-time and writes it back in the canonical RFC 3339 form
// (upper-case "T", "Z" for a zero offset, fractional seconds without trailing
// zeros). Throws UpdateError "invalid value for `pub_date`: " and the reason when
// the text is not RFC 3339.
std::string normalise_rfc3339(std::string_view text);

}  // namespace talvo::update
