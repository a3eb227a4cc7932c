// Object names a storage request may use: they never leave the bucket's folder of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/storage_service.h"

using talvo::storage::check_object_name;
using talvo::storage::StorageError;

TEST(StorageNames, AcceptsSchoolPaths) {
    // Dots matter only when they make up a whole segment, so "..hidden" and "a..b" are ordinary
    // names.
    for (const char* name :
         {"school/logo-1700000000000.png", "school/1700-My_file.pdf", "s/a/b/c.txt", "s/..hidden", "s/a..b"})
        EXPECT_NO_THROW(check_object_name(name)) << name;
}

TEST(StorageNames, RefusesEscapesAndOddNames) {
    // The explicit length 5 keeps the zero byte; without it the string would end at "s/a", a valid
    // name. The last two names are not valid UTF-8: C0 AF is an overlong form of the slash.
    for (const std::string& name :
         std::vector<std::string>{"", "/abs", "s/", "s//x", "s/./x", "s/../x", "..", "s/a\\b", std::string("s/a\nb"),
                                  std::string("s/a\0b", 5), std::string(1025, 'a'), std::string("s/\xff\xfe.png"),
                                  std::string("s/\xc0\xaf")})
        EXPECT_THROW(check_object_name(name), StorageError) << name;
}
