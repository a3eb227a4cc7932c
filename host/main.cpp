// talvo-lumenfold: the desktop host. Started without options of its own.
#include <iostream>

#include "config/app_context.hpp"
#include "platform/gtk_shell.hpp"
#include "start_host.hpp"

namespace talvo {

int host_main(int, char**) { return run_program(&app_main, std::cerr); }

void app_main() { start_host(); }

void start_host() {
    platform::GtkShell shell;
    start_host(
        shell, [] { return build_app_context(client_pages()); }, std::cerr);
}

}  // namespace talvo

int main(int argc, char** argv) { return talvo::host_main(argc, argv); }
