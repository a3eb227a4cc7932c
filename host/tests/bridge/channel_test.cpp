/*
 * Checks how messages travel from a ChannelSender through a ChannelHub to a page's fetch, and how
 * ResourceTable issues and retires ids. The channel tests send and fetch under the same id and
 * compare the JSON batches. They expect delivery to have happened by the time the triggering call
 * returns, so nothing waits.
 */
#include "bridge/channel.hpp"
#include "bridge/resource_table.hpp"

#include <gtest/gtest.h>

namespace talvo::bridge {
namespace {

TEST(ChannelArgument, ParsesOnlyTheChannelForm) {
    EXPECT_EQ(parse_channel_argument("__CHANNEL__:12"), 12u);
    EXPECT_EQ(parse_channel_argument("__CHANNEL__:0"), 0u);
    for (const Json& other : {Json("__CHANNEL__:"), Json("__CHANNEL__:1x"), Json("__CHANNEL__:-1"), Json("12"),
                              Json(12), Json(nullptr), Json("__channel__:1")}) {
        EXPECT_FALSE(parse_channel_argument(other)) << other;
    }
}

// Collects what the hub hands to a page's fetch.
struct Fetched {
    std::vector<Json> batches;
    ChannelHub::Delivery delivery() {
        // Captures `this`, so the Fetched object must outlive any fetch the hub still holds.
        return [this](Json batch) { batches.push_back(std::move(batch)); };
    }
};

TEST(Channel, NumbersMessagesAndEndsWithTheCountWhenReleased) {
    auto hub = std::make_shared<ChannelHub>();
    {
        // The inner scope destroys the sender before the fetch, which adds the end marker. Its
        // index, 2, equals the number of messages sent.
        ChannelSender sender(hub, 5);
        sender.send({{"event", "Started"}});
        sender.send("second");
    }
    Fetched fetched;
    hub->fetch(5, fetched.delivery());
    ASSERT_EQ(fetched.batches.size(), 1u);
    EXPECT_EQ(
        fetched.batches[0],
        Json::parse(
            R"([{"index":0,"message":{"event":"Started"}},{"index":1,"message":"second"},{"index":2,"end":true}])"));
}

TEST(Channel, AFetchWaitsForTheNextMessage) {
    auto hub = std::make_shared<ChannelHub>();
    Fetched fetched;
    // Fetches before a sender even exists; the request has to stay pending.
    hub->fetch(1, fetched.delivery());
    EXPECT_TRUE(fetched.batches.empty());

    auto sender = std::make_unique<ChannelSender>(hub, 1);
    sender->send(42);
    ASSERT_EQ(fetched.batches.size(), 1u);
    EXPECT_EQ(fetched.batches[0], Json::parse(R"([{"index":0,"message":42}])"));

    // The first fetch has been answered, so another is needed to receive the end marker. Numbering
    // carries on at 1.
    hub->fetch(1, fetched.delivery());
    sender.reset();
    ASSERT_EQ(fetched.batches.size(), 2u);
    EXPECT_EQ(fetched.batches[1], Json::parse(R"([{"index":1,"end":true}])"));
}

TEST(Channel, MessagesForAReplacedPageAreDropped) {
    auto hub = std::make_shared<ChannelHub>();
    ChannelSender old_page(hub, 1);
    old_page.send("kept until the page goes");
    // Clears the hub, which lives on; `hub.reset()` in the next test drops the pointer instead.
    hub->reset();
    EXPECT_FALSE(old_page.is_open());
    old_page.send("dropped");

    // Reuses id 1 while the old sender still exists. A batch with only "fresh" at index 0 shows
    // that the old messages are gone and numbering has restarted.
    ChannelSender new_page(hub, 1);
    EXPECT_TRUE(new_page.is_open());
    new_page.send("fresh");
    Fetched fetched;
    hub->fetch(1, fetched.delivery());
    ASSERT_EQ(fetched.batches.size(), 1u);
    EXPECT_EQ(fetched.batches[0], Json::parse(R"([{"index":0,"message":"fresh"}])"));
}

TEST(Channel, SendingAfterTheHubIsGoneDoesNothing) {
    auto hub = std::make_shared<ChannelHub>();
    ChannelSender sender(hub, 1);
    hub.reset();
    sender.send("nobody listens");
    EXPECT_FALSE(sender.is_open());
}

struct Bytes : Resource {
    explicit Bytes(std::string text) : text(std::move(text)) {}
    std::string text;
};
struct Other : Resource {};

TEST(ResourceTable, KeepsObjectsUntilClosed) {
    ResourceTable table;
    auto first = table.add(std::make_shared<Bytes>("abc"));
    auto second = table.add(std::make_shared<Other>());
    EXPECT_NE(first, second);
    EXPECT_EQ(table.get<Bytes>(first)->text, "abc");
    // The id is live but names another type, which must throw just like an unknown id.
    EXPECT_THROW(table.get<Bytes>(second), std::runtime_error);

    table.close(first);
    EXPECT_THROW(table.get<Bytes>(first), std::runtime_error);
    // Written out instead of EXPECT_THROW because the message is compared too; FAIL ends the test
    // if nothing is thrown.
    try {
        table.close(first);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), ("resource id " + std::to_string(first) + " is invalid").c_str());
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_GT(table.add(std::make_shared<Other>()), second);  // ids are not reused
}

}  // namespace
}  // namespace talvo::bridge
