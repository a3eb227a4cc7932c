#include "bridge/wire.hpp"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace talvo::bridge {

std::string generate_run_key() {
    std::array<unsigned char, 32> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) throw std::runtime_error("no random source for the bridge key");
        filled += static_cast<std::size_t>(got);
    }
    std::string key;
    for (unsigned char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key += hex;
    }
    return key;
}

namespace {

// Compares without stopping at the first difference, so timing tells nothing about the key.
bool same_key(std::string_view given, std::string_view expected) {
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return difference == 0;
}

}  // namespace

Request parse_request(std::string_view text, std::string_view run_key) {
    auto message = Json::parse(text, nullptr, false);
    if (!message.is_object() || !message.contains("key") || !message["key"].is_string() || !message.contains("cmd") ||
        !message["cmd"].is_string()) {
        throw std::invalid_argument("malformed bridge message");
    }
    if (!same_key(message["key"].get_ref<const std::string&>(), run_key)) {
        throw std::invalid_argument("bridge message without the shell's key");
    }
    Request request;
    request.command = message["cmd"].get<std::string>();
    if (message.contains("args") && !message["args"].is_null()) request.args = std::move(message["args"]);
    return request;
}

std::string format_reply(const Outcome& outcome) {
    // Text that is not valid UTF-8 is replaced rather than failing the whole reply.
    constexpr auto kReplace = Json::error_handler_t::replace;
    if (!outcome.ok) return Json{{"ok", false}, {"error", outcome.error}}.dump(-1, ' ', false, kReplace);
    // The value is written where it stands, never copied into a reply object first: a reply of
    // table rows runs to many megabytes, and a copy of its tree doubled what the host held for it.
    constexpr std::string_view kHead = R"({"ok":true,"value":)";
    const std::string value = outcome.value.dump(-1, ' ', false, kReplace);
    std::string text;
    text.reserve(kHead.size() + value.size() + 1);
    text.append(kHead).append(value).push_back('}');
    return text;
}

grants::OriginKind classify_origin(std::string_view page_uri, std::string_view private_origin) {
    if (private_origin.empty() || !page_uri.starts_with(private_origin)) return grants::OriginKind::Remote;
    auto rest = page_uri.substr(private_origin.size());
    bool boundary = rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
    return boundary ? grants::OriginKind::Local : grants::OriginKind::Remote;
}

}  // namespace talvo::bridge
