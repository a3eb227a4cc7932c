/*
 * Checks the three steps that choose a response's content type: recognising the body's leading
 * bytes, looking up the path's extension, and combining the two. An empty result from the first
 * step means "not recognised" and lets the extension decide. The extension table has a default, so
 * the combination yields a type in either case.
 */
#include "config/content_type.hpp"

#include <gtest/gtest.h>

#include <string>

namespace talvo {
namespace {

using namespace std::string_literals;

TEST(ContentType, RecognisesFileSignatures) {
    // The `s` suffix keeps embedded zero bytes; a plain C string would end at the first one,
    // leaving "\0asm" empty. The `ftyp` literals are split because a hex escape takes in every hex
    // digit that follows, so the "f" would become part of \x20. A tag name must also be complete:
    // "<p>" counts as HTML, but "<pre>" does not, nor does "<p" with nothing after it.
    const std::pair<std::string, const char*> cases[] = {
        {"\x89PNG\r\n\x1a\n...."s, "image/png"},
        {"\xff\xd8\xff\xe0"s, "image/jpeg"},
        {"GIF89a.."s, "image/gif"},
        {"RIFF\x10\0\0\0WEBPVP8L"s, "image/webp"},
        {"RIFF\x10\0\0\0WAVEfmt "s, "audio/wav"},
        {"\0\0\0\x20"
         "ftypisom"s,
         "video/mp4"},
        {"\0\0\0\x1c"
         "ftypavif"s,
         "image/avif"},
        {"wOF2...."s, "font/woff2"},
        {"wOFF...."s, "font/woff"},
        {"\0\x01\0\0\0\x10"s, "font/ttf"},
        {"OTTO...."s, "font/otf"},
        {"PK\x03\x04...."s, "application/zip"},
        {"\x1f\x8b\x08"s, "application/gzip"},
        {"%PDF-1.7"s, "application/pdf"},
        {"\0asm\x01\0\0\0"s, "application/wasm"},
        {"OggS...."s, "audio/ogg"},
        {"\0\0\x01\0\x01\0"s, "image/vnd.microsoft.icon"},
        // HTML text, after white space and in any case.
        {"<!doctype html><html>"s, "text/html"},
        {"\n  <HTML lang=en>"s, "text/html"},
        {"<!-- comment -->"s, "text/html"},
        {"<p>hi</p>"s, "text/html"},
        // Not recognised: plain text, scripts, style sheets, short bodies, RIFF look-alikes.
        {"User-agent: *"s, ""},
        {"export const a = 1;"s, ""},
        {"body { color: red }"s, ""},
        {"<pre>"s, ""},
        {"<p"s, ""},
        {"XXXX\x10\0\0\0WEBP"s, ""},
        {""s, ""},
    };
    for (const auto& [body, type] : cases) EXPECT_EQ(sniff_content_type(body), type) << body;
}

TEST(ContentType, ExtensionTableAndItsDefault) {
    // Only the part after the last dot counts, so "/a.tar.gz" is looked up as "gz". Unknown
    // extensions, and paths without one such as "/dashboard", fall back to text/html; even
    // "/robots.txt" does.
    const std::pair<const char*, const char*> cases[] = {
        {"/a.bin", "application/octet-stream"},
        {"/a.css", "text/css"},
        {"/a.less", "text/css"},
        {"/a.sass", "text/css"},
        {"/a.styl", "text/css"},
        {"/a.csv", "text/csv"},
        {"/a.html", "text/html"},
        {"/a.ico", "image/vnd.microsoft.icon"},
        {"/a.js", "text/javascript"},
        {"/a.mjs", "text/javascript"},
        {"/a.json", "application/json"},
        {"/a.jsonld", "application/ld+json"},
        {"/a.rtf", "application/rtf"},
        {"/a.svg", "image/svg+xml"},
        {"/a.mp4", "video/mp4"},
        {"/robots.txt", "text/html"},
        {"/dashboard", "text/html"},
        {"/a.tar.gz", "text/html"},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for_extension(path), type) << path;
}

TEST(ContentType, SignatureWinsExceptForSvg) {
    // The bytes win over the name: a WebP image stored as .png is served as WebP.
    EXPECT_EQ(content_type_for("/assets/logo.png", "RIFF\x10\0\0\0WEBPVP8L"s), "image/webp");
    // An HTML page returned for a script path keeps its HTML type and is not labelled as
    // JavaScript.
    EXPECT_EQ(content_type_for("/assets/missing.js", "<!doctype html>"), "text/html");
    // The exception is needed because an SVG may open with a comment, and "<!--" is taken for HTML
    // when sniffed.
    EXPECT_EQ(content_type_for("/icon.svg", "<!-- logo --><svg/>"), "image/svg+xml");
    // Script text has no signature, so the extension decides.
    EXPECT_EQ(content_type_for("/assets/app.js", "export {}"), "text/javascript");
}

}  // namespace
}  // namespace talvo
