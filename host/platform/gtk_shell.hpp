#pragma once
// The web-view shell on GTK and WebKitGTK.
#include "shell.hpp"

namespace talvo::platform {

class GtkShell final : public Shell {
public:
    void run(AppContext context, ServiceRegistry& services, const SetupHook& setup) override;
};

}  // namespace talvo::platform
