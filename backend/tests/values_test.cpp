// Request values against column types, and the one stored form of timestamps.
#include <gtest/gtest.h>

#include "schema/values.h"

using namespace talvo;
using namespace talvo::schema;

namespace {
// Sets just the name and type, so the other column settings keep their defaults in these tests.
Column column(Type type) {
    Column c;
    c.name = "c";
    c.type = type;
    return c;
}
}  // namespace

TEST(Timestamps, NormaliseToFixedWidthUtc) {
    // The offset is subtracted to reach UTC: 13:30 at +01:30 is 12:00, and 00:30 on 1 January at
    // +01:00 falls back to 23:30 in the year before. Extra fraction digits are cut and not
    // rounded, so .123456789 is stored as .123456. One width and one offset let stored times be
    // compared as plain text.
    struct Case {
        const char* input;
        const char* stored;
    } cases[] = {
        {"2026-03-02T12:00:00.000Z", "2026-03-02T12:00:00.000000+00:00"},
        {"2026-03-02T12:00:00.123456789Z", "2026-03-02T12:00:00.123456+00:00"},
        {"2026-03-02 13:30:00+01:30", "2026-03-02T12:00:00.000000+00:00"},
        {"2026-03-02T01:00:00-0200", "2026-03-02T03:00:00.000000+00:00"},
        {"2026-03-02", "2026-03-02T00:00:00.000000+00:00"},
        {"2024-02-29T23:59:59+00:00", "2024-02-29T23:59:59.000000+00:00"},
        {"2026-01-01T00:30:00+01:00", "2025-12-31T23:30:00.000000+00:00"},
        {"2026-03-02T14:00:00+14:00", "2026-03-02T00:00:00.000000+00:00"},
        {"2026-03-02T00:00:00-14:00", "2026-03-02T14:00:00.000000+00:00"},
        {"2026-03-02T12:00:00+05:45", "2026-03-02T06:15:00.000000+00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_timestamp(c.input), c.stored) << c.input;
    // Real calendar days are required, so 30 February is refused. Offsets reach 14:00 in either
    // direction and no further, so +14:01 fails where +14:00 passed above.
    for (const char* bad :
         {"yesterday", "2026-02-30T00:00:00Z", "2026-13-01", "2026-03-02T25:00:00Z", "2026-03-02T12:00:00Zjunk",
          // Offsets no place on earth uses, which would move the stored time by days.
          "2026-03-02T12:00:00+99:99", "2026-03-02T12:00:00+14:01", "2026-03-02T12:00:00-15:00",
          "2026-03-02T12:00:00+05:60", "2026-03-02T12:00:00+0099"})
        EXPECT_THROW(normalize_timestamp(bad), ValueError) << bad;
}

TEST(ColumnValues, AcceptTheirTypeAndRefuseOthers) {
    EXPECT_EQ(from_json(column(Type::Int), 3), db::Value{std::int64_t{3}});
    // A floating-point number is taken for an integer column when it has no fraction; 2.5 is
    // refused below.
    EXPECT_EQ(from_json(column(Type::Int), 3.0), db::Value{std::int64_t{3}});
    EXPECT_EQ(from_json(column(Type::Number), 2.5), db::Value{2.5});
    // Numeric text is accepted and stored as a floating-point number, not as text.
    EXPECT_EQ(from_json(column(Type::Number), "7"), db::Value{7.0});
    EXPECT_EQ(from_json(column(Type::Bool), true), db::Value{std::int64_t{1}});
    EXPECT_EQ(from_json(column(Type::Time), "08:05"), db::Value{std::string("08:05:00")});
    // Letters are stored in lower case, so two spellings of one id compare equal as text.
    EXPECT_EQ(from_json(column(Type::Uuid), "ABCDEF01-2345-4789-8bcd-ef0123456789"),
              db::Value{std::string("abcdef01-2345-4789-8bcd-ef0123456789")});
    EXPECT_EQ(from_json(column(Type::Text), nullptr), db::Value{});
    EXPECT_EQ(from_text(column(Type::Bool), "false"), db::Value{std::int64_t{0}});

    // Near misses of the accepted forms: 1e999 is written as a number but overflows a double, and
    // 24:00 is one past the last hour.
    struct Bad {
        Type type;
        nlohmann::json value;
    } bad[] = {
        {Type::Int, 2.5},
        {Type::Int, "ten"},
        {Type::Number, true},
        {Type::Number, "1e999"},
        {Type::Bool, "yes"},
        {Type::Uuid, "123"},
        {Type::Uuid, 5},
        {Type::Date, "2026-02-30"},
        {Type::Date, "02/03/2026"},
        {Type::Time, "24:00"},
        {Type::Text, nlohmann::json::array()},
        {Type::Text, nlohmann::json::object()},
    };
    for (const auto& b : bad) EXPECT_THROW(from_json(column(b.type), b.value), ValueError) << b.value.dump();
}

// Values from outside are read in time linear in their length, whatever they hold: these once
// ended the process (the old reader recursed once per character).
TEST(ColumnValues, LongAndOutOfRangeInputIsRefusedQuickly) {
    // The text starts with a valid date, so a reader that stopped there would accept it. The long
    // run of spaces before the final x is what makes a backtracking or recursive reader expensive.
    const std::string long_date = "2020-01-01" + std::string(30000, ' ') + "x";
    const std::string long_time = "12:00:00." + std::string(100000, '1');
    EXPECT_THROW(from_json(column(Type::Timestamp), long_date), ValueError);
    EXPECT_THROW(from_json(column(Type::Date), long_date), ValueError);
    // Nine digits of fraction are accepted below, so it is the length that is refused here and not
    // the fraction itself.
    EXPECT_THROW(from_json(column(Type::Time), long_time), ValueError);
    EXPECT_THROW(from_json(column(Type::Uuid), std::string(100000, 'a')), ValueError);
    // 2^64 - 1 once wrapped to -1.
    EXPECT_THROW(from_json(column(Type::Int), nlohmann::json::parse("18446744073709551615")), ValueError);
    EXPECT_THROW(from_json(column(Type::Int), "18446744073709551615"), ValueError);
    // The largest signed 64-bit value must still pass. The JSON parser holds it as unsigned, so
    // the range check has to include this limit exactly.
    EXPECT_EQ(from_json(column(Type::Int), nlohmann::json::parse("9223372036854775807")),
              db::Value{std::int64_t{9223372036854775807}});

    // A time of day drops its fraction, while a timestamp keeps six digits.
    EXPECT_EQ(from_json(column(Type::Time), "12:00:00.123456789"), db::Value{std::string("12:00:00")});
    // A date alone means midnight, and an offset after it still applies: midnight at +01:00 is
    // 23:00 UTC on the day before.
    EXPECT_EQ(normalize_timestamp("2026-03-02 +01:00"), "2026-03-01T23:00:00.000000+00:00");
    EXPECT_EQ(normalize_timestamp("2026-03-02T12:00 Z"), "2026-03-02T12:00:00.000000+00:00");
    // Each of these stops partway through a part that it has begun: the time, the fraction or the
    // offset. Nothing is filled in for them.
    for (const char* bad :
         {"2026-03-02T", "2026-03-02T12", "2026-03-02T12:00:00.", "2026-03-02+1", "2026-03-02T12:00:00+01:3"})
        EXPECT_THROW(normalize_timestamp(bad), ValueError) << bad;
}
