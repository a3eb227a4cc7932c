#include "auth/hash_gate.h"

#include <gtest/gtest.h>

#include <functional>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using talvo::auth::HashGate;
using talvo::auth::HashingBusy;
using Use = HashGate::Use;

namespace {

void wait_until(const std::function<bool()>& done) {
    while (!done()) std::this_thread::yield();
}

}  // namespace

// One slot, held: a waiting sign-in goes before a new-password hash that waited first, and a
// second new-password hash is refused at once instead of tying up another thread.
TEST(HashGate, SignInsGoFirstAndNewPasswordWaitersAreBounded) {
    HashGate gate(1);
    std::mutex mutex;
    std::vector<std::string> order;
    auto run = [&](Use use, const char* name) {
        HashGate::Turn turn(gate, use);
        std::lock_guard lock(mutex);
        order.emplace_back(name);
    };

    std::optional<HashGate::Turn> held;
    held.emplace(gate, Use::SignIn);
    std::thread new_password(run, Use::NewPassword, "new password");
    wait_until([&] { return gate.waiting(Use::NewPassword) == 1; });
    EXPECT_THROW(HashGate::Turn(gate, Use::NewPassword), HashingBusy);
    std::thread sign_in(run, Use::SignIn, "sign-in");
    wait_until([&] { return gate.waiting(Use::SignIn) == 1; });

    held.reset();
    sign_in.join();
    new_password.join();
    EXPECT_EQ(order, (std::vector<std::string>{"sign-in", "new password"}));
    EXPECT_EQ(gate.waiting(Use::SignIn) + gate.waiting(Use::NewPassword), 0u);
}

// Sign-in checks are never refused: they queue however many wait.
TEST(HashGate, SignInsQueueWithoutLimit) {
    HashGate gate(1);
    std::optional<HashGate::Turn> held;
    held.emplace(gate, Use::NewPassword);
    std::vector<std::thread> sign_ins;
    sign_ins.reserve(5);
    for (int i = 0; i < 5; ++i) sign_ins.emplace_back([&] { HashGate::Turn turn(gate, Use::SignIn); });
    wait_until([&] { return gate.waiting(Use::SignIn) == 5; });
    held.reset();
    for (auto& t : sign_ins) t.join();
    EXPECT_EQ(gate.waiting(Use::SignIn), 0u);
}
