/*
 * Runs the update commands through the bridge router, as a page would, against a loopback HTTPS
 * server and signatures made by minisign. A test publishes an installer with its manifest, takes
 * the handle that check returns and passes it to the later commands; download answers with a
 * second handle, for the verified bytes, which install uses up. The server and the key pairs are
 * shared by the suite, while the router, session and settings are new for each test. Launch and
 * shutdown are only recorded in steps_, so a test can compare their order.
 */
#include "services/update/updater_service.hpp"

#include <gtest/gtest.h>

#include "tests/bridge/call_command.hpp"
#include "tests/update/test_support.hpp"

namespace talvo::updater {
namespace {

using namespace update::testing;
using bridge::testing::call;
namespace fs = std::filesystem;

// The update commands as a page reaches them: through the router, with a found update and
// downloaded bytes kept in the page's resource table.
class UpdaterService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The www folder must exist before the server starts on it. Each key pair gets its own
        // folder, so the files of one stay apart from those of the other.
        dir = std::make_unique<TempDir>();
        fs::create_directories(dir->path() / "www");
        server = std::make_unique<HttpsTestServer>(dir->path() / "www");
        fs::create_directories(dir->path() / "ours");
        fs::create_directories(dir->path() / "theirs");
        key = std::make_unique<MinisignKey>(dir->path() / "ours");
        other_key = std::make_unique<MinisignKey>(dir->path() / "theirs");
    }
    static void TearDownTestSuite() {
        // Reverse order of the set-up: the server is gone before the folder it serves is deleted.
        other_key.reset();
        key.reset();
        server.reset();
        dir.reset();
    }

    UpdaterService() {
        settings_.config.endpoints = {server->url("/latest.json")};
        settings_.config.pubkey = key->public_key();
        settings_.config.current_version = "0.5.0";
        settings_.config.installer_kind = update::InstallerKind::nsis;
        settings_.config.tls.ca_file = server->ca_file();
        // No installer runs here, so the recorded launch deletes the installer's folder itself.
        // This counts on the installer having a folder of its own, because the parent folder goes
        // with everything in it.
        settings_.launch = [this](const update::InstallerHandOff& hand_off) {
            steps_.push_back("launch " + hand_off.installer_file.filename().string());
            fs::remove_all(hand_off.installer_file.parent_path());
        };
        // Here end_process returns, so the install command still answers and the test can look at
        // its result.
        settings_.shutdown = {.clean_up = [this] { steps_.push_back("clean-up"); },
                              .end_process = [this](int status) { steps_.push_back("end " + std::to_string(status)); }};
        start_updater_service(router_, settings_);
    }

    // Publishes `installer` as version 0.6.0, signed by `signer`.
    static void publish(const std::string& installer, const MinisignKey& signer) {
        // The installer must be on disk before the manifest is built, because sign() reads the
        // file. A second call overwrites both files.
        write_text(www() / "setup.exe", installer);
        nlohmann::json manifest = {
            {"version", "0.6.0"},
            {"notes", "Faster sync"},
            {"pub_date", "2026-03-01T08:00:00Z"},
            {"platforms",
             {{"windows-x86_64",
               {{"url", server->url("/setup.exe")}, {"signature", signer.sign(www() / "setup.exe")}}}}}};
        write_text(www() / "latest.json", manifest.dump());
    }
    static fs::path www() { return server->root(); }

    bridge::Outcome invoke(const std::string& command, Json args = Json::object()) {
        return call(router_, session_, "plugin:updater|" + command, std::move(args));
    }
    std::uint32_t found_update_rid() {
        auto found = invoke("check");
        // EXPECT and not ASSERT, since ASSERT works only in functions that return void. After a
        // failed check, at("rid") throws and ends the test.
        EXPECT_TRUE(found.ok) << found.error;
        return found.value.at("rid").get<std::uint32_t>();
    }
    // Every item the channel carried, its end marker included.
    Json channel_items(std::uint32_t id) {
        // The callback fills a local variable, so the items must be waiting already: call this
        // after the command has completed.
        Json items;
        session_->channels()->fetch(id, [&](Json batch) { items = std::move(batch); });
        return items;
    }

    // Without these a proxy set on the machine would receive the loopback requests. As the first
    // members they are restored last, after the worker threads are gone.
    ScopedEnv https_proxy_{"HTTPS_PROXY", nullptr}, https_proxy_lower_{"https_proxy", nullptr};
    ScopedEnv all_proxy_{"ALL_PROXY", nullptr}, all_proxy_lower_{"all_proxy", nullptr};
    bridge::WorkerPool workers_{2};
    bridge::Router router_{grants::access_grants(), workers_};
    std::shared_ptr<bridge::Session> session_ = bridge::testing::main_session();
    UpdaterServiceSettings settings_;
    std::vector<std::string> steps_;

    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<HttpsTestServer> server;
    static inline std::unique_ptr<MinisignKey> key, other_key;
};

