/*
 * Turns each entry into one text line and appends it to a file, to stderr or to nothing. The
 * constructor settles the destination once as a descriptor, and write formats the line before
 * taking the mutex, so threads wait for each other only during the output. Method and target come
 * from the peer and go through append_printable, which keeps them from adding fields or lines.
 */
#include "http/request_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace talvo::http {

namespace {

// Bytes that could break the line or fool a reader of the log are written %XX.
void append_printable(std::string& out, std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        // A space becomes %20 and a newline %0A. The percent sign itself is copied, so a target
        // that is already encoded keeps its form.
        if (c > 0x20 && c < 0x7f) out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

std::string utc_time(std::chrono::system_clock::time_point t) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    // The _r form fills a local struct; gmtime would share one buffer between the threads that
    // log.
    gmtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>(ms % 1000));
    return std::string(text) + millis;
}

}  // namespace

std::string loggable_target(std::string_view target) {
    std::string out;
    auto q = target.find('?');
    append_printable(out, target.substr(0, q));
    if (q == std::string_view::npos) return out;
    std::string_view query = target.substr(q + 1);
    // Stays '?' until a name has been written, so empty pairs leave no stray mark:
    // "/x?&id=5&select=a" becomes "/x?id&select".
    char separator = '?';
    while (true) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        std::string_view name = pair.substr(0, pair.find('='));
        if (!name.empty()) {
            out += separator;
            append_printable(out, name);
            separator = '&';
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

std::string format_log_line(const LogEntry& e) {
    std::string line = utc_time(e.arrived) + " ";
    append_printable(line, e.method.empty() ? "-" : e.method);
    // The "-" holds the place of a missing target, so the fields after it keep their positions.
    line += " " + (e.target.empty() || e.target == "-" ? std::string("-") : loggable_target(e.target));
    line +=
        " " + std::to_string(e.status) + " " + std::to_string(e.milliseconds) + "ms " + std::to_string(e.bytes) + "B";
    if (e.milliseconds > 1000) line += " slow";
    return line + "\n";
}

RequestLog::RequestLog(const std::string& destination, const std::filesystem::path& data_dir) {
    if (destination == "off") return;
    if (destination == "stderr") {
        fd_ = STDERR_FILENO;
        // owned_ stays false, so the destructor leaves stderr open for the rest of the process.
        return;
    }
    std::filesystem::path path = destination;
    if (path.is_relative()) path = data_dir / path;
    // O_APPEND places each write at the current end of the file, even if something else has
    // appended to it or shortened it. The 0600 mode applies only when the file is created here.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open the request log " + path.string() + ": " + std::strerror(errno));
    owned_ = true;
}

RequestLog::~RequestLog() {
    if (owned_) ::close(fd_);
}

void RequestLog::write(const LogEntry& entry) {
    if (fd_ < 0) return;
    std::string line = format_log_line(entry);
    std::lock_guard<std::mutex> lock(mutex_);
    // One write per line: lines of concurrent requests never interleave.
    std::size_t done = 0;
    // A short write leaves the rest for the next pass with the lock still held, so no other
    // thread's line can land between the two parts.
    while (done < line.size()) {
        ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk loses log lines, never requests
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace talvo::http
