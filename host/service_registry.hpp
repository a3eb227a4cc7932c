#pragma once
// The native services the pages call through the request bridge, and the ordered
// list in which the start routine registers them.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "bridge/router.hpp"
#include "config/app_context.hpp"

namespace talvo {

class Service {
public:
    virtual ~Service() = default;
    // The name under which the pages address the service's commands.
    virtual std::string_view name() const = 0;
    // Called once the application is built, in registration order. A throw ends
    // the start-up.
    virtual void setup(const AppContext& context) = 0;
    // Then offers its commands to the pages through the request bridge.
    virtual void add_commands(bridge::Router&) {}
};

class ServiceRegistry {
public:
    void add(std::unique_ptr<Service> service) { services_.push_back(std::move(service)); }

    void setup_all(const AppContext& context) {
        for (const auto& service : services_) service->setup(context);
    }

    void add_commands_all(bridge::Router& router) {
        for (const auto& service : services_) service->add_commands(router);
    }

    Service* find(std::string_view name) const {
        for (const auto& service : services_)
            if (service->name() == name) return service.get();
        return nullptr;
    }

    std::span<const std::unique_ptr<Service>> services() const { return services_; }

private:
    std::vector<std::unique_ptr<Service>> services_;
};

}  // namespace talvo
