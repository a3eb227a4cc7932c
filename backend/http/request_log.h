#pragma once
// The request log: one line per answered request (when it arrived, method, path with its
// parameter names only, status, milliseconds, reply bytes, and "slow" past a second), to
// stderr or a file. Parameter values never reach it: they carry tokens, e-mail addresses and
// the schools' data.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace talvo::http {

struct LogEntry {
    std::chrono::system_clock::time_point arrived;
    std::string method;  // "-" when the request line could not be read
    std::string target;  // the raw request target; "-" when unknown
    int status = 0;
    long long milliseconds = 0;
    std::size_t bytes = 0;  // of the reply's body
};

// The target's path and parameter names ("/rest/v1/x?select&id"), printable ASCII only.
std::string loggable_target(std::string_view target);
std::string format_log_line(const LogEntry& entry);

class RequestLog {
public:
    // `destination`: "off", "stderr", or a file (relative to `data_dir`) appended to, created
    // readable by the owner only. Throws std::runtime_error when the file cannot be opened.
    RequestLog(const std::string& destination, const std::filesystem::path& data_dir);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void write(const LogEntry& entry);

private:
    std::mutex mutex_;
    int fd_ = -1;  // -1 = off
    bool owned_ = false;
};

}  // namespace talvo::http
