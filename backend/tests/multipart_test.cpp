// Upload bodies in the multipart form storage-js sends.
#include <gtest/gtest.h>

#include "storage/multipart.h"

using namespace talvo::storage;

TEST(Multipart, ReadsFieldsAndTheFileWithItsType) {
    auto boundary = multipartBoundary("multipart/form-data; boundary=----formdata-undici-0123");
    ASSERT_TRUE(boundary);
    std::string file("\x89PNG\r\n--not-a-boundary\r\n\0x", 26);
    std::string body = "------formdata-undici-0123\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n"
                       "------formdata-undici-0123\r\nContent-Disposition: form-data; name=\"\"; filename=\"blob\"\r\n"
                       "Content-Type: image/png\r\n\r\n" + file + "\r\n------formdata-undici-0123--\r\n";
    auto parts = parseMultipart(body, *boundary);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "cacheControl");
    EXPECT_EQ(parts[0].content, "3600");
    EXPECT_EQ(parts[1].filename, "blob");
    EXPECT_EQ(parts[1].contentType, "image/png");
    EXPECT_EQ(parts[1].content, file);
}

TEST(Multipart, OtherTypesAndBrokenBodies) {
    EXPECT_FALSE(multipartBoundary("text/plain"));
    EXPECT_EQ(*multipartBoundary("Multipart/Form-Data; boundary=\"a b\""), "a b");
    EXPECT_THROW(multipartBoundary("multipart/form-data"), std::invalid_argument);
    for (const char* body : {"", "--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nno end", "no delimiter"})
        EXPECT_THROW(parseMultipart(body, "b"), std::invalid_argument) << body;
}
