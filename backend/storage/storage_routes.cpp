/*
 * Translates storage requests over HTTP into calls on the storage service and turns the results,
 * or the refusals thrown on the way, into replies. A shared wrapper identifies the caller, runs
 * the route's own work and maps exceptions to error bodies, so the routes themselves only read
 * input and write the successful reply. Path captures supply the bucket and the object name. The
 * service and the authentication object are held by reference in the registered handlers and must
 * outlive them.
 */
#include "storage/storage_routes.h"

#include "http/api_headers.h"
#include "http/json_body.h"
#include "storage/multipart.h"

#include <cctype>
#include <set>

namespace talvo::storage {

using json = nlohmann::json;

namespace {

// The status goes out twice: as a number on the HTTP reply and as a string in the body's
// statusCode.
void send_error(http::Response& res, int status, const std::string& error, const std::string& message) {
    res.status = status;
    res.set_content(json{{"statusCode", std::to_string(status)}, {"error", error}, {"message", message}}.dump(),
                    "application/json");
}

// Types a browser shows without running anything of the file's; everything else is saved.
bool shows_inline(const std::string& content_type) {
    static const std::set<std::string> safe = {"application/pdf", "image/png",  "image/jpeg", "image/gif",
                                               "image/webp",      "text/plain", "text/csv"};
    // Parameters are cut off before the look-up, so "Text/Plain; charset=utf-8" is compared as
    // "text/plain".
    std::string type = content_type.substr(0, content_type.find(';'));
    for (auto& ch : type) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    // HTML and SVG are not in the set, as both can carry scripts; an empty or unknown type is not
    // found either and is saved.
    return safe.count(type) > 0;
}

// The object name's last segment, reduced to characters that need no quoting in a header.
std::string download_name(const std::string& name) {
    // Without a slash find_last_of gives npos, and adding one wraps it to 0, which keeps the whole
    // name. For example, "s1/My file (1).pdf" becomes "My_file__1_.pdf".
    std::string base = name.substr(name.find_last_of('/') + 1);
    for (auto& ch : base)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.' && ch != '_' && ch != '-') ch = '_';
    return base.empty() ? "download" : base;
}

void send_object(http::Response& res, const Download& d, const std::string& name) {
    // Objects are served from the web deployment's origin: a stored page must never run as
    // that origin, so every download is sandboxed, its type is taken as stated, and any type
    // outside a short list of passive ones is handed over as a file to save.
    if (!shows_inline(d.content_type))
        res.set_header("Content-Disposition", "attachment; filename=\"" + download_name(name) + "\"");
    res.set_header("Content-Security-Policy", "sandbox");
    // Without nosniff a browser could guess another type from the content and so get round the
    // list of types shown inline.
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "private, max-age=0");
    res.set_content(d.body, d.content_type);
}

// Runs a storage call and renders its refusals.
http::Handler handle(auth::AuthService& auth,
                     const std::function<void(const policy::Caller&, const http::Request&, http::Response&)>& work,
                     bool needs_caller = true) {
    // The work function is copied into the handler because the handler runs long after
    // registration has returned. Without needs_caller the work receives a default Caller, so such
    // a route must authorise the request by other means.
    return [&auth, work, needs_caller](const http::Request& req, http::Response& res) {
        try {
            policy::Caller caller;
            if (needs_caller) caller = auth.caller(req.header("apikey"), req.header("Authorization"));
            work(caller, req, res);
        } catch (const StorageError& e) {
            send_error(res, e.status, e.error, e.what());
        } catch (const auth::CallerError& e) {
            // A missing key is answered with 401, any other problem with the caller's credentials
            // with 400.
            send_error(res, e.no_key ? 401 : 400, e.no_key ? "Unauthorized" : "InvalidJWT", e.what());
        }
        // Downloads set their own caching; the JSON replies are kept by no cache.
        http::mark_api_reply(res);
    };
}

json parse_body(const http::Request& req) {
    // An empty body counts as an empty object, so the route can answer with its own message about
    // the field that is missing.
    json body = req.body.empty() ? json::object() : http::parse_json_body(req.body);
    if (!body.is_object()) throw StorageError(400, "InvalidRequest", "The request body must be a JSON object");
    return body;
}

// The uploaded file: the multipart part that carries a file, or the raw body.
Upload read_upload(const http::Request& req) {
    Upload up;
    up.bucket = req.matches[1];
    up.name = req.matches[2];
    std::string type = req.header("Content-Type");
    std::optional<std::string> boundary;
    try {
        boundary = multipart_boundary(type);
        if (boundary) {
            for (auto& part : parse_multipart(req.body, *boundary)) {
                // A part is skipped only when it has a field name and no file name. The first part
                // left is the upload, which includes one with an empty name and no file name;
                // later parts are ignored.
                if (part.filename.empty() && !part.name.empty()) continue;  // cacheControl, metadata …
                up.body = std::move(part.content);
                up.content_type = part.content_type;
                return up;
            }
            // StorageError is not an invalid_argument, so this refusal passes the catch below
            // unchanged; that catch turns only parsing failures into a 400.
            throw StorageError(400, "InvalidRequest", "The upload carries no file");
        }
    } catch (const std::invalid_argument& e) {
        throw StorageError(400, "InvalidRequest", e.what());
    }
    // With any other Content-Type the whole body is the file and the request's type is the file's
    // type.
    up.body = req.body;
    up.content_type = type;
    return up;
}

}  // namespace

