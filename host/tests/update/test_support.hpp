#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/update/update_error.hpp"

namespace talvo::update::testing {

// A fresh folder, removed with everything in it at the end of its scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The text of the UpdateError that `action` throws, or "no error".
template <typename Action>
std::string error_of(Action&& action) {
    try {
        action();
    } catch (const UpdateError& e) {
        return e.what();
    }
    return "no error";
}

// Sets (or, with nullptr, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs a program to completion; throws with its output when it does not exit with 0.
void run_program(const std::vector<std::string>& argv, const std::filesystem::path& working_folder = {});

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file);
std::string read_text(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
void write_text(const std::filesystem::path& file, const std::string& text);
std::string base64(const std::string& text);

// A minisign key pair made by the minisign program itself, without a password.
class MinisignKey {
public:
    explicit MinisignKey(const std::filesystem::path& folder);
    // base64 of the public key file: the form the update settings hold.
    std::string public_key() const;
    // base64 of the signature file minisign writes for `file` (prehashed unless legacy).
    std::string sign(const std::filesystem::path& file, bool legacy = false,
                     const std::string& trusted_comment = "timestamp:0") const;

private:
    std::filesystem::path public_file_;
    std::filesystem::path secret_file_;
};

// The Node HTTPS server of https_test_server.mjs on a free loopback port, serving
// `root`, with a certificate for 127.0.0.1 that only the tests trust.
class HttpsTestServer {
public:
    explicit HttpsTestServer(const std::filesystem::path& root);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    std::string url(const std::string& path) const;
    const std::filesystem::path& ca_file() const { return cert_; }
    const std::filesystem::path& root() const { return root_; }
    // The requests received so far, as {url, headers} objects.
    std::vector<nlohmann::json> requests() const;
    void clear_requests() const;

private:
    void stop();

    std::filesystem::path root_;
    std::filesystem::path cert_;
    pid_t pid_ = -1;
    int stdin_fd_ = -1;
    int port_ = 0;
};

// A zip archive of the given files (name -> content), made by the zip program.
std::vector<std::uint8_t> make_zip(const std::filesystem::path& folder,
                                   const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace talvo::update::testing
