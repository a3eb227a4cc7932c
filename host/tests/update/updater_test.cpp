/*
 * Exercises the updater end to end: checking endpoints for a newer version, downloading with
 * signature checks, handing over the installer and choosing a proxy. Tests write manifests and
 * installers into the folder of a loopback HTTPS server and put the resulting URLs into a config
 * or a manifest. check() turns these into a found update, which download() or
 * download_and_install() then takes. Server, key pair and folder are shared by a suite, and so are
 * the served files, while the server's request log is emptied before each test.
 */
#include "services/update/updater.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>
#include <stdexcept>

#include <cstdlib>

#include "services/update/update_error.hpp"
#include "tests/update/test_support.hpp"

namespace talvo::update {
namespace {

using namespace testing;
namespace fs = std::filesystem;
using nlohmann::json;

// A loopback port nothing listens on.
int unused_port() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks bind for any free port; getsockname then reads back the one
    // chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The && chain stops at the first step that fails, so getsockname runs only on a bound socket.
    bool found = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    // Closed before the throw, so the descriptor is released on both paths. As the socket never
    // listened, a connection to the port is refused.
    if (fd >= 0) close(fd);
    if (!found) throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

class Updater : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        fs::create_directories(dir->path() / "www");
        server = std::make_unique<HttpsTestServer>(dir->path() / "www");
        // The key files lie beside www, not in it, so the server's root does not contain them.
        key = std::make_unique<MinisignKey>(dir->path());
    }
    static void TearDownTestSuite() {
        key.reset();
        server.reset();
        dir.reset();
    }
    // Tests count requests and index into the log, so it has to start empty each time.
    void SetUp() override { server->clear_requests(); }

    // The tests reach the loopback server directly, whatever proxy the machine sets.
    ScopedEnv all_proxy_{"ALL_PROXY", nullptr}, all_proxy_lower_{"all_proxy", nullptr};
    ScopedEnv https_proxy_{"HTTPS_PROXY", nullptr}, https_proxy_lower_{"https_proxy", nullptr};

    static fs::path www() { return server->root(); }

    // The common starting point: version 0.5.0 is running, and nsis makes "windows-x86_64-nsis"
    // the first manifest key tried. Without ca_file the server's certificate would not be
    // accepted. Pass no endpoints when only a download follows.
    static UpdaterConfig config(std::vector<std::string> endpoints) {
        UpdaterConfig c;
        c.endpoints = std::move(endpoints);
        c.pubkey = key->public_key();
        c.current_version = "0.5.0";
        c.installer_kind = InstallerKind::nsis;
        c.tls.ca_file = server->ca_file();
        return c;
    }

    // Serves a manifest at /<name> and returns its URL.
    static std::string serve_manifest(const std::string& name, const json& manifest) {
        // A later call with the same name replaces the manifest, so each check must come after its
        // own call.
        write_text(www() / name, manifest.dump());
        return server->url("/" + name);
    }

    // A signed setup program at /<name>; returns the manifest's platform entry for it.
    static json serve_installer(const std::string& name, const std::string& content, const MinisignKey& signer,
                                const std::string& path_prefix = "") {
        // Written first, because sign() reads the file. The prefix only changes the URL:
        // "/redirect/2" with "setup.exe" gives /redirect/2/setup.exe, while the file itself stays
        // at /setup.exe.
        write_text(www() / name, content);
        return {{"url", server->url(path_prefix + "/" + name)}, {"signature", signer.sign(www() / name)}};
    }

    static json manifest(const std::string& version, const json& entry) {
        return {{"version", version},
                {"notes", "Release notes"},
                {"pub_date", "2026-03-01T08:00:00Z"},
                {"platforms", {{"windows-x86_64", entry}}}};
    }

    static std::string check_error(const UpdaterConfig& c, const CheckOptions& options = {}) {
        // Gives "no error" for each check that does not throw an UpdateError, also when it found
        // no update.
        return error_of([&] { check(c, options); });
    }

    static inline std::unique_ptr<TempDir> dir;
    static inline std::unique_ptr<HttpsTestServer> server;
    static inline std::unique_ptr<MinisignKey> key;
};

