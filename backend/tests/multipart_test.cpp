// Upload bodies in the multipart form storage-js sends.
#include <gtest/gtest.h>

#include "storage/multipart.h"

using namespace talvo::storage;

TEST(Multipart, ReadsFieldsAndTheFileWithItsType) {
    // A delimiter line is two dashes plus the boundary, so the four dashes here become six in the
    // body.
    auto boundary = multipart_boundary("multipart/form-data; boundary=----formdata-undici-0123");
    ASSERT_TRUE(boundary);
    // The length is given because the content holds a zero byte, where a plain C string would end:
    // 24 bytes up to the second line break, then the zero and the x.
    std::string file("\x89PNG\r\n--not-a-boundary\r\n\0x", 26);
    std::string body =
        "------formdata-undici-0123\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n"
        "------formdata-undici-0123\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\n"
        "Content-Type: image/png\r\n\r\n" +
        file + "\r\n------formdata-undici-0123--\r\n";
    auto parts = parse_multipart(body, *boundary);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "cacheControl");
    EXPECT_EQ(parts[0].content, "3600");
    EXPECT_EQ(parts[1].filename, "blob");
    EXPECT_EQ(parts[1].content_type, "image/png");
    // The line break and dashes inside the file stay, while the line break before the closing
    // delimiter is not part of it.
    EXPECT_EQ(parts[1].content, file);
}

TEST(Multipart, OtherTypesAndBrokenBodies) {
    // Another content type gives an empty result; multipart without a boundary throws.
    EXPECT_FALSE(multipart_boundary("text/plain"));
    EXPECT_EQ(*multipart_boundary("Multipart/Form-Data; boundary=\"a b\""), "a b");
    EXPECT_THROW(multipart_boundary("multipart/form-data"), std::invalid_argument);
    for (const char* body : {"", "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nno end", "no delimiter"})
        EXPECT_THROW(parse_multipart(body, "b"), std::invalid_argument) << body;
}
