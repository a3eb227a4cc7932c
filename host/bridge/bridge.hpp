#pragma once

#include "bridge/router.hpp"
#include "bridge/session.hpp"
#include "bridge/worker_pool.hpp"
#include "config/grants/access_grants.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace talvo::bridge {

// The native end of the request bridge: the run key, the page scripts that carry it, and the
// router that serves the relay's messages. The services registered on the router must outlive it.
class Bridge {
public:
    // `private_origin` is the shell's own origin, scheme and host ("talvo://app").
    Bridge(const grants::AccessGrants& grants, std::string private_origin,
           std::size_t workers = WorkerPool::default_worker_count());

    Router& router() { return router_; }
    const std::string& private_origin() const { return private_origin_; }

    std::string relay_script() const;
    std::string_view page_script() const;

    // One message of the relay, from the page now shown at `page_uri`. `reply` receives the reply
    // text on whichever thread finished the command.
    void handle_message(std::string_view text, std::string_view page_uri, std::shared_ptr<Session> session,
                        std::function<void(std::string)> reply);

private:
    std::string run_key_;
    std::string private_origin_;
    WorkerPool workers_;
    Router router_;
};

}  // namespace talvo::bridge
