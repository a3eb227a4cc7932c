#pragma once
// Where an e-mail link may send the browser: the target as typed, checked and written again.
#include <optional>
#include <string>

namespace talvo::auth {

// "scheme://host[:port]" of a URL, lower-cased; empty when it has no scheme.
std::string origin_of(const std::string& url);

// A redirect target parsed and written again: scheme, a plain host and port (no user part),
// then the path, query and fragment with anything unsafe in a header or a URL percent-encoded.
// Control characters refuse the whole target, so a Location header can never be split.
std::optional<std::string> clean_redirect(const std::string& url);

}  // namespace talvo::auth
