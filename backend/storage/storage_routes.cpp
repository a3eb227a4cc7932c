#include "storage/storage_routes.h"

namespace talvo::storage {

using json = nlohmann::json;

namespace {

void sendError(httplib::Response& res, int status, const std::string& error, const std::string& message) {
    res.status = status;
    res.set_content(json{{"statusCode", std::to_string(status)}, {"error", error}, {"message", message}}.dump(),
                     "application/json");
}

void sendObject(httplib::Response& res, const Download& d) {
    // Objects are served from the web deployment's origin: a stored page must never run as
    // that origin, so every download is sandboxed and its type is taken as stated.
    res.set_header("Content-Security-Policy", "sandbox");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "private, max-age=0");
    res.set_content(d.body, d.contentType);
}

// Runs a storage call and renders its refusals.
http::Handler handle(auth::AuthService& auth, std::function<void(const policy::Caller&, const httplib::Request&,
                                                                 httplib::Response&)> work,
                     bool needsCaller = true) {
    return [&auth, work, needsCaller](const httplib::Request& req, httplib::Response& res) {
        try {
            policy::Caller caller;
            if (needsCaller) caller = auth.caller(req.get_header_value("apikey"), req.get_header_value("Authorization"));
            work(caller, req, res);
        } catch (const StorageError& e) {
            sendError(res, e.status, e.error, e.what());
        } catch (const auth::CallerError& e) {
            sendError(res, e.noKey ? 401 : 400, e.noKey ? "Unauthorized" : "InvalidJWT", e.what());
        }
    };
}

json parseBody(const httplib::Request& req) {
    json body = json::parse(req.body.empty() ? "{}" : req.body, nullptr, false);
    if (!body.is_object()) throw StorageError(400, "InvalidRequest", "The request body must be a JSON object");
    return body;
}

// The uploaded file: the multipart part that carries a file, or the raw body.
Upload readUpload(const httplib::Request& req) {
    Upload up;
    up.bucket = req.matches[1];
    up.name = req.matches[2];
    if (req.is_multipart_form_data()) {
        bool found = false;
        for (const auto& [field, part] : req.files) {
            if (field == "cacheControl" || field == "metadata" || field == "contentEncoding") continue;
            up.body = part.content;
            up.contentType = part.content_type;
            found = true;
            break;
        }
        if (!found) throw StorageError(400, "InvalidRequest", "The upload carries no file");
    } else {
        up.body = req.body;
        up.contentType = req.get_header_value("Content-Type");
    }
    return up;
}

}  // namespace

void registerStorageRoutes(http::Server& server, StorageService& storage, auth::AuthService& auth) {
    const std::string object = R"(/storage/v1/object/([a-z0-9-]+)/(.+))";
    const std::string signed_ = R"(/storage/v1/object/sign/([a-z0-9-]+)/(.+))";

    server.route("POST", signed_, handle(auth, [&storage](const policy::Caller& caller, const httplib::Request& req,
                                                           httplib::Response& res) {
        json body = parseBody(req);
        if (!body.contains("expiresIn") || !body["expiresIn"].is_number())
            throw StorageError(400, "InvalidRequest", "expiresIn is required");
        res.set_content(storage.sign(caller, req.matches[1], req.matches[2], body["expiresIn"].get<long long>()).dump(),
                        "application/json");
    }));
    server.route("GET", signed_, handle(auth, [&storage](const policy::Caller&, const httplib::Request& req,
                                                          httplib::Response& res) {
        sendObject(res, storage.downloadSigned(req.matches[1], req.matches[2], req.get_param_value("token")));
    }, false));
    server.route("GET", R"(/storage/v1/object/authenticated/([a-z0-9-]+)/(.+))",
                 handle(auth, [&storage](const policy::Caller& caller, const httplib::Request& req, httplib::Response& res) {
                     sendObject(res, storage.download(caller, req.matches[1], req.matches[2]));
                 }));
    server.route("GET", object, handle(auth, [&storage](const policy::Caller& caller, const httplib::Request& req,
                                                         httplib::Response& res) {
        sendObject(res, storage.download(caller, req.matches[1], req.matches[2]));
    }));
    for (const char* method : {"POST", "PUT"}) {
        bool replace = std::string(method) == "PUT";
        server.route(method, object, handle(auth, [&storage, replace](const policy::Caller& caller,
                                                                      const httplib::Request& req, httplib::Response& res) {
            Upload up = readUpload(req);
            up.upsert = req.get_header_value("x-upsert") == "true";
            up.replaceOnly = replace;
            res.set_content(storage.upload(caller, up).dump(), "application/json");
        }));
    }
    server.route("DELETE", R"(/storage/v1/object/([a-z0-9-]+))",
                 handle(auth, [&storage](const policy::Caller& caller, const httplib::Request& req, httplib::Response& res) {
                     json body = parseBody(req);
                     if (!body.contains("prefixes") || !body["prefixes"].is_array())
                         throw StorageError(400, "InvalidRequest", "prefixes is required");
                     std::vector<std::string> names;
                     for (const auto& p : body["prefixes"]) {
                         if (!p.is_string()) throw StorageError(400, "InvalidRequest", "prefixes must be object names");
                         names.push_back(p.get<std::string>());
                     }
                     res.set_content(storage.remove(caller, req.matches[1], names).dump(), "application/json");
                 }));
}

}  // namespace talvo::storage
