/*
 * Checks the table of compressed pages built into the program, and the perfect hash that places
 * paths in it. The fixture tests compare the generated table with the files on disk, while others
 * build small tables by hand to reach damaged streams and a large path set. A lookup hashes the
 * path to a slot and compares the path stored there; `get` then also decompresses the entry's
 * stream.
 */
#include "config/embedded_pages.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "config/generator/perfect_hash.hpp"
#include "tests/fixture.hpp"

namespace talvo {
namespace {

TEST(EmbeddedPages, EveryFixtureFileIsFoundWithItsBytes) {
    const EmbeddedPages pages = fixture_pages();
    std::size_t files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(TALVO_FIXTURE_CLIENT)) {
        if (!item.is_regular_file()) continue;
        ++files;
        // Keys use forward slashes, so the path is converted to the generic form on every
        // platform.
        const std::string relative = std::filesystem::relative(item.path(), TALVO_FIXTURE_CLIENT).generic_string();
        const auto body = pages.get("/" + relative);
        ASSERT_TRUE(body.has_value()) << relative;
        EXPECT_EQ(*body, fixture_file(relative)) << relative;
    }
    // The loop shows that no file is missing; equal counts show that the table has no extra
    // entries.
    EXPECT_EQ(pages.entries().size(), files);
}

TEST(EmbeddedPages, LookUpIsAnExactMatch) {
    const EmbeddedPages pages = fixture_pages();
    // No default document, no case folding, no trimming and no resolving of "..": callers must
    // normalise a path before looking it up.
    for (const char* absent : {"", "/", "index.html", "/index.htm", "/index.html/", "/INDEX.HTML",
                               "/assets/app-Ab12Cd34.js ", "/assets/../index.html"})
        EXPECT_EQ(pages.find(absent), nullptr) << absent;
}

TEST(EmbeddedPages, IdenticalFilesShareOneStream) {
    const EmbeddedPages pages = fixture_pages();
    const EmbeddedPage* index = pages.find("/index.html");
    const EmbeddedPage* shell = pages.find("/_shell.html");
    ASSERT_NE(index, nullptr);
    ASSERT_NE(shell, nullptr);
    // Compares addresses, not contents: both entries must point at the same stored bytes.
    EXPECT_EQ(index->brotli.data(), shell->brotli.data());
    // Stored compressed, not as the file's own bytes.
    EXPECT_NE(index->brotli, fixture_file("index.html"));
}

TEST(EmbeddedPages, DamagedStreamCountsAsNotFound) {
    const EmbeddedPages pages = fixture_pages();
    const std::string_view good = pages.find("/index.html")->brotli;
    EXPECT_FALSE(brotli_decompress(good.substr(0, good.size() / 2)).has_value());  // truncated
    EXPECT_FALSE(brotli_decompress("not brotli at all").has_value());
    // A complete stream followed by extra bytes is refused too, so the decoder has to check that
    // all input was used.
    EXPECT_FALSE(brotli_decompress(std::string(good) + "trailing").has_value());

    const std::string broken = "garbage";
    const EmbeddedPage entries[] = {{"/x", broken}};
    // With a single entry there is only slot 0, so "/x" is found and the empty result comes from
    // the decompression.
    const Displacement pairs[] = {{0, 0}};
    EXPECT_FALSE(EmbeddedPages(1, pairs, entries).get("/x").has_value());
}

TEST(PerfectHash, PlacesManyPathsInDistinctSlotsThatLookUpFinds) {
    std::vector<std::string> paths;
    paths.reserve(1000);
    for (int i = 0; i < 1000; ++i) paths.push_back("/assets/module-" + std::to_string(i) + ".js");
    const PerfectHash phf = build_perfect_hash(paths);
    // 1000 paths at five to a pair give 200 pairs.
    EXPECT_EQ(phf.displacements.size(), 200U);  // about five paths a pair

    std::vector<EmbeddedPage> entries(paths.size());
    // `slots[i]` is the position in the table for `paths[i]`, so entries must be stored in slot
    // order and not in input order. The streams can stay empty because `find` does not decompress.
    for (std::size_t i = 0; i < paths.size(); ++i) entries[phf.slots[i]] = {paths[i], ""};
    EXPECT_EQ(std::set<std::uint32_t>(phf.slots.begin(), phf.slots.end()).size(), paths.size());
    const EmbeddedPages pages(phf.key, phf.displacements, entries);
    for (const std::string& p : paths) EXPECT_NE(pages.find(p), nullptr) << p;
    // A path outside the set still hashes to some slot, so only the comparison with the stored
    // path can reject it.
    EXPECT_EQ(pages.find("/assets/module-1000.js"), nullptr);

    EXPECT_EQ(build_perfect_hash(paths).key, phf.key);  // same input, same table
}

// Two equal paths always hash alike and could never get distinct slots, so a duplicate must be an
// error and not an endless search for a key.
TEST(PerfectHash, RejectsEmptyAndDuplicatedPathLists) {
    EXPECT_THROW(build_perfect_hash({}), std::runtime_error);
    EXPECT_THROW(build_perfect_hash({"/a", "/b", "/a"}), std::runtime_error);
    EXPECT_EQ(build_perfect_hash({"/only"}).slots, std::vector<std::uint32_t>{0});
}

}  // namespace
}  // namespace talvo
