// Request decoding and routing of the HTTP front, without sockets.
#include <gtest/gtest.h>

#include "http/server.h"
#include "web/static_site.h"

using namespace talvo;
using namespace talvo::http;

// The query string is split at & and = before the pieces are decoded, so an encoded %2C inside a
// value can never be taken for syntax.
TEST(QueryStrings, DecodeAsBrowsersEncode) {
    auto params = parse_query_string(
        "select=id%2Cname&name=eq.a+b&t=gt.2026-01-01T00%3A00%3A00%2B00%3A00&date=gte.1&date=lte.2&flag&=x");
    EXPECT_EQ(params.find("select")->second, "id,name");
    EXPECT_EQ(params.find("name")->second, "eq.a b");
    // The offset's plus is sent as %2B and stays a plus, while the bare + in eq.a+b one line up
    // becomes a space. Mixing the two would turn +00:00 into " 00:00" and spoil the timestamp.
    EXPECT_EQ(params.find("t")->second, "gt.2026-01-01T00:00:00+00:00");
    // Both entries must survive: gte.1 and lte.2 together make a range, and a map holding one
    // value per name would lose one end of it.
    EXPECT_EQ(params.count("date"), 2u);
    EXPECT_EQ(params.find("flag")->second, "");
    // %zz is not hex and %4 is cut short; both pass through unchanged instead of being refused or
    // read past the end.
    EXPECT_EQ(percent_decode("%zz%4", false), "%zz%4");
    // The false argument keeps + as it is, while %20 still becomes a space.
    EXPECT_EQ(percent_decode("a+b%20c", false), "a+b c");
}

TEST(Routing, MatchesPathsMethodsAndOrigins) {
    settings::Settings s;
    s.client_origins.push_back("http://app.example");
    Server server(s);
    // The capture group takes letters, digits and underscores only, so neither /students/extra nor
    // /../etc fits the pattern, and both end as 404 below.
    server.route("GET", R"(/rest/v1/([A-Za-z0-9_]+))",
                 [](const Request& req, Response& res) { res.set_content(req.matches[1], "text/plain"); });
    // An empty origin leaves the header out altogether, which is not the same request as one with
    // an empty Origin header.
    auto call = [&](std::string method, std::string path, const std::string& origin = "") {
        Request req;
        req.method = std::move(method);
        req.path = std::move(path);
        if (!origin.empty()) req.headers.emplace("origin", origin);
        return server.answer(req);
    };
    EXPECT_EQ(call("GET", "/rest/v1/students").body, "students");
    // Only GET was registered, yet HEAD is answered by the same route. DELETE on the same path
    // gives 405, because the path is known and only the method is not.
    EXPECT_EQ(call("HEAD", "/rest/v1/students").status, 200);
    EXPECT_EQ(call("DELETE", "/rest/v1/students").status, 405);
    EXPECT_EQ(call("GET", "/rest/v1/students/extra").status, 404);
    EXPECT_EQ(call("GET", "/rest/v1/../etc").status, 404);

    auto allowed = call("OPTIONS", "/rest/v1/students", "http://APP.example");
    EXPECT_EQ(allowed.status, 204);
    // The configured host is lower case and still matches, but the header repeats the origin
    // exactly as the caller spelled it.
    EXPECT_EQ(allowed.headers.find("Access-Control-Allow-Origin")->second, "http://APP.example");
    EXPECT_EQ(call("GET", "/rest/v1/x", "http://localhost:5173").headers.count("Access-Control-Allow-Origin"), 1u);
    EXPECT_EQ(call("GET", "/rest/v1/x", "talvo://localhost").headers.count("Access-Control-Allow-Origin"), 1u);
    // Each of these resembles an accepted origin without being one: a host that merely starts with
    // localhost, or a port that is not a number. A prefix comparison would let them in.
    for (const char* foreign :
         {"https://evil.example", "http://localhost.evil.example", "http://127.0.0.1:80x", "null"})
        EXPECT_EQ(call("GET", "/rest/v1/x", foreign).headers.count("Access-Control-Allow-Origin"), 0u) << foreign;
}

// Documents allow their own inline scripts by hash and nothing else inline; framing only by
// the same origin.
TEST(DocumentPolicy, HashesInlineScriptsOnly) {
    std::string html =
        "<html><script>alert(1)</script><script type=\"module\" src=\"/a.js\"></script>"
        "<script data-x=\"\">b()</script></html>";
    std::string policy = web::document_policy(html, "http://127.0.0.1:9");
    // sha256("alert(1)") and sha256("b()"), base64.
    EXPECT_NE(policy.find("script-src 'self' 'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=' 'sha256-"),
              std::string::npos)
        << policy;
    // Cut out the one directive, up to its semicolon, so that the word "unsafe" in some other
    // directive cannot decide this check.
    auto scripts = policy.substr(policy.find("script-src"),
                                 policy.find(';', policy.find("script-src")) - policy.find("script-src"));
    EXPECT_EQ(scripts.find("unsafe"), std::string::npos) << scripts;
    EXPECT_NE(policy.find("connect-src 'self' http://127.0.0.1:9"), std::string::npos);
    EXPECT_NE(policy.find("frame-ancestors 'self'"), std::string::npos);
}

// Requests as the server reads them off the wire: Beast's parser with our limits and decoding.
TEST(RequestParsing, DecodesRequestsAndRefusesMalformedOnes) {
    RequestLimits limits;
    limits.max_body_bytes = 1024;
    auto ok = parse_request(
        "POST /rest/v1/x?a=%C3%A9&b=1 HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
        "3\r\nabc\r\n0\r\n\r\n",
        limits);
    ASSERT_TRUE(ok.request);
    EXPECT_EQ(ok.request->path, "/rest/v1/x");
    EXPECT_EQ(ok.request->param("a"), "\xC3\xA9");
    EXPECT_EQ(ok.request->body, "abc");

    // Sizes over the limit give 413 and unreadable ones 400. Chunk size 401 is hex for 1025, one
    // past the limit of 1024, while seventeen f digits need 68 bits and fit no 64-bit size. %FF
    // and %C0%AF decode to bytes that are not valid UTF-8.
    struct Case {
        std::string raw;
        int status;
    } cases[] = {
        // A negative chunk size once wrapped past the body limit.
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n-100\r\nx", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\n", 400},  // overflows
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n401\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: 2000\r\n\r\n", 413},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"GET / HTTP/1.1\r\nX: " + std::string(70000, 'a') + "\r\n\r\n", 431},
        {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"GET /?q=%FF HTTP/1.1\r\n\r\n", 400},
        {"GET /%C0%AF HTTP/1.1\r\n\r\n", 400},
        {"NOT A REQUEST\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        auto parsed = parse_request(c.raw, limits);
        // Messages show the first 60 characters only, since one of the requests is over 70,000
        // bytes long.
        EXPECT_FALSE(parsed.request) << c.raw.substr(0, 60);
        EXPECT_EQ(parsed.status, c.status) << c.raw.substr(0, 60);
    }
}
