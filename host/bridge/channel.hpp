#pragma once

#include "bridge/json.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace talvo::bridge {

// A page's channel travels as this text followed by its callback id.
inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

// The callback id of an argument of the form "__CHANNEL__:<id>", else nothing.
std::optional<std::uint32_t> parse_channel_argument(const Json& argument);

// Channel messages addressed to one page, waiting for the page's channel-data fetch.
// The page fetches each channel in a loop; a fetch is answered at once when messages
// wait, otherwise as soon as the next message arrives.
class ChannelHub {
public:
    using Delivery = std::function<void(Json batch)>;

    // Queues one item ({index, message} or {index, end}) unless `generation` is stale.
    void push(std::uint64_t generation, std::uint32_t channel_id, Json item);

    // Hands every waiting item of the channel to `deliver`, now or when the next one arrives.
    void fetch(std::uint32_t channel_id, Delivery deliver);

    // The page was replaced: what was addressed to it is dropped, and senders made for it go quiet.
    void reset();

    std::uint64_t generation() const;

private:
    struct Mailbox {
        std::vector<Json> items;
        Delivery waiting;
    };
    static bool contains_end(const std::vector<Json>& items);

    mutable std::mutex mutex_;
    std::uint64_t generation_ = 0;
    std::map<std::uint32_t, Mailbox> mailboxes_;
};

// The native end of a page's channel. Messages carry consecutive indexes from 0; the end
// marker is sent when the last owner lets go of the sender, so every channel ends.
class ChannelSender {
public:
    ChannelSender(std::weak_ptr<ChannelHub> hub, std::uint32_t channel_id);
    ~ChannelSender();

    ChannelSender(const ChannelSender&) = delete;
    ChannelSender& operator=(const ChannelSender&) = delete;

    void send(Json message);
    std::uint32_t id() const { return id_; }
    // False once the page it was made for has gone.
    bool is_open() const;

private:
    std::weak_ptr<ChannelHub> hub_;
    std::uint32_t id_;
    std::uint64_t generation_;
    std::mutex mutex_;
    std::uint64_t next_index_ = 0;
};

}  // namespace talvo::bridge
