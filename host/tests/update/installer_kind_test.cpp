#include "services/update/installer_kind.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

// Markers are put together at run time so that only the executable's own marker
// appears whole in the test binary.
std::string marker(const char* letters) { return std::string(kInstallerKindMarkerPrefix) + letters; }

TEST(InstallerKind, ReadsTheThreeLettersOfTheMarker) {
    const std::pair<const char*, std::optional<InstallerKind>> cases[] = {
        {"NSS", InstallerKind::nsis}, {"MSI", InstallerKind::msi},      {"DEB", InstallerKind::deb},
        {"RPM", InstallerKind::rpm},  {"APP", InstallerKind::appimage}, {"UNK", std::nullopt},
        {"NS", std::nullopt},         {"NSSX", std::nullopt},
    };
    for (const auto& [letters, kind] : cases) EXPECT_EQ(installer_kind_from_marker(marker(letters)), kind) << letters;
    EXPECT_EQ(installer_kind_from_marker("__OTHER_INSTALLER_KIND__NSS"), std::nullopt);
}

TEST(InstallerKind, ThisBuildIsASetupProgram) { EXPECT_EQ(this_installer_kind(), InstallerKind::nsis); }

// The packaging step overwrites the marker's letters in the executable file. A copy
// of this test program patched that way must report the new kind: the copy runs this
// same test, which then only checks the kind it was told to expect.
TEST(InstallerKind, PatchedExecutableReportsThePatchedKind) {
    if (const char* expected = std::getenv("TALVO_TEST_EXPECTED_KIND")) {
        ASSERT_TRUE(this_installer_kind());
        EXPECT_EQ(to_string(*this_installer_kind()), expected);
        return;
    }
    std::string image = testing::read_text("/proc/self/exe");
    const std::string from = marker("NSS"), to = marker("MSI");
    std::size_t patched = 0;
    for (auto at = image.find(from); at != std::string::npos; at = image.find(from, at + 1), ++patched)
        image.replace(at, from.size(), to);
    ASSERT_GE(patched, 1u);

    testing::TempDir dir;
    auto copy = dir.path() / "patched";
    testing::write_text(copy, image);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    auto run_copy_expecting = [&](const char* kind) {
        testing::ScopedEnv expected("TALVO_TEST_EXPECTED_KIND", kind);
        testing::run_program({copy.string(), "--gtest_filter=InstallerKind.PatchedExecutableReportsThePatchedKind"});
    };
    EXPECT_NO_THROW(run_copy_expecting("msi"));
    EXPECT_THROW(run_copy_expecting("nsis"), std::runtime_error);  // the copy really checks
}

}  // namespace
}  // namespace talvo::update
