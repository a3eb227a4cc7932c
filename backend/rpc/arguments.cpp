/*
 * Checks one named argument and returns its text, or refuses the call.
 */
#include "rpc/arguments.h"

#include "rest/api_error.h"

namespace talvo::rpc {

std::string text_argument(const nlohmann::json& args, const std::string& name, const std::string& procedure) {
    // The order matters: the const lookup needs an object that has the key. An empty string
    // passes.
    if (!args.is_object() || !args.contains(name) || !args[name].is_string())
        throw rest::ApiError(404, "PGRST202",
                             "Could not find the function public." + procedure + " with the given arguments",
                             "Expected the argument " + name + " as text.");
    return args[name].get<std::string>();
}

}  // namespace talvo::rpc