TEST_F(Updater, VersionRuleAgainstTheRunningVersion) {
    // No installer is served at this URL and the signature is not one from the key. A check must
    // still succeed, as it neither fetches the installer nor verifies the signature.
    const json entry = {{"url", server->url("/none.exe")}, {"signature", "c2ln"}};
    struct Case {
        const char* version;
        bool allow_downgrades;
        bool update;
    };
    // Against 0.5.0, a beta of 0.6.0 counts as newer, and 0.4.0 is offered only when downgrades
    // are allowed.
    for (const Case c : {Case{"0.5.0", false, false}, Case{"0.4.0", false, false}, Case{"0.5.1", false, true},
                         Case{"0.6.0", false, true}, Case{"0.6.0-beta", false, true}, Case{"0.4.0", true, true}}) {
        std::string url = serve_manifest(std::string("v") + c.version + ".json", manifest(c.version, entry));
        auto info = check(config({url}), {.allow_downgrades = c.allow_downgrades});
        ASSERT_EQ(info.has_value(), c.update) << c.version;
        if (!info) continue;
        // Found through the fallback key: the manifest lists only "windows-x86_64".
        EXPECT_EQ(info->download_url, server->url("/none.exe"));
        // Compares the exact text, so the order of the keys is part of what the page is promised.
        // The 7 is simply the handle passed in.
        EXPECT_EQ(to_json(*info, 7).dump(), R"({"rid":7,"currentVersion":"0.5.0","version":")" +
                                                std::string(c.version) +
                                                R"(","date":"2026-03-01T08:00:00Z","body":"Release notes","rawJson":)" +
                                                manifest(c.version, entry).dump() + "}");
    }
}

TEST_F(Updater, NoContentEndsTheCheckBeforeLaterEndpoints) {
    std::string newer = serve_manifest("newer.json", manifest("0.6.0", {{"url", "u"}, {"signature", "s"}}));
    EXPECT_FALSE(check(config({server->url("/status/204"), newer}), {}));
    // One request shows that the second endpoint was not asked, although it offers 0.6.0. A 204
    // means "no update" and is not a failure to skip.
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(Updater, EndpointLoopSkipsFailuresAndReportsTheLastError) {
    std::string good = serve_manifest("good.json", manifest("0.6.0", {{"url", "u"}, {"signature", "s"}}));
    // Cut off after the key, so the answer arrives with a good status but fails to parse.
    write_text(www() / "broken.json", "{\"version\": ");
    std::string broken = server->url("/broken.json");
    std::string refused = "https://127.0.0.1:" + std::to_string(unused_port()) + "/latest.json";

    // Three different failures come first, a 404, broken JSON and a refused connection, and the
    // fourth endpoint still supplies the update.
    auto found = check(config({server->url("/status/404"), broken, refused, good}), {});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->version, "0.6.0");

    // A bad status records no error of its own, so with no other failure the general text is
    // reported.
    EXPECT_EQ(check_error(config({server->url("/status/500")})),
              "Could not fetch a valid release JSON from the remote");
    // A status outside 2xx leaves the last error as it was.
    EXPECT_NE(check_error(config({broken, server->url("/status/404")})).find("parse error"), std::string::npos);
    // Leaves out the first letter so that both "Connect" and "connect" in the error text match.
    EXPECT_NE(check_error(config({refused})).find("onnect"), std::string::npos);
}

TEST_F(Updater, RefusesMissingAndInsecureEndpoints) {
    EXPECT_EQ(check_error(config({})), "Updater does not have any endpoints set.");
    std::string secure = serve_manifest("secure.json", manifest("0.6.0", {{"url", "u"}, {"signature", "s"}}));
    // The valid endpoint comes first on purpose: the empty request log below shows that the whole
    // list is examined before anything is sent.
    EXPECT_EQ(check_error(config({secure, "http://127.0.0.1:1/latest.json"})),
              "The configured updater endpoint must use a secure protocol like `https`.");
    EXPECT_TRUE(server->requests().empty());
    // substr(5) drops "https" and keeps the rest from "://" on.
    EXPECT_TRUE(check(config({"HTTPS" + secure.substr(5)}), {}));  // schemes are case-insensitive
}

