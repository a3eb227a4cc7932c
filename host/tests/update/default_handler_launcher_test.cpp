/*
 * Checks the hand-off of an installer file to the desktop's default application, with a shell
 * script in that application's place. The test builds private data and configuration folders,
 * points the environment at them, calls open_installer_with_default_handler and then polls for the
 * copy the script leaves behind. The folders, script and variables must be in place before the
 * call.
 */
#include "services/update/default_handler_launcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The desktop's default handler is looked up through the XDG folders: a private
// configuration makes a recording script the handler of installer files, so the
// test sees what the hand-off would open without starting a real installer.
TEST(DefaultHandlerLauncher, OpensTheInstallerWithTheDefaultHandler) {
    TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path config = dir.path() / "config";
    fs::create_directories(data / "applications");
    fs::create_directories(config);
    fs::path opened = dir.path() / "opened";
    fs::path handler = dir.path() / "handler.sh";
    // The script copies its argument under a .part name and then renames it, so `opened` appears
    // only when complete. The wait below looks for mere existence and could otherwise read half a
    // file.
    write_text(handler, "#!/bin/sh\ncp \"$1\" \"" + opened.string() + ".part\" && mv \"" + opened.string() +
                            ".part\" \"" + opened.string() + "\"\n");
    fs::permissions(handler, fs::perms::owner_all);
    // The type reported for an .exe differs between MIME databases, so the handler claims several.
    const std::string types =
        "application/x-ms-dos-executable;application/x-msdownload;application/x-msi;application/x-ole-storage;"
        "application/vnd.microsoft.portable-executable;application/octet-stream;text/plain;";
    write_text(
        data / "applications" / "talvo-test-handler.desktop",
        "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + handler.string() + " %f\nMimeType=" + types + "\n");
    std::string defaults = "[Default Applications]\n";
    // Each type ends in a semicolon, so the last one is handled as well; every pass adds a line
    // such as text/plain=talvo-test-handler.desktop.
    for (std::size_t start = 0, end; (end = types.find(';', start)) != std::string::npos; start = end + 1)
        defaults += types.substr(start, end - start) + "=talvo-test-handler.desktop\n";
    write_text(config / "mimeapps.list", defaults);
    ScopedEnv data_home("XDG_DATA_HOME", data.c_str());
    ScopedEnv config_home("XDG_CONFIG_HOME", config.c_str());
    // /usr/share stays on the search path so that the system's MIME database can still be found.
    ScopedEnv data_dirs("XDG_DATA_DIRS", (data.string() + ":/usr/share").c_str());

    fs::path installer = dir.path() / "talvo-lumenfold-0.6.0-setup.exe";
    write_text(installer, "MZ installer");
    open_installer_with_default_handler({.installer_file = installer,
                                         .type = InstallerType::setup_program,
                                         .command = {.program = installer.string(), .arguments = {"/P", "/UPDATE"}}});

    // The handler is a separate process and may finish after the call has returned: wait up to 100
    // times 100 ms, that is 10 seconds.
    for (int i = 0; i < 100 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(opened));
    EXPECT_EQ(read_text(opened), "MZ installer");
}

}  // namespace
}  // namespace talvo::update
