#pragma once
// Thin RAII layer over SQLite: one connection, prepared statements, transactions.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace talvo::db {

// A value bound to or read from a statement.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// Raised for every SQLite failure; `code` is the extended result code.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
    bool is_constraint() const { return (code & 0xff) == 19; }
};

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;

    void bind(int index, const Value& value);
    void bind_all(const std::vector<Value>& values);
    // Advances one row; false when done.
    bool step();
    void reset();
    int column_count() const;
    Value column(int index) const;
    std::string text(int index) const;
    // Appends the column's text to `out`, without a copy of its own.
    void append_text(int index, std::string& out) const;
    std::int64_t integer(int index) const;
    bool is_null(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

// Sees each piece of text a statement builds with the SQL function `tally(text, level)`: its size
// in bytes and its nesting level (1 = a piece inside a result row). Returning false stops the
// statement with an error, before it builds anything more.
using Tally = std::function<bool(std::size_t bytes, int level)>;

class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The tally `tally(text, level)` reports to until the returned guard ends; without one the
    // function only passes its text through.
    class TallyScope {
    public:
        TallyScope(Database& db, Tally tally);
        ~TallyScope();
        TallyScope(const TallyScope&) = delete;
        TallyScope& operator=(const TallyScope&) = delete;

    private:
        Database& db_;
    };

    void exec(const std::string& sql);
    Statement prepare(const std::string& sql);
    // Runs a statement with values and returns every row as values.
    std::vector<std::vector<Value>> query(const std::string& sql, const std::vector<Value>& values = {});
    int changes() const;

private:
    sqlite3* db_ = nullptr;
    // Heap-held so its address, given to SQLite, stays put.
    std::unique_ptr<Tally> tally_ = std::make_unique<Tally>();
};

// Rolls back unless committed; nested use is not supported.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace talvo::db
