#pragma once
// What the start routine needs from the platform's web-view shell.
#include <functional>
#include <stdexcept>

#include "config/app_context.hpp"
#include "service_registry.hpp"

namespace talvo {

using SetupHook = std::function<void()>;

// Creating the windows or the set-up hook failed once the event loop was ready.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Builds the application (services set up in registration order), runs the
    // native event loop on this thread, opens the configured windows and calls
    // `setup` once the loop is ready, and returns when the loop ends. Throws
    // SetupError for a failure at that point and any other exception for a
    // failure to build or run.
    virtual void run(AppContext context, ServiceRegistry& services, const SetupHook& setup) = 0;
};

}  // namespace talvo