TEST_F(Updater, CallTimeoutEndsASlowRequest) {
    serve_manifest("slow.json", manifest("0.6.0", {{"url", "u"}, {"signature", "s"}}));
    // The 300 ms limit has to end the request while the server is still holding its answer back.
    // With no further endpoint, the timeout is the error reported.
    std::string error =
        check_error(config({server->url("/delay/10000/slow.json")}), {.timeout = std::chrono::milliseconds(300)});
    EXPECT_NE(error.find("Timeout"), std::string::npos) << error;
}

TEST_F(Updater, SendsHeadersAndFillsPlaceholders) {
    serve_manifest("latest.json", manifest("0.6.0", {{"url", "u"}, {"signature", "s"}}));
    // Two placeholder styles are mixed: plain braces, and braces percent-encoded as %7B%7B and
    // %7D%7D. Both must be filled in.
    std::string templated = server->url("/{{target}}/{{arch}}/%7B%7Bcurrent_version%7D%7D/{{bundle_type}}/x.json");
    // No file exists at the filled-in path, so this check goes on to the second endpoint and makes
    // two requests. The next check makes one, which gives the three counted below.
    check(config({templated, server->url("/latest.json")}), {.headers = {{"X-Channel", "beta"}}});
    check(config({server->url("/latest.json")}), {.headers = {{"accept", "text/plain"}}});

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0]["url"], "/windows/x86_64/0.5.0/nsis/x.json");
    // Both requests of the first check carry the default headers and the caller's own one.
    for (int i : {0, 1}) {
        EXPECT_EQ(requests[i]["headers"]["accept"], "application/json");
        EXPECT_EQ(requests[i]["headers"]["user-agent"], "talvo-lumenfold-updater/0.5.0");
        EXPECT_EQ(requests[i]["headers"]["x-channel"], "beta");
    }
    // The caller's "accept" replaces the default value, even though its name is written in lower
    // case.
    EXPECT_EQ(requests[2]["headers"]["accept"], "text/plain");

    // A line break inside a value would end the header and begin another one, so the value is
    // refused.
    EXPECT_EQ(check_error(config({server->url("/latest.json")}), {.headers = {{"X-Bad", "a\r\nHost: evil"}}}),
              "invalid HTTP header value for `X-Bad`");
}

TEST_F(Updater, TargetKeysAndTheirErrors) {
    std::string url = serve_manifest(
        "darwin.json", {{"version", "0.6.0"}, {"platforms", {{"darwin-aarch64", {{"url", "u"}, {"signature", "s"}}}}}});
    // With no target named, the key with the installer kind is tried first and then the plain one.
    // The error lists both in that order.
    EXPECT_EQ(check_error(config({url})),
              "None of the fallback platforms `[\"windows-x86_64-nsis\", \"windows-x86_64\"]` were found in the "
              "response `platforms` object");
    // A named target is looked up as it stands, with no fallback keys.
    EXPECT_EQ(check_error(config({url}), {.target = "linux-x86_64"}),
              "the platform `linux-x86_64` was not found in the response `platforms` object");
    EXPECT_TRUE(check(config({url}), {.target = "darwin-aarch64"}));
}

TEST_F(Updater, ManifestWithoutUrlFailsEvenWhenNotNewer) {
    // Version 0.4.0 is older than the running 0.5.0, so a version comparison made first would end
    // quietly with no update. The error shows that the manifest's fields are checked before that.
    std::string url = serve_manifest("no-url.json", {{"version", "0.4.0"}, {"signature", "s"}});
    EXPECT_EQ(check_error(config({url})), "the `url` field was not set on the updater response");
}

