/*
 * Runs the start-up sequence and turns failures into an exit code. Services are registered and the
 * context built before the shell runs; start_host rewraps the shell's exceptions as FatalError,
 * and run_program reports what escapes.
 */
#include "start_host.hpp"

#include "context_thread.hpp"
#include "fatal_error.hpp"
#include "register_services.hpp"
#include "runtime_folder.hpp"

namespace talvo {

void start_host(Shell& shell, const std::function<AppContext()>& build_context, std::ostream& err) {
    ServiceRegistry services;
    register_services(services);
    const SetupHook setup = [] {};

    AppContext context = build_context_on_thread(build_context, err);
    apply_runtime_folder(context.settings.webview_install_mode);
    try {
        shell.run(std::move(context), services, setup);
    } catch (const SetupError& e) {
        // This handler has to come first: SetupError is also a std::exception, and the general
        // handler would give it the wrong message.
        throw FatalError(FatalError::Plain{}, std::string("Failed to setup app: ") + e.what());
    } catch (const std::exception& e) {
        throw FatalError(std::string("error while running the application: ") + e.what());
    }
}

int run_program(const std::function<void()>& main_function, std::ostream& err) {
    try {
        main_function();
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << std::endl;
    } catch (...) {
        err << "fatal error: unknown failure" << std::endl;
    }
    return 101;
}

}  // namespace talvo
