/*
 * Tests the start of the program without opening a window. run_start chains the real pieces:
 * run_program turns exceptions into an exit status, start_host builds the context and registers
 * the services, and RecordingShell takes the place of the window system and notes what it was
 * given. Reports go to a string stream, so a test can compare both the status and the text.
 * Building the context on its own thread and the finished settings are tested separately.
 */
#include "start_host.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <sstream>
#include <string>
#include <vector>

#include "context_thread.hpp"
#include "fatal_error.hpp"
#include "tests/fixture.hpp"

namespace talvo {
namespace {

AppContext test_context() { return build_app_context(fixture_pages()); }

// Records what the start routine hands to the shell and fails as told.
class RecordingShell final : public Shell {
public:
    std::function<void()> fail;
    std::vector<std::string> services;
    std::string window_title;
    bool setup_called = false;

    void run(AppContext context, ServiceRegistry& registry, const SetupHook& setup) override {
        // Services are set up before the window title is read and before the failure is raised, so
        // a failing shell has still been given its services.
        registry.setup_all(context);
        for (const auto& service : registry.services()) services.emplace_back(service->name());
        window_title = context.settings.windows.at(0).title;
        // Throws ahead of setup, which is why setup_called must stay false in the failure cases.
        // An empty function means no failure.
        if (fail) fail();
        setup();
        setup_called = true;
    }
};

int run_start(RecordingShell& shell, const std::function<AppContext()>& build, std::string& err) {
    std::ostringstream out;
    // Both functions write to the same stream, so the collected text keeps the order in which the
    // reports were made.
    const int status = run_program([&] { start_host(shell, build, out); }, out);
    err = out.str();
    return status;
}

TEST(StartHost, RegistersServicesInOrderAndExitsZeroWhenTheLoopEnds) {
    RecordingShell shell;
    std::string err;
    EXPECT_EQ(run_start(shell, test_context, err), 0);
    EXPECT_EQ(shell.services, (std::vector<std::string>{"sql", "updater", "process"}));
    EXPECT_EQ(shell.window_title, "Talvo Lumenfold");
    EXPECT_TRUE(shell.setup_called);
    EXPECT_EQ(err, "");
}

TEST(StartHost, ContextIsBuiltOnANamedThreadWithAnEightMebibyteStack) {
    // Filled in by the other thread through references and read here without a lock, which is
    // sound only because the call returns after that thread has delivered its context.
    std::size_t stack = 0;
    // Linux limits a thread name to 16 bytes including the terminator; "build-app-ctx" needs 14.
    char name[16] = {};
    std::ostringstream err;
    build_context_on_thread(
        [&] {
            pthread_attr_t attributes;
            pthread_getattr_np(pthread_self(), &attributes);
            pthread_attr_getstacksize(&attributes, &stack);
            pthread_attr_destroy(&attributes);
            pthread_getname_np(pthread_self(), name, sizeof name);
            return test_context();
        },
        err);
    // At least, not exactly: the system may round a requested stack size up. The bound is 8388608
    // bytes.
    EXPECT_GE(stack, 8u * 1024 * 1024);
    EXPECT_STREQ(name, "build-app-ctx");
}

TEST(StartHost, EveryFailureEndsWithStatus101AndItsReport) {
    struct Case {
        const char* what;
        std::function<AppContext()> build;
        std::function<void()> shell_failure;
        std::vector<std::string> report;  // lines expected on standard error, in order
    };
    // The kind of exception decides the report. A plain runtime_error from the shell reads as a
    // failure while running, a SetupError as a failed set-up, and a failed context build leaves
    // two lines, one from the thread and one from its caller.
    const Case cases[] = {
        {"context build fails",
         []() -> AppContext { throw std::runtime_error("out of memory"); },
         nullptr,
         {"thread 'build-app-ctx' failed: out of memory", "the generated application context failed during creation"}},
        {"the shell cannot run",
         test_context,
         [] { throw std::runtime_error("cannot open the display"); },
         {"error while running the application: cannot open the display"}},
        {"window creation or set-up fails",
         test_context,
         [] { throw SetupError("the web-view runtime is missing WebKitWebProcess"); },
         {"Failed to setup app: the web-view runtime is missing WebKitWebProcess"}},
    };
    for (const Case& c : cases) {
        RecordingShell shell;
        shell.fail = c.shell_failure;
        std::string err;
        EXPECT_EQ(run_start(shell, c.build, err), 101) << c.what;
        std::size_t at = 0;
        for (const std::string& line : c.report) {
            // Each search starts where the previous line was found, so lines in the wrong order
            // fail. After a miss the position is npos and the remaining searches miss as well.
            at = err.find(line, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": " << line << "\n in: " << err;
        }
        EXPECT_FALSE(shell.setup_called) << c.what;
    }
}

TEST(StartHost, ThreadThatCannotBeCreatedIsReportedWithItsLocation) {
    std::ostringstream err;
    // A thread that cannot be created raises FatalError in the caller, so this report is read from
    // the exception and not from the stream.
    try {
        // No system gives a thread this much stack.
        build_context_on_thread(test_context, err, std::size_t{1} << 60);
        FAIL() << "the thread was created";
    } catch (const FatalError& e) {
        const std::string report = e.what();
        EXPECT_NE(report.find("context_thread.cpp:"), std::string::npos) << report;
        EXPECT_NE(report.find("unable to create thread with 8MiB stack: "), std::string::npos) << report;
    }
}

TEST(StartHost, ProgramThatReturnsExitsZero) {
    std::ostringstream err;
    EXPECT_EQ(run_program([] {}, err), 0);
    EXPECT_EQ(run_program([] { throw FatalError("boom"); }, err), 101);
    EXPECT_NE(err.str().find("boom"), std::string::npos);
}

TEST(AppContext, CarriesTheConfiguredIdentityWindowAndUpdater) {
    const AppContext context = test_context();
    const AppSettings& s = context.settings;
    EXPECT_EQ(s.product_name, "Talvo Lumenfold");
    EXPECT_EQ(s.version, "0.5.0");
    EXPECT_EQ(s.identifier, "org.talvo.lumenfold");
    // Stops the test here if the list has another size, since the next line indexes it.
    ASSERT_EQ(s.windows.size(), 1u);
    const WindowSettings& w = s.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.title, "Talvo Lumenfold");
    EXPECT_EQ(w.page, "index.html");
    EXPECT_EQ(std::make_pair(w.width, w.height), std::make_pair(1280, 800));
    EXPECT_EQ(std::make_pair(w.min_width, w.min_height), std::make_pair(960, 600));
    EXPECT_FALSE(s.content_security_policy.has_value());
    EXPECT_EQ(s.webview_install_mode.kind, WebViewInstallMode::Kind::DownloadBootstrapper);
    ASSERT_EQ(s.updater.endpoints.size(), 1u);
    EXPECT_TRUE(s.updater.endpoints[0].starts_with("https://"));
    EXPECT_TRUE(s.updater.endpoints[0].ends_with("/downloads/latest.json"));
    EXPECT_EQ(s.updater.pubkey.size(), 152u);
    EXPECT_FALSE(s.updater.windows.has_value());
    EXPECT_EQ(context.package.name, "Talvo Lumenfold");
    EXPECT_EQ(context.package.version.to_string(), "0.5.0");
    EXPECT_EQ(context.package.authors, "you");
    EXPECT_EQ(context.package.crate_name, "app");
    EXPECT_EQ(context.default_icon.rgba.size(), 4096u);
    // Pages are looked up with a leading slash, although the window setting above names the same
    // page without one.
    EXPECT_NE(context.pages.find("/index.html"), nullptr);
}

}  // namespace
}  // namespace talvo
