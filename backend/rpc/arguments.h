#pragma once
// Reading a procedure's named arguments. A missing or mistyped argument is answered as PostgREST
// answers a call that matches no function: 404, PGRST202.
#include <nlohmann/json.hpp>
#include <string>

namespace talvo::rpc {

// The text argument `name` of `procedure`; throws rest::ApiError when it is absent or not text.
std::string text_argument(const nlohmann::json& args, const std::string& name, const std::string& procedure);

}  // namespace talvo::rpc
