/*
 * Passes messages from native senders to a page that polls for them. A sender pushes numbered
 * items into the hub, where they wait in a mailbox until a fetch takes them, or complete a fetch
 * already waiting. The generation counter separates pages: reset raises it, and pushes carrying an
 * older number are dropped.
 */
#include "bridge/channel.hpp"

#include <charconv>
#include <string>

namespace talvo::bridge {

std::optional<std::uint32_t> parse_channel_argument(const Json& argument) {
    if (!argument.is_string()) return std::nullopt;
    const auto& text = argument.get_ref<const std::string&>();
    if (!text.starts_with(kChannelPrefix)) return std::nullopt;
    std::uint32_t id = 0;
    const char* first = text.data() + kChannelPrefix.size();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, id);
    // Requires digits right to the end: "__CHANNEL__:7" gives 7, while "7x", "-1", 4294967296 or
    // nothing after the prefix is refused.
    if (error != std::errc{} || end != last || first == last) return std::nullopt;
    return id;
}

bool ChannelHub::contains_end(const std::vector<Json>& items) {
    return !items.empty() && items.back().contains("end");
}

void ChannelHub::push(std::uint64_t generation, std::uint32_t channel_id, Json item) {
    Delivery deliver;
    std::vector<Json> batch;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) return;
        auto& mailbox = mailboxes_[channel_id];
        mailbox.items.push_back(std::move(item));
        // A fetch waits only on an empty mailbox, so a waiting delivery here receives just this
        // one item.
        if (!mailbox.waiting) return;
        deliver = std::move(mailbox.waiting);
        batch = std::move(mailbox.items);
        mailboxes_.erase(channel_id);
    }
    // Called after the lock is released, so a delivery may fetch again without deadlocking on the
    // hub.
    deliver(Json(std::move(batch)));
}

void ChannelHub::fetch(std::uint32_t channel_id, Delivery deliver) {
    std::vector<Json> batch;
    {
        std::lock_guard lock(mutex_);
        auto& mailbox = mailboxes_[channel_id];
        if (mailbox.items.empty()) {
            mailbox.waiting = std::move(deliver);
            return;
        }
        batch = std::move(mailbox.items);
        mailboxes_.erase(channel_id);
    }
    deliver(Json(std::move(batch)));
}

void ChannelHub::reset() {
    std::map<std::uint32_t, Mailbox> dropped;
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        // Swapped out so that the waiting deliveries are destroyed, uncalled, after the lock is
        // released. Raising the generation under the same lock keeps late pushes out of the
        // emptied map.
        dropped.swap(mailboxes_);
    }
}

std::uint64_t ChannelHub::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

ChannelSender::ChannelSender(std::weak_ptr<ChannelHub> hub, std::uint32_t channel_id)
    : hub_(std::move(hub)), id_(channel_id), generation_(0) {
    if (auto hub_now = hub_.lock()) generation_ = hub_now->generation();
}

ChannelSender::~ChannelSender() {
    // The end marker takes the next free index: after messages 0 and 1 it carries 2.
    if (auto hub = hub_.lock()) hub->push(generation_, id_, {{"index", next_index_}, {"end", true}});
}

void ChannelSender::send(Json message) {
    auto hub = hub_.lock();
    if (!hub) return;
    // Held across the push so that concurrent senders queue items in index order. A waiting
    // delivery runs inside this lock and must not call send on the same sender.
    std::lock_guard lock(mutex_);
    hub->push(generation_, id_, {{"index", next_index_}, {"message", std::move(message)}});
    ++next_index_;
}

bool ChannelSender::is_open() const {
    auto hub = hub_.lock();
    return hub && hub->generation() == generation_;
}

}  // namespace talvo::bridge
