/*
 * Keeps compiled statements in a list ordered by last use, with a map from text to list position,
 * so repeated queries skip compilation.
 */
#include "services/sql/statement_cache.hpp"

#include "services/sql/sqlite_error.hpp"

namespace talvo::sql {

// The returned reference lasts only until a later call evicts the entry or the cache is cleared.
PreparedStatement& StatementCache::prepare(sqlite3* db, std::string_view text) {
    if (auto hit = entries_.find(text); hit != entries_.end()) {
        order_.splice(order_.begin(), order_, hit->second);
        auto& prepared = hit->second->second;
        if (prepared.statement) {
            sqlite3_reset(prepared.statement.get());
            sqlite3_clear_bindings(prepared.statement.get());
        }
        return prepared;
    }

    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int result =
        sqlite3_prepare_v3(db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    Statement statement(raw);
    if (result != SQLITE_OK) throw_last_error(db);

    while (!order_.empty() && entries_.size() >= capacity_) {
        // The map's key is a view into the list entry's string, so it must go before that string
        // does.
        entries_.erase(order_.back().first);
        order_.pop_back();
    }
    // For "SELECT 1; SELECT 2" the consumed length is 9, and the caller continues from there.
    order_.emplace_front(std::string(text),
                         PreparedStatement{std::move(statement), static_cast<std::size_t>(tail - text.data())});
    entries_.emplace(order_.front().first, order_.begin());
    return order_.front().second;
}

void StatementCache::clear() {
    entries_.clear();
    order_.clear();
}

}  // namespace talvo::sql
