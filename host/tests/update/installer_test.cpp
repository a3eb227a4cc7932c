/*
 * Exercises the two halves of preparing an installer: recognising what the bytes of an update are,
 * directly or inside a zip, and building the command that starts it. The detection tests pass byte
 * vectors, some of them archives made by a zip program, and compare the type, the extracted bytes
 * or the error text. The command tests compare whole argument lists and the Windows quoting of
 * single arguments. No installer is started.
 */
#include "services/update/installer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "services/update/update_error.hpp"
#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using testing::make_zip;
using testing::TempDir;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// The count must match the literal: 8 header bytes plus the 9 characters of " msi body" make 17. A
// larger count would take in the terminating NUL and what lies beyond.
const std::string kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 msi body", 17);

TEST(InstallerDetection, RecognisesSetupProgramsMsiPackagesAndZips) {
    Installer exe = detect_installer(bytes_of("MZ setup body"));
    EXPECT_EQ(exe.type, InstallerType::setup_program);
    EXPECT_EQ(exe.bytes, bytes_of("MZ setup body"));
    EXPECT_EQ(detect_installer(bytes_of(kCompoundFile)).type, InstallerType::msi_package);

    TempDir dir;
    // The first installer entry in the archive is used, whatever follows it.
    Installer zipped_msi = detect_installer(
        make_zip(dir.path(), {{"README.txt", "read me"}, {"bin/Talvo.MSI", kCompoundFile}, {"setup.exe", "MZ x"}}));
    // The README is passed over and the entry is matched in spite of its subfolder and upper-case
    // extension, so setup.exe, which comes later, is not used.
    EXPECT_EQ(zipped_msi.type, InstallerType::msi_package);
    EXPECT_EQ(zipped_msi.bytes, bytes_of(kCompoundFile));

    std::string large_setup = "MZ" + std::string(100000, 'a');  // compressible: stored deflated
    // make_zip removes the earlier archive and returns the bytes of the new one, so one folder
    // serves several archives.
    Installer zipped_exe = detect_installer(make_zip(dir.path(), {{"talvo-setup.exe", large_setup}}));
    EXPECT_EQ(zipped_exe.type, InstallerType::setup_program);
    EXPECT_EQ(zipped_exe.bytes, bytes_of(large_setup));
}

TEST(InstallerDetection, RefusesEverythingElse) {
    TempDir dir;
    // Input too short to tell, foreign content and a zip without an installer all give the same
    // error. The 7-byte row is one byte short of the 8 header bytes.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        bytes_of("M"),
        bytes_of("#!/bin/sh\necho installer"),
        bytes_of(std::string(kCompoundFile).substr(0, 7)),
        make_zip(dir.path(), {{"notes.txt", "no installer here"}}),
    };
    for (const auto& bytes : refused)
        EXPECT_EQ(testing::error_of([&] { detect_installer(bytes); }), "invalid updater binary format") << bytes.size();
    auto damaged = make_zip(dir.path(), {{"setup.exe", "MZ" + std::string(5000, 'b')}});
    // A zip keeps its central directory at the end, so cutting the file in half loses it. Only the
    // error's type is checked here, not its text.
    damaged.resize(damaged.size() / 2);
    EXPECT_THROW(detect_installer(damaged), UpdateError);

    // A deflated entry whose recorded size no deflate stream of its length can reach.
    auto inflated = make_zip(dir.path(), {{"setup.exe", "MZ" + std::string(5000, 'b')}});
    const std::uint8_t central[] = {'P', 'K', 1, 2};
    auto header = std::search(inflated.begin(), inflated.end(), std::begin(central), std::end(central));
    // Stops the test if no entry was found; the writes below would otherwise land past the end of
    // the vector.
    ASSERT_NE(header, inflated.end());
    // The uncompressed size is a little-endian 32-bit field at offset 24 of a central directory
    // entry. The bytes FF FF FF F0 make it 0xF0FFFFFF, about 4 billion, for a few dozen bytes of
    // deflate data. With FF in all four places it would be the Zip64 marker instead of a size.
    for (int i = 0; i < 4; ++i) header[24 + i] = i == 3 ? 0xF0 : 0xFF;
    EXPECT_EQ(testing::error_of([&] { detect_installer(inflated); }),
              "invalid zip archive: entry size impossible for its compressed data");
}

// One row of the table: the exact argument list, order included, expected for a type, a mode and a
// restart choice.
struct CommandCase {
    InstallerType type;
    InstallMode mode;
    bool restart;
    std::vector<std::string> expected;
};

