// The reply budget's arithmetic (what a nested embed really adds to a reply) and the request
// log's lines (what they may and may not say).
#include <gtest/gtest.h>

#include "http/request_log.h"
#include "rest/reply_budget.h"

using namespace talvo;

TEST(ReplyBudget, CountsNestedRowsOnceAndStopsPastABound) {
    // A parent holds its children's text: once it is finished they are not counted again.
    rest::ReplyBudget nested({100, 1000});
    EXPECT_TRUE(nested.embedded(30, 2));
    EXPECT_TRUE(nested.embedded(30, 2));
    EXPECT_TRUE(nested.embedded(70, 1));   // holds the two above: 70 bytes so far, not 130
    EXPECT_TRUE(nested.embedded(25, 2));   // a child of the next level-1 row: 95
    EXPECT_FALSE(nested.embedded(10, 2));  // 105: over
    EXPECT_EQ(nested.refusal().status, 400);
    EXPECT_EQ(nested.refusal().code, "54000");

    // Finished reply rows count through the body; their embedded rows are in it already.
    rest::ReplyBudget rows({100, 1000});
    EXPECT_TRUE(rows.embedded(60, 1));
    EXPECT_NO_THROW(rows.row_done(80));
    EXPECT_TRUE(rows.embedded(20, 1));  // 80 + 20
    EXPECT_FALSE(rows.embedded(1, 1));  // 101
    rest::ReplyBudget body({100, 1000});
    EXPECT_NO_THROW(body.row_done(100));
    EXPECT_THROW(body.row_done(101), rest::ApiError);

    rest::ReplyBudget count({1000000, 3});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(count.embedded(1, 1 + i % 2));
    EXPECT_FALSE(count.embedded(1, 1));
    EXPECT_NE(std::string(count.refusal().what()).find("more than 3 rows"), std::string::npos);
}

TEST(RequestLog, KeepsParameterNamesAndDropsTheirValues) {
    struct Case {
        const char* target;
        const char* logged;
    };
    const Case cases[] = {
        {"/rest/v1/classes", "/rest/v1/classes"},
        {"/rest/v1/classes?select=id,name&school_id=eq.42&order=name.asc", "/rest/v1/classes?select&school_id&order"},
        {"/auth/v1/token?grant_type=password", "/auth/v1/token?grant_type"},
        {"/auth/v1/verify?token=abc&type=signup&redirect_to=x", "/auth/v1/verify?token&type&redirect_to"},
        {"/x?flag&&=value-without-name&a=1", "/x?flag&a"},
        {"/x?", "/x"},
        {"/caf\xc3\xa9/%20?n\x01me=1", "/caf%C3%A9/%20?n%01me"},
    };
    for (const auto& c : cases) EXPECT_EQ(http::loggable_target(c.target), c.logged) << c.target;
}

TEST(RequestLog, OneLineWithTimeStatusDurationSizeAndTheSlowMark) {
    http::LogEntry entry;
    entry.arrived = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797532190123));
    entry.method = "GET";
    entry.target = "/rest/v1/students?select=*&last_name=eq.Secret";
    entry.status = 200;
    entry.milliseconds = 1000;
    entry.bytes = 512;
    EXPECT_EQ(http::format_log_line(entry),
              "2026-12-17T18:29:50.123Z GET /rest/v1/students?select&last_name 200 1000ms 512B\n");
    entry.milliseconds = 1001;
    EXPECT_EQ(http::format_log_line(entry),
              "2026-12-17T18:29:50.123Z GET /rest/v1/students?select&last_name 200 1001ms 512B slow\n");
    entry.method = "-";
    entry.target = "-";
    entry.status = 431;
    entry.milliseconds = 3;
    EXPECT_EQ(http::format_log_line(entry), "2026-12-17T18:29:50.123Z - - 431 3ms 512B\n");
}
