#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace talvo::sql {

// An error SQLite reported, worded as the pages expect it.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message)
        : std::runtime_error("error returned from database: (code: " + std::to_string(code) + ") " + message),
          code_(code) {}

    int code() const { return code_; }

private:
    int code_;
};

// Throws the connection's last error.
[[noreturn]] inline void throw_last_error(sqlite3* db) {
    throw SqliteError(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

}  // namespace talvo::sql