TEST(InstallerCommand, ArgumentsForEveryModeWithAndWithoutRestart) {
    using enum InstallMode;
    const auto exe = InstallerType::setup_program;
    const auto msi = InstallerType::msi_package;
    // The space in the path matters: the msi rows expect the path in quotes as an argument, while
    // a setup program's path is compared unquoted as the program.
    const std::string installer = R"(C:\Users\Ann Lee\Temp\t\talvo.exe)";
    const std::string quoted = "\"" + installer + "\"";
    // On restart a setup program gets the current arguments one by one after /ARGS, each quoted if
    // needed, with --extra last. An msi gets them packed into one property after --extra, where
    // inner quotes are doubled: "C:\My Files\a b.txt" turns into ""C:\My Files\a b.txt"". In the
    // setup rows /R goes with passive and quiet but not with the basic UI.
    const std::vector<CommandCase> cases = {
        {exe, passive, false, {"/P", "/UPDATE", "--extra"}},
        {exe, quiet, false, {"/S", "/UPDATE", "--extra"}},
        {exe, basic_ui, false, {"/UPDATE", "--extra"}},
        {exe, passive, true, {"/P", "/UPDATE", "/R", "/ARGS", "--open", "\"C:\\My Files\\a b.txt\"", "--extra"}},
        {exe, quiet, true, {"/S", "/UPDATE", "/R", "/ARGS", "--open", "\"C:\\My Files\\a b.txt\"", "--extra"}},
        {exe, basic_ui, true, {"/UPDATE", "/ARGS", "--open", "\"C:\\My Files\\a b.txt\"", "--extra"}},
        {msi, passive, false, {"/i", quoted, "/passive", "/promptrestart", "--extra"}},
        {msi, quiet, false, {"/i", quoted, "/quiet", "/promptrestart", "--extra"}},
        {msi, basic_ui, false, {"/i", quoted, "/qb+", "/promptrestart", "--extra"}},
        {msi,
         passive,
         true,
         {"/i", quoted, "/passive", "/promptrestart", "--extra", "AUTOLAUNCHAPP=True",
          R"(LAUNCHAPPARGS="--open ""C:\My Files\a b.txt""")"}},
        {msi,
         basic_ui,
         true,
         {"/i", quoted, "/qb+", "/promptrestart", "--extra", "AUTOLAUNCHAPP=True",
          R"(LAUNCHAPPARGS="--open ""C:\My Files\a b.txt""")"}},
    };
    for (const auto& c : cases) {
        InstallerCommand command = build_installer_command({.type = c.type,
                                                            .installer_path = installer,
                                                            .mode = c.mode,
                                                            .installer_args = {"--extra"},
                                                            .restart_after_install = c.restart,
                                                            .current_arguments = {"--open", R"(C:\My Files\a b.txt)"},
                                                            .windows_folder = R"(C:\Windows)"});
        // A setup program is started directly, while an msi is handed to msiexec under the given
        // Windows folder.
        EXPECT_EQ(command.program, c.type == exe ? installer : R"(C:\Windows\System32\msiexec.exe)");
        EXPECT_EQ(command.arguments, c.expected)
            << static_cast<int>(c.type) << "/" << static_cast<int>(c.mode) << "/" << c.restart;
    }
    // With no Windows folder given, the program name carries no path.
    EXPECT_EQ(build_installer_command({.type = msi, .installer_path = "a.msi"}).program, "msiexec.exe");
}

TEST(InstallerCommand, QuotesArgumentsForTheWindowsCommandLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\dir\)", R"(C:\dir\)"},
        {R"(C:\my dir\)", R"("C:\my dir\\")"},
        {R"(a\"b)", R"("a\\\"b")"},
    };
    for (const auto& [raw, quoted] : cases) EXPECT_EQ(quote_windows_argument(raw), quoted) << raw;
}

TEST(InstallerCommand, InstallModeNames) {
    EXPECT_EQ(parse_install_mode("basicUi"), InstallMode::basic_ui);
    EXPECT_EQ(parse_install_mode("quiet"), InstallMode::quiet);
    EXPECT_EQ(parse_install_mode("passive"), InstallMode::passive);
    // An unknown name is an error and does not fall back to a default mode.
    EXPECT_THROW(parse_install_mode("silent"), UpdateError);
}

}  // namespace
}  // namespace talvo::update
