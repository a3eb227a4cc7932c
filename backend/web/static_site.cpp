#include "web/static_site.h"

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

bool isBackendPath(const std::string& path) {
    for (const char* prefix : {"/rest/", "/auth/", "/storage/", "/_serverFn/"})
        if (path.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

void registerStaticSite(http::Server& server, const fs::path& rootDir) {
    fs::path root = fs::weakly_canonical(rootDir);
    if (!fs::is_regular_file(root / "index.html"))
        throw std::invalid_argument("the web root " + root.string() + " holds no index.html (build the client first)");
    server.route("GET", R"(/.*)", [root](const http::Request& req, http::Response& res) {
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
            res.setContent(body, contentTypeOf(wanted));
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
        res.setContent(body, "text/html; charset=utf-8");
    });
}

}  // namespace talvo::web
