/*
 * Checks how application settings turn into the updater's configuration. One test takes the
 * settings compiled into the application and pins the values the service gets; the other fills in
 * a Windows section by hand and expects its mode and arguments to carry through. A change to the
 * compiled-in version or updater settings can therefore require a change to the first test.
 */
#include "services/update/settings.hpp"

#include <gtest/gtest.h>

#include "services/update/signature.hpp"
#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using namespace testing;

TEST(UpdaterSettings, CompiledInConfigurationGivesTheServiceItsSettings) {
    // No pages are needed, since only the settings of the context are used.
    AppContext context = build_app_context(EmbeddedPages(0, {}, {}));
    UpdaterConfig config = updater_config(context.settings);

    ASSERT_EQ(config.endpoints.size(), 1u);
    EXPECT_TRUE(config.endpoints[0].starts_with("https://"));
    EXPECT_TRUE(config.endpoints[0].ends_with("/downloads/latest.json"));
    EXPECT_EQ(config.current_version, "0.5.0");
    EXPECT_EQ(config.install_mode, InstallMode::passive);
    EXPECT_TRUE(config.installer_args.empty());
    EXPECT_EQ(config.installer_kind, InstallerKind::nsis);
    // None of the switches that relax the transport checks may be on in the compiled-in settings.
    EXPECT_FALSE(config.dangerous_insecure_transport_protocol || config.tls.accept_invalid_certs ||
                 config.tls.accept_invalid_hostnames);

    // The configured key is a readable minisign public key: a signature by any other
    // key gets as far as the key-id comparison.
    TempDir dir;
    MinisignKey other(dir.path());
    // The signed file and `data` hold the same two bytes, so the key is the only thing that does
    // not match.
    write_text(dir.path() / "file", "MZ");
    std::vector<std::uint8_t> data = {'M', 'Z'};
    EXPECT_TRUE(error_of([&] {
                    verify_signature(data, other.sign(dir.path() / "file"), config.pubkey);
                }).starts_with("the signature was made with another key"));
}

TEST(UpdaterSettings, WindowsSectionSetsTheInstallerModeAndArguments) {
    AppSettings settings;
    settings.version = "0.5.0";
    // The mode is given as text here, and updater_config turns it into the enum value.
    settings.updater.windows = WindowsUpdaterSettings{.install_mode = "quiet", .installer_args = {"/D=C:\\Talvo"}};
    UpdaterConfig config = updater_config(settings);
    EXPECT_EQ(config.install_mode, InstallMode::quiet);
    EXPECT_EQ(config.installer_args, std::vector<std::string>{"/D=C:\\Talvo"});
}

}  // namespace
}  // namespace talvo::update
