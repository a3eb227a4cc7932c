#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::update {

// A semantic version (major.minor.patch, optional pre-release and build metadata).
class Version {
public:
    // Throws UpdateError when the text is not a semantic version.
    static Version parse(std::string_view text);

    // Precedence order: build metadata is ignored and a pre-release orders before
    // its release.
    std::strong_ordering operator<=>(const Version& other) const;
    // Exact sameness, build metadata included.
    bool operator==(const Version& other) const = default;

    std::string to_string() const;

private:
    std::uint64_t major_ = 0;
    std::uint64_t minor_ = 0;
    std::uint64_t patch_ = 0;
    std::vector<std::string> pre_release_;
    std::vector<std::string> build_;
};

// Whether a release of version `candidate` is an update for a program running
// `current`: newer by precedence, or merely different when downgrades are allowed.
bool is_update(const Version& current, const Version& candidate, bool allow_downgrades);

}  // namespace talvo::update
