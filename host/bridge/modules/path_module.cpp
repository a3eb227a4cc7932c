/*
 * Answers a page's questions about paths and the application's folders. Apart from finding the
 * temporary folder at start and the working directory in "resolve", the work is done on the path
 * text, so the paths need not exist and symbolic links are not followed. Handlers report bad input
 * by throwing, which the router turns into the page's error.
 */
#include "bridge/modules/builtin_modules.hpp"

#include <map>
#include <stdexcept>

namespace talvo::bridge {

namespace {

namespace fs = std::filesystem;

// An absolute part discards what came before it, as the path operator does: "a", "/b", "c" gives
// "/b/c". Normalizing then folds dots, so "a", "..", "b" gives "b". An empty list gives an empty
// path.
fs::path joined(const Json& parts) {
    fs::path path;
    for (const auto& part : parts) path /= part.get<std::string>();
    return path.lexically_normal();
}

}  // namespace

// The folders a page may ask for: the application's own per-user folders and the temporary one.
void start_path_module(Router& router, const AppFolders& folders) {
    // Built once and copied into the handler, so `folders` need not outlive this call and a later
    // change of the temporary folder goes unnoticed.
    const std::map<std::string, fs::path, std::less<>> directories{
        {"appConfig", folders.config}, {"appData", folders.data},         {"appLocalData", folders.data},
        {"appCache", folders.cache},   {"appLog", folders.data / "logs"}, {"temp", fs::temp_directory_path()},
    };

    router.add("path", "resolve_directory", [directories](CommandContext& call) {
        auto name = call.get<std::string>("directory");
        auto directory = directories.find(name);
        if (directory == directories.end()) throw std::runtime_error("unknown directory: " + name);
        fs::path path = directory->second;
        if (call.args().contains("path")) path /= call.get<std::string>("path");
        return Json(path.lexically_normal().string());
    });
    router.add("path", "resolve", [](CommandContext& call) {
        // A relative result is placed under the process's working directory: in /work, "docs" and
        // "../a.txt" give "/work/a.txt".
        return Json(fs::absolute(joined(call.arg("paths"))).lexically_normal().string());
    });
    router.add("path", "normalize", [](CommandContext& call) {
        return Json(fs::path(call.get<std::string>("path")).lexically_normal().string());
    });
    router.add("path", "join", [](CommandContext& call) { return Json(joined(call.arg("paths")).string()); });
    router.add("path", "dirname", [](CommandContext& call) {
        fs::path path(call.get<std::string>("path"));
        // A bare name such as "a.txt" has no parent and fails, while "/" is its own parent.
        if (!path.has_parent_path()) throw std::runtime_error("path has no parent");
        return Json(path.parent_path().string());
    });
    router.add("path", "extname", [](CommandContext& call) {
        fs::path path(call.get<std::string>("path"));
        if (!path.has_extension()) throw std::runtime_error("path has no extension");
        // The extension starts with its dot, which is cut off: "a.tar.gz" gives "gz". A name like
        // ".profile" counts as having none and was refused above.
        return Json(path.extension().string().substr(1));
    });
    router.add("path", "basename", [](CommandContext& call) {
        std::string name = fs::path(call.get<std::string>("path")).filename().string();
        if (call.args().contains("ext")) {
            auto ext = call.get<std::string>("ext");
            // `ext` is matched as plain text, so "report.pdf" loses ".pdf" to become "report", but
            // with "pdf" it keeps the dot. A name equal to `ext` stays whole, so the result is not
            // emptied.
            if (!ext.empty() && name.size() > ext.size() && name.ends_with(ext)) name.resize(name.size() - ext.size());
        }
        return Json(name);
    });
    router.add("path", "is_absolute",
               [](CommandContext& call) { return Json(fs::path(call.get<std::string>("path")).is_absolute()); });
}

}  // namespace talvo::bridge
