/*
 * Ties message parsing, origin classification and command routing together. The run key made at
 * construction goes into the relay script and is handed to the parser for each message, so script
 * and messages must come from the same Bridge.
 */
#include "bridge/bridge.hpp"

#include "bridge/page_scripts.hpp"
#include "bridge/wire.hpp"

#include <exception>

namespace talvo::bridge {

// The router receives workers_, so the pool must stay declared before it; the router is then also
// destroyed first.
Bridge::Bridge(const grants::AccessGrants& grants, std::string private_origin, std::size_t workers)
    : run_key_(generate_run_key()),
      private_origin_(std::move(private_origin)),
      workers_(workers),
      router_(grants, workers_) {}

std::string Bridge::relay_script() const { return bridge::relay_script(run_key_); }

std::string_view Bridge::page_script() const { return bridge::page_script(); }

void Bridge::handle_message(std::string_view text, std::string_view page_uri, std::shared_ptr<Session> session,
                            std::function<void(std::string)> reply) {
    Request request;
    try {
        request = parse_request(text, run_key_);
    } catch (const std::exception& error) {
        // A message that cannot be parsed is answered at once on the calling thread and never
        // reaches the router.
        return reply(format_reply(Outcome::failure(error.what())));
    }
    // Set from the page's address after parsing, so the message text has no say in it, and before
    // the request is moved away.
    request.origin = classify_origin(page_uri, private_origin_);
    router_.dispatch(std::move(request), std::move(session),
                     [reply = std::move(reply)](const Outcome& outcome) { reply(format_reply(outcome)); });
}

}  // namespace talvo::bridge
