#include "installer_kind.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace talvo::update {
namespace {

// Markers are put together at run time so that only the executable's own marker
// appears whole in the test binary.
std::string marker(const char* letters) {
    return std::string(kInstallerKindMarkerPrefix) + letters;
}

TEST(InstallerKind, ReadsTheThreeLettersOfTheMarker) {
    const std::pair<const char*, std::optional<InstallerKind>> cases[] = {
        {"NSS", InstallerKind::nsis}, {"MSI", InstallerKind::msi},      {"DEB", InstallerKind::deb},
        {"RPM", InstallerKind::rpm},  {"APP", InstallerKind::appimage}, {"UNK", std::nullopt},
        {"NS", std::nullopt},         {"NSSX", std::nullopt},
    };
    for (const auto& [letters, kind] : cases) EXPECT_EQ(installer_kind_from_marker(marker(letters)), kind) << letters;
    EXPECT_EQ(installer_kind_from_marker("__OTHER_INSTALLER_KIND__NSS"), std::nullopt);
}

TEST(InstallerKind, ThisBuildIsASetupProgramAndItsMarkerIsPatchableInTheFile) {
    EXPECT_EQ(this_installer_kind(), InstallerKind::nsis);
    // The packaging step patches the marker in the executable file: it must be there
    // exactly once, whole.
    std::ifstream self("/proc/self/exe", std::ios::binary);
    std::string image{std::istreambuf_iterator<char>(self), std::istreambuf_iterator<char>()};
    const std::string nsis = marker("NSS");
    auto first = image.find(nsis);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(image.find(nsis, first + 1), std::string::npos);
}

}  // namespace
}  // namespace talvo::update