TEST_F(Updater, DownloadSendsOrderedEventsAndReturnsVerifiedBytes) {
    // 200002 bytes, large enough that the body may arrive in several pieces.
    const std::string content = "MZ" + std::string(200000, 'z');
    // The first route answers after two redirects and with a known length; the second sends a
    // chunked body, which has no Content-Length.
    for (const char* prefix : {"/redirect/2", "/chunked"}) {
        json entry = serve_installer("setup.exe", content, *key, prefix);
        auto info =
            check(config({serve_manifest("dl.json", manifest("0.6.0", entry))}), {.headers = {{"X-Channel", "beta"}}});
        ASSERT_TRUE(info);
        std::vector<DownloadEvent> events;
        // The download URL comes from the found update, so the config needs no endpoints here.
        auto bytes = download(config({}), *info, {}, [&](const DownloadEvent& e) { events.push_back(e); });
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(content.begin(), content.end()));

        ASSERT_GE(events.size(), 3u);
        ASSERT_TRUE(std::holds_alternative<DownloadStarted>(events.front()));
        auto length = std::get<DownloadStarted>(events.front()).content_length;
        if (std::string(prefix) == "/chunked") EXPECT_FALSE(length);
        else EXPECT_EQ(length, content.size());
        std::uint64_t received = 0;
        // Skips the first and the last event, which are Started and Finished. With three events
        // only index 1 is visited.
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            ASSERT_TRUE(std::holds_alternative<DownloadProgress>(events[i]));
            received += std::get<DownloadProgress>(events[i]).chunk_length;
        }
        EXPECT_EQ(received, content.size());
        EXPECT_TRUE(std::holds_alternative<DownloadFinished>(events.back()));

        // The last request is the one that delivered the bytes, after any redirects. X-Channel was
        // given only to check(), so the found update must carry it on to the download.
        json last_request = server->requests().back();
        EXPECT_EQ(last_request["headers"]["accept"], "application/octet-stream");
        EXPECT_EQ(last_request["headers"]["x-channel"], "beta");
    }

    // An empty body sends only Finished (and then fails as no installer).
    json empty = serve_installer("empty.exe", "", *key);
    auto info = check(config({serve_manifest("empty.json", manifest("0.6.0", empty))}), {});
    std::vector<DownloadEvent> events;
    // The signature of an empty file is valid too, so download() returns an empty result and does
    // not throw.
    EXPECT_TRUE(download(config({}), *info, {}, [&](const DownloadEvent& e) { events.push_back(e); }).empty());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<DownloadFinished>(events.front()));

    // An unknown length is sent as null; the key is not left out.
    EXPECT_EQ(to_json(DownloadEvent{DownloadStarted{std::nullopt}}).dump(),
              R"({"event":"Started","data":{"contentLength":null}})");
    EXPECT_EQ(to_json(DownloadEvent{DownloadStarted{42}}).dump(), R"({"event":"Started","data":{"contentLength":42}})");
    EXPECT_EQ(to_json(DownloadEvent{DownloadProgress{7}}).dump(), R"({"event":"Progress","data":{"chunkLength":7}})");
    EXPECT_EQ(to_json(DownloadEvent{DownloadFinished{}}).dump(), R"({"event":"Finished"})");
}

TEST_F(Updater, RedirectsAreFollowedAtMostTenTimes) {
    // Ten redirects are the most that may succeed; the eleventh, tried below, must fail. Only the
    // URL is changed between the tries, so file and signature stay valid and cannot be the cause.
    json entry = serve_installer("hop.exe", "MZ hop", *key, "/redirect/10");
    auto info = check(config({serve_manifest("hop.json", manifest("0.6.0", entry))}), {});
    ASSERT_TRUE(info);
    EXPECT_NO_THROW(download(config({}), *info, {}, [](const DownloadEvent&) {}));
    info->download_url = server->url("/redirect/11/hop.exe");
    EXPECT_THROW(download(config({}), *info, {}, [](const DownloadEvent&) {}), UpdateError);
    // An https download once followed a redirect to plain http.
    info->download_url = server->url("/to-http/hop.exe");
    EXPECT_THROW(download(config({}), *info, {}, [](const DownloadEvent&) {}), UpdateError);
    // Manifest requests refuse a redirect to plain http as well. The text is libcurl's own, so it
    // depends on the library's wording.
    EXPECT_EQ(check_error(config({server->url("/to-http/hop.json")})),
              "Unsupported protocol: Protocol \"http\" not supported or disabled in libcurl");
}

// What the page's download-and-install would start, with the launcher recorded
// instead of run, and temporary files kept in a folder of the test's own.
struct InstallRun {
    // Stays empty when the launcher was not reached or when it threw.
    std::optional<InstallerHandOff> launched;
    // Holds "no error" after a run that went through.
    std::string error;
};

