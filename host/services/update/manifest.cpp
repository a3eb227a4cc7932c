/*
 * Turns the body of an endpoint's response into a Manifest and then picks the download entry for
 * one machine. parse_manifest checks the fields as it copies them out, with optional_string
 * treating null like an absent member and parse_platform_entry requiring both strings of an entry.
 * It fills either `platforms` or `any_platform`, and select_platform relies on that. Failures
 * inside the JSON library are rethrown as UpdateError, so callers have one type to catch.
 */
#include "services/update/manifest.hpp"

#include "services/update/timestamp.hpp"
#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

using json = nlohmann::ordered_json;

// An optional string member: absent and null both mean "not given".
std::optional<std::string> optional_string(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string())
        throw UpdateError(std::string("invalid type: ") + it->type_name() + ", expected a string for `" + key + "`");
    return it->get<std::string>();
}

// Both fields must be present and non-null strings. An empty string still counts as present here.
PlatformEntry parse_platform_entry(const std::string& key, const json& entry) {
    if (!entry.is_object())
        throw UpdateError("invalid type: " + std::string(entry.type_name()) + ", expected an object for platform `" +
                          key + "`");
    auto url = optional_string(entry, "url");
    if (!url) throw UpdateError("missing field `url` in platform `" + key + "`");
    auto signature = optional_string(entry, "signature");
    if (!signature) throw UpdateError("missing field `signature` in platform `" + key + "`");
    return {*url, *signature};
}

}  // namespace

Manifest parse_manifest(std::string_view body) {
    json raw;
    try {
        raw = json::parse(body);
    } catch (const json::exception& e) {
        throw UpdateError(e.what());
    }
    if (!raw.is_object())
        throw UpdateError("invalid type: " + std::string(raw.type_name()) + ", expected a release manifest object");

    // `version` wins when both are given; `name` is read only when `version` is absent or null.
    auto version_text = optional_string(raw, "version");
    if (!version_text) version_text = optional_string(raw, "name");
    if (!version_text) throw UpdateError("missing field `version`");

    Manifest manifest{.version = Version::parse(*version_text),
                      .notes = optional_string(raw, "notes"),
                      .pub_date = std::nullopt,
                      .platforms = std::nullopt,
                      .any_platform = std::nullopt,
                      .raw_json = json()};
    // A date that is not RFC 3339 fails the whole manifest, while raw_json below keeps the date's
    // original spelling.
    if (auto date = optional_string(raw, "pub_date")) manifest.pub_date = normalise_rfc3339(*date);

    auto platforms = raw.find("platforms");
    // Once `platforms` is an object, a top-level `url` is ignored. Even an empty object takes this
    // branch, and select_platform then finds no key.
    if (platforms != raw.end() && !platforms->is_null()) {
        if (!platforms->is_object())
            throw UpdateError("invalid type: " + std::string(platforms->type_name()) +
                              ", expected an object for `platforms`");
        manifest.platforms.emplace();
        // Every entry is checked, so a malformed entry for some other target also rejects the
        // manifest.
        for (const auto& [key, entry] : platforms->items())
            manifest.platforms->emplace(key, parse_platform_entry(key, entry));
    } else {
        auto url = optional_string(raw, "url");
        if (!url) throw UpdateError("the `url` field was not set on the updater response");
        auto signature = optional_string(raw, "signature");
        if (!signature) throw UpdateError("the `signature` field was not set on the updater response");
        manifest.any_platform = PlatformEntry{*url, *signature};
    }
    // Moved last, because the lookups above and the `platforms` iterator read from `raw`.
    manifest.raw_json = std::move(raw);
    return manifest;
}

PlatformEntry select_platform(const Manifest& manifest, const std::vector<std::string>& target_keys,
                              bool single_target) {
    // parse_manifest sets `any_platform` whenever `platforms` is unset; a Manifest built by hand
    // with neither makes value() throw std::bad_optional_access.
    if (!manifest.platforms) return manifest.any_platform.value();
    // The order of the keys is the preference: the caller puts the most specific first.
    for (const auto& key : target_keys)
        if (auto it = manifest.platforms->find(key); it != manifest.platforms->end()) return it->second;
    if (single_target && target_keys.size() == 1)
        throw UpdateError("the platform `" + target_keys.front() +
                          "` was not found in the response `platforms` object");
    std::string tried = "[";
    // Keys a and b give ["a", "b"]; an empty list gives [].
    for (std::size_t i = 0; i < target_keys.size(); ++i) tried += (i ? ", \"" : "\"") + target_keys[i] + "\"";
    tried += "]";
    throw UpdateError("None of the fallback platforms `" + tried + "` were found in the response `platforms` object");
}

}  // namespace talvo::update
