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

std::string base64_url_encode(const std::string& bytes);
std::string base64_url_decode(const std::string& text);  // throws TokenError on bad input

std::string sign_jwt(const nlohmann::json& claims, const std::string& secret);
// The claims of a token whose signature is valid and whose `exp` has not passed.
nlohmann::json verify_jwt(const std::string& token, const std::string& secret, long long now_seconds);

}  // namespace talvo::auth