// GoogleTest treats this as a suite of its own, so the inherited set-up runs again and makes a new
// server and key after those of Updater are gone.
class UpdaterInstall : public Updater {
protected:
    InstallRun download_and_install_from(const json& entry, const InstallOptions& options = {},
                                         const char* launch_failure = nullptr) {
        TempDir temp;
        // Sends the updater's temporary files to this folder. Being declared after temp, it
        // restores the variable before the folder is deleted.
        ScopedEnv tmpdir("TMPDIR", temp.path().c_str());
        InstallRun run;
        auto info = check(config({serve_manifest("install.json", manifest("0.6.0", entry))}), {});
        run.error = error_of([&] {
            download_and_install(
                config({}), *info, {}, options, [](const DownloadEvent&) {},
                [&](const InstallerHandOff& h) {
                    // The file is read inside the launcher because its folder is gone once the
                    // helper returns. written_ is not reset, so after a run that never got here it
                    // still holds the earlier content.
                    written_ = read_text(h.installer_file);
                    if (launch_failure) throw UpdateError(launch_failure);
                    run.launched = h;
                });
        });
        // Has to be read before temp goes out of scope and takes the folder with it.
        temp_was_empty_ = fs::is_empty(temp.path());
        return run;
    }
    std::string written_;
    bool temp_was_empty_ = false;
};

TEST_F(UpdaterInstall, PassiveSetupProgramGetsItsArguments) {
    json entry = serve_installer("passive.exe", "MZ passive installer", *key);
    InstallRun run = download_and_install_from(entry, {.current_arguments = {"--profile", "school a"}});
    ASSERT_TRUE(run.launched) << run.error;
    EXPECT_EQ(written_, "MZ passive installer");
    EXPECT_EQ(run.launched->type, InstallerType::setup_program);
    EXPECT_EQ(run.launched->command.program, run.launched->installer_file.string());
    // The running program's arguments follow /ARGS, so that the restarted program gets them again.
    // Only the one with a space is put in quotes.
    EXPECT_EQ(run.launched->command.arguments,
              (std::vector<std::string>{"/P", "/UPDATE", "/R", "/ARGS", "--profile", "\"school a\""}));

    // This run asks for no restart and has no current arguments, so neither /R nor /ARGS appears.
    run = download_and_install_from(entry, {.restart_after_install = false});
    ASSERT_TRUE(run.launched) << run.error;
    EXPECT_EQ(run.launched->command.arguments, (std::vector<std::string>{"/P", "/UPDATE"}));
}

TEST_F(UpdaterInstall, ZippedMsiPackageIsExtractedAndGivenToMsiexec) {
    // Eight leading bytes and the eight characters of " package" make the length of 16.
    const std::string msi("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 package", 16);
    TempDir zip_folder;
    auto zip = make_zip(zip_folder.path(), {{"bin/Talvo Lumenfold.msi", msi}});
    write_bytes(www() / "bundle.zip", zip);
    // The signature covers the zip as downloaded, not the package inside it.
    json entry = {{"url", server->url("/bundle.zip")}, {"signature", key->sign(www() / "bundle.zip")}};

    InstallRun run = download_and_install_from(entry, {.current_arguments = {"--safe"}});
    ASSERT_TRUE(run.launched) << run.error;
    EXPECT_EQ(written_, msi);
    EXPECT_EQ(run.launched->type, InstallerType::msi_package);
    // The package is stored under a name built from the version; its folder and its name in the
    // archive are dropped.
    EXPECT_EQ(run.launched->installer_file.filename(), "talvo-lumenfold-0.6.0.msi");
    EXPECT_EQ(run.launched->command.program, "msiexec.exe");
    // Unlike the setup program's arguments, these are passed as a single quoted property, even
    // without a space in them.
    EXPECT_EQ(run.launched->command.arguments,
              (std::vector<std::string>{"/i", run.launched->installer_file.string(), "/passive", "/promptrestart",
                                        "AUTOLAUNCHAPP=True", "LAUNCHAPPARGS=\"--safe\""}));
}

