/*
 * Answers GET requests from a folder of built client files. A request passes three stages in
 * order: backend prefixes get a JSON 404, an existing file inside the root is sent, and what
 * remains is either a plain 404 or index.html. Both ways of sending a file end in send_document,
 * which derives the security policy from the very bytes being sent. Files are read from disk on
 * each request, so nothing is cached in the process.
 */
#include "web/static_site.h"

#include <sodium.h>

#include <fstream>
#include <map>

namespace talvo::web {

namespace fs = std::filesystem;

namespace {

std::string content_type_of(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".map", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".webp", "image/webp"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
    };
    auto it = types.find(file.extension().string());
    // Unknown extensions, and files without one, fall back to a plain binary type.
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool read_file(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // Replaces whatever out held. An empty file still counts as read and gives an empty body.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// 'sha256-…' sources for each inline <script> (one without src) of the document.
std::string inline_script_hashes(const std::string& html) {
    std::string sources;
    std::size_t pos = 0;
    // For "<script>a()</script>" pos is 0, tag_end 7 and close 11, so 11 - 7 - 1 = 3 bytes are
    // hashed and the search resumes at 20. An unfinished tag or element ends the scan, keeping the
    // sources found so far.
    while ((pos = html.find("<script", pos)) != std::string::npos) {
        auto tag_end = html.find('>', pos);
        if (tag_end == std::string::npos) break;
        auto close = html.find("</script>", tag_end);
        if (close == std::string::npos) break;
        std::string tag = html.substr(pos, tag_end - pos);
        if (tag.find(" src=") == std::string::npos) {
            unsigned char digest[crypto_hash_sha256_BYTES];
            // The browser hashes the exact text between the tags, so white space and line breaks
            // must go in unchanged.
            crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(html.data() + tag_end + 1),
                               close - tag_end - 1);
            // The length macro includes the terminating NUL, which lets the buffer be turned into
            // a std::string directly.
            char encoded[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
            sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
            sources += " 'sha256-" + std::string(encoded) + "'";
        }
        pos = close + 9;
    }
    return sources;
}

// Compares only the start because the type also carries a charset.
bool is_html(const std::string& type) { return type.rfind("text/html", 0) == 0; }

void send_document(http::Response& res, std::string body, const std::string& type, const std::string& backend_url) {
    if (is_html(type)) {
        // Must run before body is moved into the response below, since the policy hashes the
        // scripts in it.
        res.set_header("Content-Security-Policy", document_policy(body, backend_url));
        res.set_header("X-Frame-Options", "SAMEORIGIN");
    }
    // A script (or any file) is run or shown only as the type it is served with.
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(std::move(body), type);
}

bool is_backend_path(const std::string& path) {
    // The closing slash is part of each prefix: "/auth/x" matches, but "/authors" stays free for
    // the client's routes.
    for (const char* prefix : {"/rest/", "/auth/", "/storage/", "/_serverFn/"})
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

std::string document_policy(const std::string& html, const std::string& backend_url) {
    // Carries its own leading space so that an empty address adds nothing to the source lists
    // below.
    std::string backend = backend_url.empty() ? "" : " " + backend_url;
    return "default-src 'self'; script-src 'self'" + inline_script_hashes(html) +
           "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:" + backend +
           "; font-src 'self' data:; connect-src 'self'" + backend +
           "; object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors 'self'";
}

void register_static_site(http::Server& server, const fs::path& root_dir, const std::string& backend_url) {
    // Made canonical once, so it can be compared component by component with the canonical request
    // path.
    fs::path root = fs::weakly_canonical(root_dir);
    // Fails at registration instead of answering every client route with a 404 later.
    if (!fs::is_regular_file(root / "index.html"))
        throw std::invalid_argument("the web root " + root.string() + " holds no index.html (build the client first)");
    // root and backend_url are captured by value because the handler outlives this call.
    server.route("GET", R"(/.*)", [root, backend_url](const http::Request& req, http::Response& res) {
        // Checked first, otherwise an unknown backend path without a dot would be answered with
        // the app's HTML page.
        if (is_backend_path(req.path)) {
            res.status = 404;
            res.set_content(
                R"({"code":"PGRST125","message":"Invalid path specified in request URL","details":null,"hint":null})",
                "application/json");
            return;
        }
        // Only files inside the root are served, whatever the path says; odd names are no file.
        std::error_code error;
        // relative_path drops the leading slash; joining an absolute path would discard root
        // altogether. Canonicalising resolves ".." and symbolic links before the comparison, and
        // failures land in error instead of throwing.
        fs::path wanted = fs::weakly_canonical(root / fs::path(req.path).relative_path(), error);
        auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), wanted.begin(), wanted.end());
        bool inside = !error && rootEnd == root.end();
        std::string body;
        if (inside && fs::is_regular_file(wanted, error) && read_file(wanted, body)) {
            // Files under /assets/ may be kept for a year without asking again, so their content
            // must not change under the same name. Others are revalidated on each use.
            bool hashed = req.path.rfind("/assets/", 0) == 0;
            res.set_header("Cache-Control", hashed ? "public, max-age=31536000, immutable" : "no-cache");
            send_document(res, std::move(body), content_type_of(wanted), backend_url);
            return;
        }
        // A missing file (a name with an extension) is a 404; any other path is a client route.
        std::string last = req.path.substr(req.path.rfind('/') + 1);
        // "/logo.png" without a file gives 404, while "/verify/abc" gets index.html. "/" also ends
        // here, because the root is a folder and its last segment is empty. The index is read only
        // for names without a dot.
        if (last.find('.') != std::string::npos || !read_file(root / "index.html", body)) {
            res.status = 404;
            res.set_content("Not found", "text/plain; charset=utf-8");
            return;
        }
        res.set_header("Cache-Control", "no-cache");
        send_document(res, std::move(body), "text/html; charset=utf-8", backend_url);
    });
}

}  // namespace talvo::web
