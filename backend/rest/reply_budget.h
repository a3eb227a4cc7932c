#pragma once
// Keeps a table reply within its bounds while SQLite builds it: the bytes of the rows already in
// the body plus those of the embedded rows finished for the row under way (a lower bound of the
// reply's final size, so nothing within the bounds is refused), and the number of embedded rows.
// A reply that would pass either bound is stopped as soon as it does, before its memory is spent.
#include <cstddef>
#include <vector>

#include "db/sqlite.h"
#include "rest/api_error.h"

namespace talvo::rest {

struct ReplyBounds {
    std::size_t max_bytes = 64 * 1024 * 1024;
    std::size_t max_embedded_rows = 100000;
};

class ReplyBudget {
public:
    explicit ReplyBudget(ReplyBounds bounds) : bounds_(bounds) {}

    // An embedded row of `bytes` finished at nesting `level` (1 = inside a reply row); false once
    // the reply is over a bound.
    bool embedded(std::size_t bytes, int level);
    // A reply row finished: the body now holds `body_bytes`. Throws the refusal when over.
    void row_done(std::size_t body_bytes);
    // Runs `work` with the connection's embedded rows counted here; a statement the budget
    // stopped comes out as the refusal, not as an SQL error.
    template <class Work>
    void watch(db::Database& db, Work&& work) {
        db::Database::TallyScope scope(db, [this](std::size_t bytes, int level) { return embedded(bytes, level); });
        try {
            work();
        } catch (const db::SqlError&) {
            if (over_ != Over::None) throw refusal();
            throw;
        }
    }
    ApiError refusal() const;

private:
    enum class Over { None, Bytes, Rows };
    ReplyBounds bounds_;
    Over over_ = Over::None;
    std::size_t body_ = 0;
    std::size_t rows_ = 0;
    // Per level, the bytes of finished embedded rows whose parent is still being built (a finished
    // parent holds them, so they are dropped when it is counted).
    std::vector<std::size_t> pending_;
};

}  // namespace talvo::rest
