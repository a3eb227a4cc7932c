#pragma once
// Thin RAII layer over SQLite: one connection, prepared statements, transactions.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace talvo::db {

// A value bound to or read from a statement.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// A value's text, or "" when it holds none (null, a number): ids and names read back from a row.
inline std::string as_text(const Value& value) {
    const std::string* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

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

// Sees each row the aggregates tally_array(text, level) and tally_object(text, level) gather (what
// json_group_array(text) builds, and the one row's text or null): its size in bytes and its
// nesting level (1 = inside a result row). Returning false stops the statement with an error,
// before it builds anything more.
using Tally = std::function<bool(std::size_t bytes, int level)>;

class Database {
public:
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The tally the aggregates report to while the scope lasts; without one they only gather.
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
    // Runs a statement with values and returns every row as values (statements are kept prepared).
    std::vector<std::vector<Value>> query(const std::string& sql, const std::vector<Value>& values = {});
    int changes() const;

private:
    sqlite3* db_ = nullptr;
    static constexpr std::size_t kCachedStatements = 64;
    std::unordered_map<std::string, Statement> cache_;
    Tally tally_;

public:
    // What SQLite hands each tally aggregate (a Database never moves, so the addresses hold).
    struct TallyUse {
        const Tally* tally;
        bool many;
    };

private:
    TallyUse tallyArray_{&tally_, true};
    TallyUse tallyObject_{&tally_, false};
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
