#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/update/version.hpp"

namespace talvo::update {

struct PlatformEntry {
    std::string url;
    std::string signature;  // base64 text of the installer's minisign signature file
};

// The release manifest published at the update endpoint.
struct Manifest {
    Version version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;  // already normalised to RFC 3339
    // Target key -> entry, when the manifest lists platforms.
    std::optional<std::map<std::string, PlatformEntry, std::less<>>> platforms;
    // The download for every target, used only when `platforms` is absent.
    std::optional<PlatformEntry> any_platform;
    nlohmann::ordered_json raw_json;  // the whole manifest as received, members in their order
};

// Reads a manifest from the body of an endpoint's response. Throws UpdateError with
// the JSON parser's text or the text of the first missing or invalid field.
Manifest parse_manifest(std::string_view body);

// The download entry for the first of `target_keys` present in the manifest, or its
// top-level entry when it lists no platforms. `single_target` selects the error text
// for a caller-given target. Throws UpdateError when no key is present.
PlatformEntry select_platform(const Manifest& manifest, const std::vector<std::string>& target_keys,
                              bool single_target);

}  // namespace talvo::update