TEST_F(UpdaterService, CheckKeepsTheFoundUpdateForThePageAndAnswersNullWithoutOne) {
    publish("MZ setup", *key);
    auto found = invoke("check");
    ASSERT_TRUE(found.ok) << found.error;
    const auto rid = found.value.at("rid").get<std::uint32_t>();
    EXPECT_EQ(found.value.dump(), Json({{"rid", rid},
                                        {"currentVersion", "0.5.0"},
                                        {"version", "0.6.0"},
                                        {"date", "2026-03-01T08:00:00Z"},
                                        {"body", "Faster sync"},
                                        {"rawJson", Json::parse(read_text(www() / "latest.json"))}})
                                      .dump());
    EXPECT_EQ(session_->resources().size(), 1u);

    // The options are read; each found update gets its own handle.
    auto again =
        invoke("check", {{"allowDowngrades", false}, {"target", "windows-x86_64"}, {"headers", Json::array()}});
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_NE(again.value.at("rid"), rid);
    // Not newer: nothing is kept.
    settings_.config.current_version = "0.6.0";
    // The manifest still offers 0.6.0, now equal to the running version, so the answer is null.
    // The test relies on the service seeing changes made to settings_ after start_updater_service.
    EXPECT_EQ(invoke("check").value, nullptr);
    EXPECT_EQ(session_->resources().size(), 2u) << "only the two found updates are kept";

    // Arguments of the wrong kind are refused with the service's text.
    EXPECT_EQ(invoke("check", {{"timeout", "soon"}}).error,
              "invalid value for `timeout`: expected a whole number of milliseconds");
}

TEST_F(UpdaterService, DownloadSendsItsEventsInOrderThenInstallTakesTheBytesAndEndsTheProgram) {
    publish("MZ setup program", *key);
    const auto update_rid = found_update_rid();
    auto downloaded = invoke("download", {{"onEvent", "__CHANNEL__:7"}, {"rid", update_rid}});
    ASSERT_TRUE(downloaded.ok) << downloaded.error;
    // "MZ setup program" is 16 bytes and arrives in one piece, so Started and the single Progress
    // both carry 16. The end marker takes the next index after the events, 3.
    EXPECT_EQ(channel_items(7), Json::parse(R"([{"index":0,"message":{"event":"Started","data":{"contentLength":16}}},
                              {"index":1,"message":{"event":"Progress","data":{"chunkLength":16}}},
                              {"index":2,"message":{"event":"Finished"}},
                              {"index":3,"end":true}])"));
    EXPECT_TRUE(steps_.empty()) << "a download installs nothing";

    const auto bytes_rid = downloaded.value.get<std::uint32_t>();
    auto installed = invoke("install", {{"updateRid", update_rid}, {"bytesRid", bytes_rid}});
    ASSERT_TRUE(installed.ok) << installed.error;
    // The installer is handed over before the clean-up, and the process ends last. The file name
    // is built from the version, not from the setup.exe in the URL.
    EXPECT_EQ(steps_, (std::vector<std::string>{"launch talvo-lumenfold-0.6.0-setup.exe", "clean-up", "end 0"}));
    // The bytes went to the installation; the found update stays until the page closes it.
    EXPECT_EQ(invoke("install", {{"updateRid", update_rid}, {"bytesRid", bytes_rid}}).error,
              "resource id " + std::to_string(bytes_rid) + " is invalid");
    EXPECT_EQ(session_->resources().size(), 1u);
}

TEST_F(UpdaterService, BytesSignedByAnotherKeyAreRefusedAndNothingIsStarted) {
    publish("MZ forged setup", *other_key);
    // The check succeeds although the signature is from the wrong key: signatures are looked at
    // only when the bytes are downloaded.
    const auto update_rid = found_update_rid();
    for (const char* command : {"download", "download_and_install"}) {
        auto refused = invoke(command, {{"onEvent", "__CHANNEL__:3"}, {"rid", update_rid}});
        EXPECT_FALSE(refused.ok) << command;
        // The key id differs with each generated key pair, so only the fixed start of the text is
        // compared.
        EXPECT_TRUE(refused.error.starts_with("the signature was made with another key: key id ")) << refused.error;
    }
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(session_->resources().size(), 1u) << "no bytes were kept";
}

TEST_F(UpdaterService, AnInstallerThatCannotBeHandedOffLeavesTheProgramRunning) {
    publish("not an installer", *key);
    // The bytes carry a valid signature, so the refusal comes from the format check that follows
    // it.
    auto failed = invoke("download_and_install", {{"onEvent", "__CHANNEL__:5"}, {"rid", found_update_rid()}});
    EXPECT_EQ(failed.error, "invalid updater binary format");
    EXPECT_TRUE(steps_.empty()) << "no clean-up and no exit";
    // Each of these two calls has just one bad argument, an unknown handle and then a missing
    // channel, so the error has one possible cause.
    EXPECT_EQ(invoke("download", {{"rid", 999}, {"onEvent", "__CHANNEL__:6"}}).error, "resource id 999 is invalid");
    EXPECT_EQ(invoke("download", {{"rid", found_update_rid()}}).error, "argument `onEvent` is not a channel");
}

}  // namespace
}  // namespace talvo::updater
