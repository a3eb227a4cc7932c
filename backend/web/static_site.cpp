#include "web/static_site.h"

#include <sodium.h>

#include <fstream>
#include <map>

namespace talvo::web {

namespace fs = std::filesystem;

namespace {

std::string contentTypeOf(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
        {".json", "application/json"}, {".webmanifest", "application/manifest+json"},
        {".map", "application/json"}, {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".webp", "image/webp"},
        {".gif", "image/gif"}, {".svg", "image/svg+xml"}, {".ico", "image/x-icon"},
        {".woff", "font/woff"}, {".woff2", "font/woff2"}, {".ttf", "font/ttf"},
    };
    auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool readFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// 'sha256-…' sources for each inline <script> (one without src) of the document.
std::string inlineScriptHashes(const std::string& html) {
    std::string sources;
    std::size_t pos = 0;
    while ((pos = html.find("<script", pos)) != std::string::npos) {
        auto tagEnd = html.find('>', pos);
        if (tagEnd == std::string::npos) break;
        auto close = html.find("</script>", tagEnd);
        if (close == std::string::npos) break;
        std::string tag = html.substr(pos, tagEnd - pos);
        if (tag.find(" src=") == std::string::npos) {
            unsigned char digest[crypto_hash_sha256_BYTES];
            crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(html.data() + tagEnd + 1), close - tagEnd - 1);
            char encoded[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
            sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
            sources += " 'sha256-" + std::string(encoded) + "'";
        }
        pos = close + 9;
    }
    return sources;
}

bool isHtml(const std::string& type) { return type.rfind("text/html", 0) == 0; }

void sendDocument(http::Response& res, std::string body, const std::string& type, const std::string& backendUrl) {
    if (isHtml(type)) {
        res.setHeader("Content-Security-Policy", documentPolicy(body, backendUrl));
        res.setHeader("X-Frame-Options", "SAMEORIGIN");
        res.setHeader("X-Content-Type-Options", "nosniff");
    }
    res.setContent(std::move(body), type);
}

bool isBackendPath(const std::string& path) {
    for (const char* prefix : {"/rest/", "/auth/", "/storage/", "/_serverFn/"})
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

std::string documentPolicy(const std::string& html, const std::string& backendUrl) {
    std::string backend = backendUrl.empty() ? "" : " " + backendUrl;
    return "default-src 'self'; script-src 'self'" + inlineScriptHashes(html) +
           "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:" + backend + "; font-src 'self' data:; connect-src 'self'" +
           backend + "; object-src 'none'; base-uri 'self'; form-action 'self'; frame-ancestors 'self'";
}

void registerStaticSite(http::Server& server, const fs::path& rootDir, const std::string& backendUrl) {
    fs::path root = fs::weakly_canonical(rootDir);
    if (!fs::is_regular_file(root / "index.html"))
        throw std::invalid_argument("the web root " + root.string() + " holds no index.html (build the client first)");
    server.route("GET", R"(/.*)", [root, backendUrl](const http::Request& req, http::Response& res) {
        if (isBackendPath(req.path)) {
            res.status = 404;
            res.setContent(R"({"code":"PGRST125","message":"Invalid path specified in request URL","details":null,"hint":null})",
                           "application/json");
            return;
        }
        // Only files inside the root are served, whatever the path says; odd names are no file.
        std::error_code error;
        fs::path wanted = fs::weakly_canonical(root / fs::path(req.path).relative_path(), error);
        auto [rootEnd, _] = std::mismatch(root.begin(), root.end(), wanted.begin(), wanted.end());
        bool inside = !error && rootEnd == root.end();
        std::string body;
        if (inside && fs::is_regular_file(wanted, error) && readFile(wanted, body)) {
            bool hashed = req.path.rfind("/assets/", 0) == 0;
            res.setHeader("Cache-Control", hashed ? "public, max-age=31536000, immutable" : "no-cache");
            sendDocument(res, std::move(body), contentTypeOf(wanted), backendUrl);
            return;
        }
        // A missing file (a name with an extension) is a 404; any other path is a client route.
        std::string last = req.path.substr(req.path.rfind('/') + 1);
        if (last.find('.') != std::string::npos || !readFile(root / "index.html", body)) {
            res.status = 404;
            res.setContent("Not found", "text/plain; charset=utf-8");
            return;
        }
        res.setHeader("Cache-Control", "no-cache");
        sendDocument(res, std::move(body), "text/html; charset=utf-8", backendUrl);
    });
}

}  // namespace talvo::web
