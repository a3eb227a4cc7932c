/*
 * Gives the update tests their surroundings: temporary folders, environment changes that are
 * undone at the end of a scope, and minisign, openssl, zip and node run as child processes. The
 * key, certificate and zip helpers go through run_program, which waits for the child and turns a
 * failure into an exception carrying its output. The HTTPS server is the one child that keeps
 * running, tied to its object and told to leave by closing its standard input.
 */
#include "tests/update/test_support.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

// POSIX leaves this declaration to the program. Both spawns pass it on, so variables set through
// ScopedEnv reach the children.
extern char** environ;

namespace talvo::update::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards holds
    // the real name.
    std::string pattern = (fs::temp_directory_path() / "talvo-update-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Errors go into the error_code because an exception leaving a destructor would end the
    // process.
    fs::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, which may invalidate the pointer from getenv. If the
    // variable was unset, old_ stays empty and the destructor unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable for the lifetime of the object.
    value ? setenv(name, value, 1) : unsetenv(name);
}

// name_ is the caller's pointer, so the name must outlive the object, as a string literal does.
ScopedEnv::~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

namespace {

// The pointers borrow the strings of argv, which must stay alive and unchanged until the spawn has
// returned. posix_spawn finds the end of the list by the final null.
std::vector<char*> argv_pointers(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    out.reserve(argv.size());
    for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Frees the actions on every way out of the scope, exceptions included.
struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

}  // namespace

// Runs argv[0], which must be a path because posix_spawn does not search PATH, and blocks until it
// ends. An empty working_folder keeps the current folder.
void run_program(const std::vector<std::string>& argv, const fs::path& working_folder) {
    TempDir scratch;
    fs::path log = scratch.path() / "output.log";
    FileActions fa;
    if (!working_folder.empty()) posix_spawn_file_actions_addchdir_np(&fa.actions, working_folder.c_str());
    // A program that asks for input meets end of file instead of hanging the test.
    posix_spawn_file_actions_addopen(&fa.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa.actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Actions run in the order added, so this must follow the opening of descriptor 1 for error
    // output to reach the log.
    posix_spawn_file_actions_adddup2(&fa.actions, 1, 2);
    pid_t pid;
    auto args = argv_pointers(argv);
    if (posix_spawn(&pid, args[0], &fa.actions, nullptr, args.data(), environ) != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has not exited normally and fails here too. The log is read into
    // the message before `scratch` is removed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed: " + read_text(log));
}

std::vector<std::uint8_t> read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const fs::path& file) {
    auto bytes = read_bytes(file);
    return {bytes.begin(), bytes.end()};
}

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void write_text(const fs::path& file, const std::string& text) { write_bytes(file, {text.begin(), text.end()}); }

std::string base64(const std::string& text) {
    // The length includes the NUL that libsodium writes: 3 bytes of text need 5, four characters
    // and the NUL that is dropped below.
    std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating NUL
    return out;
}

MinisignKey::MinisignKey(const fs::path& folder)
    : public_file_(folder / "update.pub"), secret_file_(folder / "update.key") {
    // -W makes a key without a password, as a prompt could not be answered with /dev/null as
    // input; -f replaces existing key files.
    run_program({TEST_MINISIGN, "-G", "-W", "-f", "-p", public_file_.string(), "-s", secret_file_.string()});
}

// The whole key file, comment line included, is encoded once more; verify_signature takes keys and
// signatures in this form.
std::string MinisignKey::public_key() const { return base64(read_text(public_file_)); }

// Leaves the plain signature beside the file under the added extension .minisig, where a test can
// read and edit it, and returns it encoded.
std::string MinisignKey::sign(const fs::path& file, bool legacy, const std::string& trusted_comment) const {
    fs::path signature = file.string() + ".minisig";
    std::vector<std::string> argv = {TEST_MINISIGN, "-S",           "-s", secret_file_.string(),
                                     "-m",          file.string(),  "-x", signature.string(),
                                     "-t",          trusted_comment};
    if (legacy) argv.push_back("-l");
    run_program(argv);
    return base64(read_text(signature));
}

HttpsTestServer::HttpsTestServer(const fs::path& root) : root_(root), cert_(root / "tls" / "cert.pem") {
    fs::create_directories(root / "tls");
    fs::path key = root / "tls" / "key.pem";
    // url() uses the bare address, and clients match an address against the IP entries of the
    // subject alternative name, so the certificate has to carry one.
    run_program({TEST_OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", key.string(), "-out", cert_.string(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                 "subjectAltName=IP:127.0.0.1"});

    int in_pipe[2], out_pipe[2];
    // Without O_CLOEXEC the server would inherit the write end of its own input and never see it
    // end. The copies that dup2 puts on descriptors 0 and 1 stay open in the child.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    FileActions fa;
    posix_spawn_file_actions_adddup2(&fa.actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa.actions, out_pipe[1], 1);
    std::vector<std::string> argv = {TEST_NODE, TEST_SERVER_SCRIPT, cert_.string(), key.string(), root.string()};
    auto args = argv_pointers(argv);
    int spawned = posix_spawn(&pid_, args[0], &fa.actions, nullptr, args.data(), environ);
    // The parent gives up the child's ends. If it kept out_pipe[1], the read below would not
    // report end of file when the server dies early.
    close(in_pipe[0]);
    close(out_pipe[1]);
    stdin_fd_ = in_pipe[1];
    if (spawned != 0) {
        close(out_pipe[0]);
        close(stdin_fd_);
        throw std::runtime_error("cannot start node");
    }

    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The line may arrive in pieces. Polling in steps of 100 ms keeps the 30-second deadline even
    // if the server stays silent, and a read of 0 bytes means it has closed its output.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_pipe[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        ssize_t n = read(out_pipe[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out_pipe[0]);
    if (line.rfind("PORT ", 0) != 0) {
        // The destructor does not run when a constructor throws, so the child has to be stopped
        // here.
        stop();
        throw std::runtime_error("the test server did not start: " + line);
    }
    // Skips the 5 characters of "PORT "; stoi stops at the newline, so "PORT 40123\n" gives 40123.
    port_ = std::stoi(line.substr(5));
}

HttpsTestServer::~HttpsTestServer() { stop(); }

// Can be called again, since the descriptor and the pid are set to -1 once dealt with. After its
// input closes the server has 50 times 100 ms, about 5 seconds, to leave before it is killed.
// Either way waitpid collects it, so no zombie remains.
void HttpsTestServer::stop() {
    if (stdin_fd_ >= 0) close(stdin_fd_), stdin_fd_ = -1;  // the server exits on end of input
    if (pid_ <= 0) return;
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return void(pid_ = -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// The path is appended as it is and has to begin with a slash.
std::string HttpsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Reads one JSON value per line. If there is no log, as after clear_requests, the stream fails to
// open and the list is empty; a line that is not complete JSON throws.
std::vector<nlohmann::json> HttpsTestServer::requests() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(root_ / "requests.log");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

void HttpsTestServer::clear_requests() const { fs::remove(root_ / "requests.log"); }

std::vector<std::uint8_t> make_zip(const fs::path& folder,
                                   const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir content;
    std::vector<std::string> argv = {TEST_ZIP, "-q", "-X", (folder / "archive.zip").string()};
    for (const auto& [name, text] : files) {
        fs::create_directories((content.path() / name).parent_path());
        write_text(content.path() / name, text);
        argv.push_back(name);
    }
    // zip adds to an archive that already exists, so entries from an earlier call with this folder
    // would otherwise remain.
    fs::remove(folder / "archive.zip");
    run_program(argv, content.path());  // zip stores the names relative to its working folder
    return read_bytes(folder / "archive.zip");
}

}  // namespace talvo::update::testing
