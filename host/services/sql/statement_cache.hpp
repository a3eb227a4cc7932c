#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace talvo::sql {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A prepared statement and how much of the text it was prepared from it consumed.
struct PreparedStatement {
    Statement statement;  // null for text holding no statement (blanks or comments)
    std::size_t consumed = 0;
};

// The connection's prepared statements by their text; the least recently used one goes when
// the cache is full.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

    // The statement prepared from the start of `text`, reset and with its bindings cleared.
    PreparedStatement& prepare(sqlite3* db, std::string_view text);
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    using Entry = std::pair<std::string, PreparedStatement>;
    std::size_t capacity_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> entries_;
};

}  // namespace talvo::sql
