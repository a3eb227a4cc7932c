// The seroval JSON form of server-operation requests and replies. The request bodies below
// are what seroval 1.9 produces in the browser for the arguments shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_ops/seroval.h"

using namespace talvo::server_ops;
using json = nlohmann::json;

TEST(Seroval, DecodesFlatArgumentsWithEscapesNullsAndUndefined) {
    // toJSONAsync({data: {code: 'AB"\\é\n<', email: 'a@b.c', n: null, x: undefined}})
    std::string body =
        R"({"t":{"t":10,"i":0,"p":{"k":["data"],"v":[{"t":10,"i":1,"p":{"k":["code","email","n","x"],"v":[)"
        R"({"t":1,"s":"AB\\\"\\\\é\\n\\x3C"},{"t":1,"s":"a@b.c"},{"t":2,"s":0},{"t":2,"s":1}]},"o":0}]},"o":0},"f":127,"m":[]})";
    // Text is unescaped twice: the JSON parser turns \\x3C into \x3C, and the decoder then turns
    // that into '<'. The result is the content of "data", without the wrapper around it.
    json data = decode_request_data(body);
    // Both n and x arrive as nodes of type 2: "s":0 is null and is kept, while "s":1 is undefined
    // and its key is dropped.
    EXPECT_EQ(data, (json{{"code", "AB\"\\é\n<"}, {"email", "a@b.c"}, {"n", nullptr}}));
}

TEST(Seroval, RefusesBodiesOutsideTheForm) {
    // The exception must be SerovalError even for text that is not JSON, so an exception of the
    // JSON library that got through would fail here.
    for (const char* body :
         {"", "nonsense", "{}", R"({"t":{"t":1,"s":"x"}})",
          R"({"t":{"t":10,"i":0,"p":{"k":["data"],"v":[{"t":12,"i":1}]},"o":0},"f":127,"m":[]})",
          R"({"t":{"t":10,"i":0,"p":{"k":["data","extra"],"v":[{"t":1,"s":"x"}]},"o":0},"f":127,"m":[]})",
          // Missing members once read past the end of the object (found by fuzzing).
          R"({"t":{"t":10,"i":0,"p":{"k":["data"]}}})", R"({"t":{"t":10,"i":0,"p":{"v":[]}}})",
          R"({"t":{"t":10,"p":{"k":["data"],"v":[{"t":9}]}}})", R"({"t":{"t":2,"s":"x"}})",
          R"({"t":{"t":10,"p":{"k":["data"],"v":[{"t":1}]}}})"})
        EXPECT_THROW(decode_request_data(body), SerovalError) << body;
}

// The last sample holds a real backslash before x3C. Escaping has to double it, or unescaping
// would turn the text into '<'. The E2 80 A8 and A9 bytes are the Unicode line and paragraph
// separators.
TEST(Seroval, StringEscapesRoundTrip) {
    for (const std::string& text :
         std::vector<std::string>{"plain", "quote \" and \\ backslash", "line\nbreak\r\ttab\b\f", "<script>",
                                  "\xE2\x80\xA8 and \xE2\x80\xA9", "école", "\\x3C stays text"})
        EXPECT_EQ(unescape_string(escape_string(text)), text) << text;
    EXPECT_EQ(escape_string("a<b\"c\n"), "a\\x3Cb\\\"c\\n");
}

TEST(Seroval, EncodesResultsAndErrorsAsCrossReferenceNodes) {
    // Both sides are parsed before comparing, so key order and spacing do not matter. The "i"
    // numbers count the objects from the outside in: 0 for the wrapper, 1 for the result.
    EXPECT_EQ(json::parse(encode_result({{"teacherName", "Ada <Obi>"}})),
              json::parse(R"({"t":10,"i":0,"p":{"k":["result"],"v":[{"t":10,"i":1,"p":{"k":["teacherName"],)"
                          R"("v":[{"t":1,"s":"Ada \\x3CObi>"}]},"o":0}]},"o":0})"));
    // A discarded JSON value stands for undefined, so it is written as the type 2 node with "s":1
    // rather than as null.
    EXPECT_EQ(json::parse(encode_result(json(json::value_t::discarded))),
              json::parse(R"({"t":10,"i":0,"p":{"k":["result"],"v":[{"t":2,"s":1}]},"o":0})"));
    EXPECT_EQ(
        json::parse(encode_error("This invite code is not valid.")),
        json::parse(
            R"({"t":10,"i":0,"p":{"k":["error"],"v":[{"t":13,"i":1,"s":0,"m":"This invite code is not valid."}]},"o":0})"));
}