TEST_F(UpdaterInstall, RefusedDownloadsWriteAndStartNothing) {
    TempDir other_folder;
    MinisignKey other_key(other_folder.path());
    // Each case fails at a different step: the signature, the HTTP status, and the format of bytes
    // that are properly signed.
    const std::pair<json, std::string> cases[] = {
        {serve_installer("foreign.exe", "MZ foreign", other_key), "the signature was made with another key"},
        {{{"url", server->url("/missing.exe")}, {"signature", "c2ln"}},
         "Download request failed with status: `404 Not Found`"},
        {serve_installer("script.sh", "#!/bin/sh\n", *key), "invalid updater binary format"},
    };
    for (const auto& [entry, error] : cases) {
        InstallRun run = download_and_install_from(entry);
        EXPECT_FALSE(run.launched);
        // rfind from position 0 tests for a prefix, because the first text goes on with a key id.
        EXPECT_EQ(run.error.rfind(error, 0), 0u) << run.error;
        EXPECT_TRUE(temp_was_empty_);
    }
    // An installer that cannot be started is not left behind either.
    InstallRun run = download_and_install_from(serve_installer("unopened.exe", "MZ unopened", *key), {},
                                               "failed to start the installer: no handler");
    EXPECT_EQ(run.error, "failed to start the installer: no handler");
    // The content shows that the installer had been written when the launcher failed, so the empty
    // folder below means it was removed again.
    EXPECT_EQ(written_, "MZ unopened");
    EXPECT_TRUE(temp_was_empty_);
}

TEST_F(Updater, ProxiesComeFromTheCallThenTheEnvironment) {
    std::string url = serve_manifest("proxied.json", manifest("0.6.0", {{"url", "u"}, {"signature", "s"}}));
    // Nothing listens on this port, so a request sent through the proxy fails with an error that
    // names it. A direct request reaches the server and succeeds.
    const std::string proxy_port = std::to_string(unused_port());
    const std::string dead_proxy = "http://127.0.0.1:" + proxy_port;
    // The request went to the proxy when the connection error names its port.
    auto through_dead_proxy = [&](const std::string& error) {
        return error.find("port " + proxy_port) != std::string::npos;
    };

    EXPECT_TRUE(through_dead_proxy(check_error(config({url}), {.proxy = dead_proxy})));
    {
        ScopedEnv all("ALL_PROXY", dead_proxy.c_str());
        EXPECT_TRUE(through_dead_proxy(check_error(config({url}))));
        // ALL_PROXY is still set here; only the exclusion of the host lets the request go direct.
        ScopedEnv no("NO_PROXY", "127.0.0.1");
        EXPECT_EQ(check_error(config({url})), "no error");
    }

    // Builds a lookup that holds its own copy of the map, so these cases leave the process
    // environment alone. A missing name gives nullopt.
    auto env = [](const std::map<std::string, std::string>& vars) {
        return [vars](const char* name) -> std::optional<std::string> {
            auto it = vars.find(name);
            return it == vars.end() ? std::nullopt : std::optional(it->second);
        };
    };
    struct Case {
        const char* url;
        std::optional<std::string> call;
        std::map<std::string, std::string> vars;
        std::string proxy;
        std::string no_proxy;
    };
    // The call's proxy wins over the environment, and the variable for the URL's scheme wins over
    // ALL_PROXY. Lower-case names count too. In the fourth case host "a" is on the NO_PROXY list
    // and the proxy is still returned: the list is only passed along. HTTP_PROXY does not serve an
    // https URL, so the last choice is empty.
    const Case cases[] = {
        {"https://a/x", "http://call:1", {{"HTTPS_PROXY", "http://env:2"}}, "http://call:1", ""},
        {"https://a/x", std::nullopt, {{"HTTPS_PROXY", "http://s:2"}, {"ALL_PROXY", "http://all:3"}}, "http://s:2", ""},
        {"http://a/x", std::nullopt, {{"HTTPS_PROXY", "http://s:2"}, {"HTTP_PROXY", "http://p:4"}}, "http://p:4", ""},
        {"https://a/x", std::nullopt, {{"all_proxy", "http://all:3"}, {"NO_PROXY", "a,b"}}, "http://all:3", "a,b"},
        {"https://a/x", std::nullopt, {{"HTTP_PROXY", "http://p:4"}}, "", ""},
    };
    for (const auto& c : cases) {
        ProxyChoice choice = choose_proxy(c.url, c.call, env(c.vars));
        EXPECT_EQ(choice.proxy, c.proxy) << c.url;
        EXPECT_EQ(choice.no_proxy, c.no_proxy) << c.url;
    }
}

}  // namespace
}  // namespace talvo::update
