/*
 * Checks that a restart runs the clean-up, starts a new copy of the program and then ends the old
 * one with status 0. The clean-up and end steps are passed in as callbacks, so the test process
 * survives and can look at what happened. The new copy is a real child process, so its effect is
 * seen only through a file that wait_for_file polls.
 */
#include "services/process/restart.hpp"

#include "tests/services/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace talvo::process {
namespace {

// Polls for about five seconds (500 rounds of 10 ms). The trailing newline marks a finished write,
// so a missing or half-written file just leads to another round, and a timeout gives an empty
// string.
std::string wait_for_file(const std::filesystem::path& file) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().ends_with("\n")) return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

TEST(Restart, CleansUpStartsTheSameProgramWithTheSameArgumentsAndEndsWithZero) {
    testing::TempFolder temp;
    auto out = temp.path() / "args.txt";
    std::vector<std::string> steps;
    // Starts at -1 so that a 0 later proves the end callback ran.
    int status = -1;
    // sh stands in for the program: it writes the arguments it was started with.
    RestartService service({"sh", "-c", "echo \"$0 $1\" > \"$2\"", "first", "second arg", out.string()},
                           {[&] { steps.push_back("clean-up"); },
                            [&](int code) {
                                steps.push_back("end");
                                status = code;
                            }},
                           "/bin/sh");
    service.restart();
    EXPECT_EQ(steps, (std::vector<std::string>{"clean-up", "end"}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(wait_for_file(out), "first second arg\n");
}

TEST(Restart, EndsEvenWhenTheNewCopyCannotStart) {
    // Both the clean-up and the start fail here, and neither may keep the end callback from
    // running with 0.
    int status = -1;
    RestartService service({"talvo-lumenfold"},
                           {[] { throw std::runtime_error("clean-up failed"); }, [&](int code) { status = code; }},
                           "/nonexistent/talvo-lumenfold");
    service.restart();
    EXPECT_EQ(status, 0);
}

TEST(Restart, FindsTheRunningExecutableAndItsArguments) {
    auto executable = current_executable();
    EXPECT_TRUE(executable.is_absolute());
    // Tied to the name of the test binary, so renaming that target breaks this test.
    EXPECT_EQ(executable.filename(), "services_tests");

    auto arguments = current_arguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_TRUE(arguments[0].ends_with("services_tests"));
    EXPECT_EQ(arguments.size(), static_cast<std::size_t>(::testing::internal::GetArgvs().size()));
}

}  // namespace
}  // namespace talvo::process
