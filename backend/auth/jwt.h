#pragma once
// HS256 JSON Web Tokens, signed with the backend's secret.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace talvo::auth {

class TokenError : public std::runtime_error {
public:
    TokenError(const std::string& message, bool expired) : std::runtime_error(message), expired(expired) {}
    bool expired;
};

std::string base64UrlEncode(const std::string& bytes);
std::string base64UrlDecode(const std::string& text);  // throws TokenError on bad input

std::string signJwt(const nlohmann::json& claims, const std::string& secret);
// The claims of a token whose signature is valid and whose `exp` has not passed.
nlohmann::json verifyJwt(const std::string& token, const std::string& secret, long long nowSeconds);

}  // namespace talvo::auth
