/*
 * Lets pages subscribe to named events and send events to each other. Listening stores the page's
 * channel under a new id, emitting sends a message down each matching channel, and unlistening
 * drops the channel by that id. The four handlers share one listener table, guarded by a mutex
 * because they run on worker threads. Messages are sent only after that mutex is released.
 */
#include "bridge/modules/builtin_modules.hpp"

#include <map>
#include <mutex>
#include <vector>

namespace talvo::bridge {

namespace {

// Listeners of the windows' pages, each fed through the channel the page gave when it listened.
class EventListeners {
public:
    std::uint32_t listen(std::string event, std::string window, std::shared_ptr<ChannelSender> channel) {
        std::lock_guard lock(mutex_);
        std::uint32_t id = next_id_++;
        listeners_.emplace(id, Listener{std::move(event), std::move(window), std::move(channel)});
        return id;
    }

    // An id that is not in the table is ignored, so unlistening twice does no harm. `ended` must
    // stay declared before the lock: locals are destroyed in reverse order, which releases the
    // mutex first and the sender second.
    void unlisten(std::uint32_t id) {
        std::shared_ptr<ChannelSender> ended;  // the end marker goes out after the lock is released
        std::lock_guard lock(mutex_);
        if (auto listener = listeners_.find(id); listener != listeners_.end()) {
            ended = std::move(listener->second.channel);
            listeners_.erase(listener);
        }
    }

    // Delivers to every listener of `event`, or only to those of the window `target` when given.
    void emit(const std::string& event, const std::string* target, const Json& payload) {
        // Copies of the shared pointers keep the channels alive while sending without the lock. A
        // listener removed in the meantime may therefore still get this one event.
        std::vector<std::pair<std::uint32_t, std::shared_ptr<ChannelSender>>> receivers;
        {
            std::lock_guard lock(mutex_);
            // Listeners with a closed channel are dropped here, whatever event they wait for,
            // since they are not removed at the moment the channel closes.
            std::erase_if(listeners_, [](const auto& entry) { return !entry.second.channel->is_open(); });
            for (const auto& [id, listener] : listeners_) {
                if (listener.event == event && (!target || listener.window == *target)) {
                    receivers.emplace_back(id, listener.channel);
                }
            }
        }
        for (const auto& [id, channel] : receivers) channel->send({{"event", event}, {"id", id}, {"payload", payload}});
    }

private:
    struct Listener {
        std::string event;
        std::string window;
        std::shared_ptr<ChannelSender> channel;
    };
    std::mutex mutex_;
    std::uint32_t next_id_ = 1;
    std::map<std::uint32_t, Listener> listeners_;
};

// The presence check has to come first, because reading a missing key from a const JSON object is
// undefined. An event without a payload is delivered with null.
Json payload_of(const CommandContext& call) {
    return call.args().contains("payload") ? call.args()["payload"] : Json(nullptr);
}

// A target is a window label, or an object whose `label` is one.
std::string target_label(const Json& target) {
    // Both "main" and {"label": "main"} give "main".
    if (target.is_string()) return target.get<std::string>();
    if (target.is_object() && target.contains("label") && target["label"].is_string()) return target["label"];
    throw std::runtime_error("invalid type for argument `target`");
}

}  // namespace

void start_event_module(Router& router) {
    auto listeners = std::make_shared<EventListeners>();
    // The window label comes from the session, not from the page's arguments. Storing the sender
    // in the table is what keeps the channel open after this call returns.
    router.add("event", "listen", [listeners](CommandContext& call) {
        return Json(
            listeners->listen(call.get<std::string>("event"), call.session().window_label(), call.channel("handler")));
    });
    router.add("event", "unlisten", [listeners](CommandContext& call) {
        listeners->unlisten(call.get<std::uint32_t>("eventId"));
        return Json(nullptr);
    });
    router.add("event", "emit", [listeners](CommandContext& call) {
        listeners->emit(call.get<std::string>("event"), nullptr, payload_of(call));
        return Json(nullptr);
    });
    router.add("event", "emit_to", [listeners](CommandContext& call) {
        auto target = target_label(call.arg("target"));
        // Passing the address of the local `target` is sound because emit() uses it only until it
        // returns.
        listeners->emit(call.get<std::string>("event"), &target, payload_of(call));
        return Json(nullptr);
    });
}

}  // namespace talvo::bridge
