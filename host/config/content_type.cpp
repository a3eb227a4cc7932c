/*
 * Picks a MIME type by comparing a body's first bytes with a signature table, then with a list of
 * HTML tags, and falls back to the path's extension when neither matches. The first table row that
 * fits decides, so row order is part of the logic. An empty result from the sniffing step means
 * "not recognised" and is what hands control to the extension look-up. That look-up has a default,
 * so the combined answer is never empty. The returned views point at string literals and stay
 * valid for the whole run.
 */
#include "config/content_type.hpp"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace talvo {
namespace {

// The size test has to come first: substr throws when the offset lies beyond the end, as with a
// 3-byte body and offset 8.
bool starts_with_at(std::string_view body, std::size_t offset, std::string_view magic) {
    return body.size() >= offset + magic.size() && body.substr(offset, magic.size()) == magic;
}

using namespace std::string_view_literals;

struct Signature {
    std::size_t offset;
    // Written with the sv suffix in the table so that zero bytes count: the icon signature keeps
    // all four of its bytes, where a plain C string would end at the first.
    std::string_view magic;
    std::string_view type;
};

// Checked in order; the longer, more specific signatures come first.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{0, "\xff\xd8\xff"sv, "image/jpeg"},
    Signature{0, "GIF87a"sv, "image/gif"},
    Signature{0, "GIF89a"sv, "image/gif"},
    Signature{8, "WEBP"sv, "image/webp"},  // after "RIFF" and the chunk size
    Signature{8, "WAVE"sv, "audio/wav"},
    Signature{8, "AVI "sv, "video/x-msvideo"},
    Signature{4, "ftypavif"sv, "image/avif"},
    Signature{4, "ftypheic"sv, "image/heic"},
    Signature{4, "ftypqt  "sv, "video/quicktime"},
    Signature{4, "ftyp"sv, "video/mp4"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    Signature{0, "II*\x00"sv, "image/tiff"},
    Signature{0, "MM\x00*"sv, "image/tiff"},
    Signature{0, "wOFF"sv, "font/woff"},
    Signature{0, "wOF2"sv, "font/woff2"},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"},
    Signature{0, "OTTO"sv, "font/otf"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "\x1f\x8b"sv, "application/gzip"},
    Signature{0, "7z\xbc\xaf\x27\x1c"sv, "application/x-7z-compressed"},
    Signature{0, "Rar!\x1a\x07"sv, "application/vnd.rar"},
    Signature{0, "%PDF-"sv, "application/pdf"},
    Signature{0, "\0asm"sv, "application/wasm"},
    Signature{0, "\x1a\x45\xdf\xa3"sv, "video/webm"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{0, "ID3"sv, "audio/mpeg"},
};

// Leading tags that mark a body as an HTML document, matched case-insensitively
// after leading white space and followed by a space or ">".
constexpr std::array kHtmlTags{"<!doctype html"sv,
                               "<html"sv,
                               "<head"sv,
                               "<script"sv,
                               "<iframe"sv,
                               "<h1"sv,
                               "<div"sv,
                               "<font"sv,
                               "<table"sv,
                               "<a"sv,
                               "<style"sv,
                               "<title"sv,
                               "<b"sv,
                               "<body"sv,
                               "<br"sv,
                               "<p"sv,
                               "<!--"sv};

// Skips leading white space, then tries each tag against what follows. "\n <HTML>" matches "<html"
// because the body is lower-cased while comparing; the tags themselves must therefore be stored in
// lower case.
bool looks_like_html(std::string_view body) {
    std::size_t i = 0;
    while (i < body.size() &&
           (body[i] == ' ' || body[i] == '\t' || body[i] == '\n' || body[i] == '\r' || body[i] == '\f'))
        ++i;
    const std::string_view rest = body.substr(i);
    for (const std::string_view tag : kHtmlTags) {
        // Strictly longer than the tag, because the byte after it is read below. A body that is
        // just "<html" is not recognised.
        if (rest.size() <= tag.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < tag.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(rest[k])) == tag[k];
        if (!same) continue;
        // The byte after the tag keeps short tags from matching longer names: "<b" does not accept
        // "<br>", which has its own entry. A comment opener needs no such delimiter, so "<!--x"
        // counts.
        const char next = rest[tag.size()];
        if (tag == "<!--" || next == ' ' || next == '>') return true;
    }
    return false;
}

constexpr std::pair<std::string_view, std::string_view> kExtensions[]{
    {"bin", "application/octet-stream"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"mp4", "video/mp4"},
};

}  // namespace

std::string_view sniff_content_type(std::string_view body) {
    for (const Signature& s : kSignatures) {
        if (!starts_with_at(body, s.offset, s.magic)) continue;
        // The RIFF family shares its first four bytes.
        if (s.offset == 8 && !starts_with_at(body, 0, "RIFF")) continue;
        return s.type;
    }
    return looks_like_html(body) ? "text/html" : "";
}

std::string_view content_type_for_extension(std::string_view path) {
    // Takes the last dot of the whole path, not of its last component: "/v1.2/app" yields "2/app",
    // which matches no row and gives "text/html". The comparison is case-sensitive, so "JS" is
    // unknown too.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return "text/html";
    const std::string_view extension = path.substr(dot + 1);
    for (const auto& [ext, type] : kExtensions)
        if (ext == extension) return type;
    return "text/html";
}

std::string_view content_type_for(std::string_view requested_path, std::string_view body) {
    // SVG is text that may open with a comment, which sniffing would report as "text/html", so the
    // extension decides alone here.
    if (!requested_path.ends_with(".svg")) {
        const std::string_view sniffed = sniff_content_type(body);
        if (!sniffed.empty()) return sniffed;
    }
    return content_type_for_extension(requested_path);
}

}  // namespace talvo
