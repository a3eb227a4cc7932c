#pragma once
// A refusal of the table interface, rendered as PostgREST's error body
// {"code","message","details","hint"} with its HTTP status.
#include <stdexcept>
#include <string>

namespace talvo::rest {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, const std::string& message, std::string details = {}, std::string hint = {})
        : std::runtime_error(message),
          status(status),
          code(std::move(code)),
          details(std::move(details)),
          hint(std::move(hint)) {}
    int status;
    std::string code;
    std::string details;
    std::string hint;
};

// A request whose query string or select list cannot be parsed.
inline ApiError parse_error(const std::string& what, const std::string& details) {
    return ApiError(400, "PGRST100", "\"failed to parse " + what + "\"", details);
}

}  // namespace talvo::rest
