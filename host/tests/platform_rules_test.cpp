// Decisions of the platform layer that do not need a display.
#include <gtest/gtest.h>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app_folders.hpp"
#include "missing_runtime.hpp"
#include "runtime_folder.hpp"

namespace talvo {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeFolder, OnlyAFixedRuntimeWithAKnownResourceFolderGivesOne) {
    using Kind = WebViewInstallMode::Kind;
    const fs::path resources = "/opt/talvo";
    EXPECT_EQ(runtime_folder({Kind::FixedRuntime, true, "runtime"}, resources), fs::path("/opt/talvo/runtime"));
    // Without a resource folder there is nothing to resolve the relative "runtime" against, so the
    // result is empty.
    EXPECT_FALSE(runtime_folder({Kind::FixedRuntime, true, "runtime"}, std::nullopt));
    // The path stays filled in for these kinds, which shows that the kind alone rules it out.
    for (const Kind kind : {Kind::DownloadBootstrapper, Kind::EmbedBootstrapper, Kind::OfflineInstaller, Kind::Skip})
        EXPECT_FALSE(runtime_folder({kind, true, "runtime"}, resources));
}

TEST(RuntimeFolder, TheUsersOwnValueIsLeftAlone) {
    setenv(kRuntimeFolderVariable, "/users/choice", 1);
    apply_runtime_folder({WebViewInstallMode::Kind::DownloadBootstrapper, true, ""});
    EXPECT_STREQ(getenv(kRuntimeFolderVariable), "/users/choice");
    unsetenv(kRuntimeFolderVariable);
}

TEST(MissingRuntime, DialogTextAndLink) {
    const auto dialog =
        missing_runtime_dialog("WebView2 Runtime", "https://developer.microsoft.com/microsoft-edge/webview2/");
    EXPECT_EQ(dialog.title, "Error");
    EXPECT_TRUE(dialog.text.starts_with("Could not find the WebView2 Runtime.\n\n"));
    // The link text has to occur word for word inside the dialog text.
    EXPECT_NE(dialog.text.find(dialog.link_text), std::string::npos);
    EXPECT_TRUE(dialog.text.ends_with(
        "\n\nYou may have it installed on another user account, but it is not available for this one."));
}

TEST(MissingRuntime, NamesTheFirstMissingHelper) {
    const fs::path folder = fs::path(testing::TempDir()) / "missing-runtime-helpers";
    // The folder name is fixed, so helper files left by an earlier run would make the first check
    // fail.
    fs::remove_all(folder);
    fs::create_directories(folder);
    EXPECT_EQ(missing_runtime_part(folder), "WebKitWebProcess");
    // An empty file is enough to count as present. The temporary stream closes at the end of the
    // statement, so the file exists before the next check.
    std::ofstream(folder / "WebKitWebProcess") << "";
    EXPECT_EQ(missing_runtime_part(folder), "WebKitNetworkProcess");
    std::ofstream(folder / "WebKitNetworkProcess") << "";
    EXPECT_FALSE(missing_runtime_part(folder));
}

// Restores an environment variable when the test ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        // The value is copied because a later setenv or unsetenv may invalidate the pointer from
        // getenv.
        if (const char* value = getenv(name)) value_ = value;
    }
    // A variable that was unset at the start is removed again, not set to an empty string.
    ~SavedVariable() { value_ ? setenv(name_, value_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> value_;
};

TEST(AppFolders, FollowTheXdgVariablesElseHome) {
    // Saving comes before the first setenv, and the destructors restore the values even if an
    // assertion ends the test early.
    const SavedVariable saved[] = {SavedVariable("HOME"), SavedVariable("XDG_DATA_HOME"),
                                   SavedVariable("XDG_CONFIG_HOME"), SavedVariable("XDG_CACHE_HOME")};
    setenv("HOME", "/home/ada", 1);
    setenv("XDG_DATA_HOME", "/tmp/data", 1);
    // A relative value is treated as if it were unset, so the config folder falls back to
    // /home/ada/.config.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    unsetenv("XDG_CACHE_HOME");
    const AppFolders folders = app_folders("org.talvo.lumenfold");
    EXPECT_EQ(folders.data, fs::path("/tmp/data/org.talvo.lumenfold"));
    EXPECT_EQ(folders.config, fs::path("/home/ada/.config/org.talvo.lumenfold"));
    EXPECT_EQ(folders.cache, fs::path("/home/ada/.cache/org.talvo.lumenfold"));
    unsetenv("HOME");
    // XDG_DATA_HOME is still set here, but the config and cache folders need HOME, so the whole
    // call throws.
    EXPECT_THROW(app_folders("org.talvo.lumenfold"), std::runtime_error);
}

}  // namespace
}  // namespace talvo