void register_storage_routes(http::Server& server, StorageService& storage, auth::AuthService& auth) {
    const std::string object = R"(/storage/v1/object/([a-z0-9-]+)/(.+))";
    // Such a path also matches the general object pattern, with "sign" as the bucket and the rest
    // as the name. The signed routes are therefore registered ahead of the general ones.
    const std::string signed_url = R"(/storage/v1/object/sign/([a-z0-9-]+)/(.+))";

    server.route("POST", signed_url,
                 handle(auth, [&storage](const policy::Caller& caller, const http::Request& req, http::Response& res) {
                     json body = parse_body(req);
                     if (!body.contains("expiresIn") || !body["expiresIn"].is_number())
                         throw StorageError(400, "InvalidRequest", "expiresIn is required");
                     // Read as a double first: a huge number must not overflow the conversion.
                     double expires_in = body["expiresIn"].get<double>();
                     // A fraction is cut down, so 2.9 gives 2 seconds. Anything below 1 becomes 0,
                     // which sign refuses, and 1e300 becomes 1e12, which sign then lowers to its
                     // own maximum.
                     long long seconds = expires_in >= 1 ? static_cast<long long>(std::min(expires_in, 1e12)) : 0;
                     res.set_content(storage.sign(caller, req.matches[1], req.matches[2], seconds).dump(),
                                     "application/json");
                 }));
    // A signed link is opened without an API key or a session, so the token in the query is the
    // only authorisation here.
    server.route("GET", signed_url,
                 handle(
                     auth,
                     [&storage](const policy::Caller&, const http::Request& req, http::Response& res) {
                         send_object(res, storage.download_signed(req.matches[1], req.matches[2], req.param("token")),
                                     req.matches[2]);
                     },
                     false));
    server.route("GET", R"(/storage/v1/object/authenticated/([a-z0-9-]+)/(.+))",
                 handle(auth, [&storage](const policy::Caller& caller, const http::Request& req, http::Response& res) {
                     send_object(res, storage.download(caller, req.matches[1], req.matches[2]), req.matches[2]);
                 }));
    server.route("GET", object,
                 handle(auth, [&storage](const policy::Caller& caller, const http::Request& req, http::Response& res) {
                     send_object(res, storage.download(caller, req.matches[1], req.matches[2]), req.matches[2]);
                 }));
    for (const char* method : {"POST", "PUT"}) {
        // Captured by value, since each pass registers a handler with its own setting. POST
        // creates an object and overwrites one only when x-upsert is exactly "true"; PUT needs an
        // object to replace.
        bool replace = std::string(method) == "PUT";
        server.route(method, object,
                     handle(auth, [&storage, replace](const policy::Caller& caller, const http::Request& req,
                                                      http::Response& res) {
                         Upload up = read_upload(req);
                         up.upsert = req.header("x-upsert") == "true";
                         up.replace_only = replace;
                         res.set_content(storage.upload(caller, up).dump(), "application/json");
                     }));
    }
    server.route("DELETE", R"(/storage/v1/object/([a-z0-9-]+))",
                 handle(auth, [&storage](const policy::Caller& caller, const http::Request& req, http::Response& res) {
                     json body = parse_body(req);
                     if (!body.contains("prefixes") || !body["prefixes"].is_array())
                         throw StorageError(400, "InvalidRequest", "prefixes is required");
                     std::vector<std::string> names;
                     for (const auto& p : body["prefixes"]) {
                         // The whole list is read before the service is called, so one entry of
                         // the wrong kind refuses the request with nothing removed.
                         if (!p.is_string()) throw StorageError(400, "InvalidRequest", "prefixes must be object names");
                         names.push_back(p.get<std::string>());
                     }
                     res.set_content(storage.remove(caller, req.matches[1], names).dump(), "application/json");
                 }));
}

}  // namespace talvo::storage
