/*
 * Estimates a reply's size as the finished body plus pending bytes per nesting level. embedded()
 * raises the estimate and row_done() replaces it with the real body size. Both record a passed
 * bound in over_, from which refusal() picks its message.
 */
#include "rest/reply_budget.h"

#include <numeric>
#include <string>

namespace talvo::rest {

namespace {

std::string size_text(std::size_t bytes) {
    constexpr std::size_t mb = 1024 * 1024;
    // 67108864 gives "64 MB", 1500000 gives "1500000 bytes".
    return bytes % mb == 0 ? std::to_string(bytes / mb) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReplyBudget::embedded(std::size_t bytes, int level) {
    auto at = static_cast<std::size_t>(level < 1 ? 1 : level);
    if (pending_.size() <= at) pending_.resize(at + 1, 0);
    pending_[at] += bytes;
    // This row's bytes already include its children: after level 2 rows of 100 and 150, a level 1
    // row of 300 leaves 300 pending, not 550.
    for (std::size_t deeper = at + 1; deeper < pending_.size(); ++deeper) pending_[deeper] = 0;
    if (++rows_ > bounds_.max_embedded_rows) over_ = Over::Rows;
    else if (std::accumulate(pending_.begin(), pending_.end(), body_) > bounds_.max_bytes) over_ = Over::Bytes;
    // over_ is never reset, so every later call also returns false.
    return over_ == Over::None;
}

void ReplyBudget::row_done(std::size_t body_bytes) {
    body_ = body_bytes;
    pending_.assign(pending_.size(), 0);
    if (body_ > bounds_.max_bytes) {
        // Set before refusal(), which reads it.
        over_ = Over::Bytes;
        throw refusal();
    }
}

ApiError ReplyBudget::refusal() const {
    // 4xx: the request asks for more than one reply may hold; the same request narrowed succeeds.
    if (over_ == Over::Rows)
        return ApiError(400, "54000",
                        "The reply would embed more than " + std::to_string(bounds_.max_embedded_rows) + " rows", "",
                        "Embed fewer tables, or narrow the request with filters or a limit.");
    return ApiError(400, "54000", "The reply would be larger than " + size_text(bounds_.max_bytes), "",
                    "Ask for fewer rows or columns, with filters or a limit, or embed fewer tables.");
}

}  // namespace talvo::rest
