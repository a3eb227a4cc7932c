/*
 * Turns the JSON arguments of update commands into typed options. Each reader looks its member up
 * through member(), which treats absent and null alike, then checks the JSON type and reports a
 * mismatch through invalid(). The public functions only combine these readers, so a rule changed
 * in one reader applies to each command that uses it.
 */
#include "services/update/command_args.hpp"

#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

using nlohmann::json;

const json* member(const json& args, const char* name) {
    // Arguments that are not an object count as having no members, so a command called without
    // arguments gets the defaults.
    if (!args.is_object()) return nullptr;
    auto it = args.find(name);
    // The pointer refers into args and is valid only while args lives unchanged; the readers copy
    // the value out before returning.
    return it == args.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void invalid(const char* name, const char* expected) {
    throw UpdateError(std::string("invalid value for `") + name + "`: expected " + expected);
}

std::optional<std::string> string_member(const json& args, const char* name) {
    const json* value = member(args, name);
    if (!value) return std::nullopt;
    if (!value->is_string()) invalid(name, "a string");
    return value->get<std::string>();
}

std::optional<bool> bool_member(const json& args, const char* name) {
    const json* value = member(args, name);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) invalid(name, "true or false");
    return value->get<bool>();
}

HttpHeaders headers_member(const json& args) {
    const json* value = member(args, "headers");
    if (!value) return {};
    if (!value->is_array()) invalid("headers", "a list of [name, value] pairs");
    HttpHeaders headers;
    for (const auto& pair : *value) {
        // The size is checked before the elements are indexed, and one bad pair rejects the whole
        // list.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            invalid("headers", "a list of [name, value] pairs");
        headers.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
    }
    return headers;
}

std::optional<std::chrono::milliseconds> timeout_member(const json& args) {
    const json* value = member(args, "timeout");
    if (!value) return std::nullopt;
    // Negative numbers and fractions fail here, and so does 1.0, which JSON parsing stores as a
    // float.
    if (!value->is_number_unsigned()) invalid("timeout", "a whole number of milliseconds");
    return std::chrono::milliseconds(value->get<std::uint64_t>());
}

}  // namespace

CheckOptions check_options_from_json(const json& args) {
    // Members are read in the order written, so with several bad ones the error names the first,
    // starting with headers.
    return {.headers = headers_member(args),
            .timeout = timeout_member(args),
            .proxy = string_member(args, "proxy"),
            .target = string_member(args, "target"),
            .allow_downgrades = bool_member(args, "allowDowngrades").value_or(false)};
}

DownloadOptions download_options_from_json(const json& args) {
    return {.headers = headers_member(args), .timeout = timeout_member(args)};
}

std::optional<bool> restart_after_install_from_json(const json& args) {
    return bool_member(args, "restartAfterInstall");
}

}  // namespace talvo::update
