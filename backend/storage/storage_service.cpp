/*
 * Keeps stored objects as a database row plus a file, and decides who may reach them. Calls made
 * for a caller pass one authorisation check on bucket, name, role and school folder, while a
 * signed link is authorised by its token alone. The row is what makes an object exist: new content
 * is written before a row points at it, and old content is deleted only after the row has let go
 * of it. The same order must hold in any change, or a row could be left pointing at a file that is
 * gone.
 */
#include "storage/storage_service.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "auth/jwt.h"
#include "crypto/random.h"
#include "http/message.h"

namespace talvo::storage {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Signed links live at most a year, however long they are asked for.
constexpr long long kMaxSignedLinkSeconds = 365LL * 24 * 3600;

// Read is checked against a bucket's read roles; Write and Remove both use its write roles.
enum class Access { Read, Write, Remove };

// Which roles of the school may do what in each bucket.
struct BucketRule {
    const char* name;
    std::set<std::string> read;
    std::set<std::string> write;
};

// The one list of buckets: the constructor makes a folder for each entry and bucket_rule refuses
// any other name. The list is static, so the references handed out stay valid.
const std::vector<BucketRule>& buckets() {
    static const std::set<std::string> everyone = {"admin", "teacher", "parent", "student"};
    static const std::vector<BucketRule> rules = {
        {"school-logos", everyone, {"admin"}},
        // Authorisation papers: "only your team can open them".
        {"school-documents", {"admin"}, {"admin"}},
        {"library-files", everyone, {"admin", "teacher"}},
    };
    return rules;
}

// Callers rely on this check before they build a path from a bucket name, since object_file joins
// the name as it is given.
const BucketRule& bucket_rule(const std::string& bucket) {
    for (const auto& rule : buckets())
        if (bucket == rule.name) return rule;
    throw StorageError(404, "Bucket not found", "Bucket not found");
}

long long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An object belongs to the school named by its first folder.
void authorize(const policy::Caller& caller, const std::string& bucket, const std::string& name, Access access) {
    // The order decides the answer: an unknown bucket gives 404 and a bad name 400, even to a
    // caller who is not signed in; the 403 refusals follow.
    const BucketRule& rule = bucket_rule(bucket);
    check_object_name(name);
    if (!caller.signed_in) throw StorageError(403, "Unauthorized", "Sign in to use the storage service");
    const auto& roles = access == Access::Read ? rule.read : rule.write;
    if (caller.school_id.empty() || !roles.count(caller.role))
        throw StorageError(403, "Unauthorized", "Your account may not do this in the bucket " + bucket);
    // The slash is part of the prefix, so school "s1" reaches "s1/logo.png" but not
    // "s10/logo.png".
    if (name.rfind(caller.school_id + "/", 0) != 0)
        throw StorageError(403, "Unauthorized",
                           "Objects must be kept under your school's folder (" + caller.school_id + "/…)");
}

// What a stored type may be: a printable header value, else a neutral type.
std::string clean_content_type(const std::string& type) {
    if (type.empty() || type.size() > 255) return "application/octet-stream";
    // The type is sent back later as a header value, where a line break or other control character
    // has no place.
    for (unsigned char c : type)
        if (c < 0x20 || c > 0x7e) return "application/octet-stream";
    return type;
}

json object_json(const std::vector<db::Value>& row) {
    auto text = [&](std::size_t i) {
        return std::holds_alternative<std::string>(row[i]) ? std::get<std::string>(row[i]) : "";
    };
    // The indexes follow the order of kObjectColumns and must change with it. No access time is
    // recorded, so last_accessed_at repeats the time of the last update.
    return {{"id", text(0)},
            {"bucket_id", text(1)},
            {"name", text(2)},
            {"owner", text(3)},
            {"created_at", text(5)},
            {"updated_at", text(6)},
            {"last_accessed_at", text(6)},
            {"metadata", {{"mimetype", text(4)}, {"size", std::get<std::int64_t>(row[7])}}}};
}

// Teachers share the library with the administrators but replace or remove only their own files.
void check_owner(const policy::Caller& caller, const std::string& owner) {
    // Only the teacher role is tested; who may write to the bucket at all has been settled by
    // authorize. A row without an owner arrives as an empty string.
    if (caller.is("teacher") && owner != caller.user_id)
        throw StorageError(403, "Unauthorized",
                           "Only the teacher who uploaded this file or an administrator can change it");
}

// Both object_json and remove read these columns by position, so a new column belongs at the end.
constexpr const char* kObjectColumns =
    "id, bucket, name, coalesce(owner, ''), content_type, created_at, updated_at, size";

}  // namespace

void check_object_name(const std::string& name) {
    auto invalid = [] { return StorageError(400, "InvalidKey", "Invalid key: the object name is not allowed"); };
    // The length is counted in bytes, so a name in a non-Latin script reaches the limit with fewer
    // characters.
    if (name.empty() || name.size() > 1024 || name.front() == '/' || name.back() == '/') throw invalid();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\') throw invalid();
    // A name that is not UTF-8 could be stored but never listed or removed again.
    if (!http::valid_utf8(name)) throw invalid();
    std::size_t start = 0;
    while (start <= name.size()) {
        auto slash = name.find('/', start);
        std::string segment = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole segments are compared: "s1/../x" and "s1//x" are refused, while "s1/..x" is an
        // ordinary name.
        if (segment.empty() || segment == "." || segment == "..") throw invalid();
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

StorageService::StorageService(db::Store& store, const settings::Settings& settings)
    : store_(store), settings_(settings) {
    // Existing folders are left as they are, so this runs at every start. The store and the
    // settings are kept by reference and must outlive the service.
    for (const auto& rule : buckets()) fs::create_directories(settings_.data_dir / "storage" / rule.name);
}

void StorageService::create_tables(db::Database& db) {
    // The UNIQUE pair lets a name stand for one object per bucket, which the look-ups by bucket
    // and name depend on.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS storage_objects (
  id TEXT PRIMARY KEY, bucket TEXT NOT NULL, name TEXT NOT NULL, owner TEXT, content_type TEXT NOT NULL,
  size INTEGER NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, UNIQUE (bucket, name));
)sql");
}

std::string StorageService::object_file(const std::string& bucket, const std::string& id) const {
    return (settings_.data_dir / "storage" / bucket / id).string();
}

// The suffix gives links a key of their own: a token signed with jwt_secret itself does not verify
// as a link, nor a link as such a token. A new jwt_secret ends all links already given out.
std::string StorageService::link_secret() const { return settings_.jwt_secret + "/storage-links"; }

json StorageService::upload(const policy::Caller& caller, const Upload& up) {
    authorize(caller, up.bucket, up.name, Access::Write);
    if (up.body.size() > settings_.max_upload_bytes)
        throw StorageError(413, "Payload too large", "The object exceeded the maximum allowed size");

    // The new content goes to a file of its own first; the row then points at it.
    std::string id = crypto::random_uuid();
    std::string path = object_file(up.bucket, id);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(up.body.data(), static_cast<std::streamsize>(up.body.size()));
        if (!out) throw std::runtime_error("cannot write " + path);
    }
    ::chmod(path.c_str(), 0600);
    std::string replaced;
    try {
        // The look-up, the owner check and the change share one transaction, so the decision and
        // the write concern the same row.
        store_.write([&](db::Database& db) {
            db::Transaction tx(db);
            auto existing =
                db.query("SELECT id, coalesce(owner, '') FROM storage_objects WHERE bucket = ?1 AND name = ?2",
                         {up.bucket, up.name});
            std::string now = store_.now();
            if (!existing.empty()) {
                // A plain POST never overwrites: it needs upsert, whereas PUT arrives with
                // replace_only and passes.
                if (!up.upsert && !up.replace_only) throw StorageError(409, "Duplicate", "The resource already exists");
                check_owner(caller, std::get<std::string>(existing[0][1]));
                replaced = std::get<std::string>(existing[0][0]);
                // The row keeps its name and created_at but takes the new file's id, and ownership
                // passes to whoever uploaded last. Links signed earlier carry the name, not the
                // id, so they now lead to the new content.
                db.query(
                    "UPDATE storage_objects SET id = ?1, owner = ?2, content_type = ?3, size = ?4, updated_at = ?5 "
                    "WHERE id = ?6",
                    {id, caller.user_id, clean_content_type(up.content_type), static_cast<std::int64_t>(up.body.size()),
                     now, replaced});
            } else {
                if (up.replace_only) throw StorageError(404, "not_found", "Object not found");
                db.query(
                    "INSERT INTO storage_objects (id, bucket, name, owner, content_type, size, created_at, updated_at) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7)",
                    {id, up.bucket, up.name, caller.user_id, clean_content_type(up.content_type),
                     static_cast<std::int64_t>(up.body.size()), now});
            }
            tx.commit();
        });
    } catch (...) {
        // Whatever went wrong, no row was committed with this id, so the new file is dropped. The
        // previous object's file has not been touched.
        fs::remove(path);
        throw;
    }
    // Only now is the old file unreferenced; deleting it before the commit could lose the content
    // if the update failed.
    if (!replaced.empty()) fs::remove(object_file(up.bucket, replaced));
    return {{"Key", up.bucket + "/" + up.name}, {"Id", id}};
}

json StorageService::sign(const policy::Caller& caller, const std::string& bucket, const std::string& name,
                          long long expires_in) {
    authorize(caller, bucket, name, Access::Read);
    if (expires_in < 1) throw StorageError(400, "InvalidRequest", "expiresIn must be a positive number of seconds");
    expires_in = std::min(expires_in, kMaxSignedLinkSeconds);
    // A link is not issued for a name that has no object at this moment. Nothing about the link is
    // stored, so it stays valid until it expires whatever later happens to the caller's role.
    bool exists = store_.read([&](db::Database& db) {
        return !db.query("SELECT 1 FROM storage_objects WHERE bucket = ?1 AND name = ?2", {bucket, name}).empty();
    });
    if (!exists) throw StorageError(404, "not_found", "Object not found");
    long long iat = now_seconds();
    std::string token =
        auth::sign_jwt({{"url", bucket + "/" + name}, {"iat", iat}, {"exp", iat + expires_in}}, link_secret());
    return {{"signedURL", "/object/sign/" + bucket + "/" + name + "?token=" + token}};
}

Download StorageService::download_signed(const std::string& bucket, const std::string& name, const std::string& token) {
    // Called only for its refusal of unknown buckets. The role and folder checks were made when
    // the link was signed, and the claim compared below ties the token to that same object.
    bucket_rule(bucket);
    if (token.empty()) throw StorageError(400, "InvalidJWT", "Missing token");
    json claims;
    try {
        claims = auth::verify_jwt(token, link_secret(), now_seconds());
    } catch (const auth::TokenError& e) {
        throw StorageError(400, "InvalidJWT", e.expired ? "jwt expired" : "invalid signature");
    }
    // The token names exactly one object.
    if (!claims.contains("url") || !claims["url"].is_string() ||
        claims["url"].get<std::string>() != bucket + "/" + name)
        throw StorageError(400, "InvalidSignature", "The url do not match the signature");
    return read(bucket, name);
}

Download StorageService::download(const policy::Caller& caller, const std::string& bucket, const std::string& name) {
    authorize(caller, bucket, name, Access::Read);
    return read(bucket, name);
}

// Makes no access check of its own, so each caller must have authorised the bucket and name first.
Download StorageService::read(const std::string& bucket, const std::string& name) {
    auto rows = store_.read([&](db::Database& db) {
        return db.query("SELECT id, content_type FROM storage_objects WHERE bucket = ?1 AND name = ?2", {bucket, name});
    });
    if (rows.empty()) throw StorageError(404, "not_found", "Object not found");
    std::ifstream in(object_file(bucket, std::get<std::string>(rows[0][0])), std::ios::binary);
    // A row whose file cannot be opened is answered like an object that does not exist.
    if (!in) throw StorageError(404, "not_found", "Object not found");
    Download d;
    d.content_type = std::get<std::string>(rows[0][1]);
    d.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return d;
}

json StorageService::remove(const policy::Caller& caller, const std::string& bucket,
                            const std::vector<std::string>& names) {
    // Every name is authorised before the first deletion, so a single forbidden name refuses the
    // whole request.
    for (const auto& name : names) authorize(caller, bucket, name, Access::Remove);
    json removed = json::array();
    std::vector<std::string> files;
    store_.write([&](db::Database& db) {
        db::Transaction tx(db);
        for (const auto& name : names) {
            auto rows = db.query(
                std::string("SELECT ") + kObjectColumns + " FROM storage_objects WHERE bucket = ?1 AND name = ?2",
                {bucket, name});
            // A name without an object is skipped silently and is absent from the reply. A name
            // given twice is removed and reported once, since its row is gone by the second pass.
            if (rows.empty()) continue;
            // A refusal here leaves before the commit and before any file is deleted, even when
            // earlier names in the list had passed.
            check_owner(caller, std::get<std::string>(rows[0][3]));
            removed.push_back(object_json(rows[0]));
            files.push_back(std::get<std::string>(rows[0][0]));
            db.query("DELETE FROM storage_objects WHERE bucket = ?1 AND name = ?2", {bucket, name});
        }
        tx.commit();
    });
    // The ids were collected inside the transaction because the rows that held them are gone by
    // now. A file already missing is no error for fs::remove.
    for (const auto& id : files) fs::remove(object_file(bucket, id));
    return removed;
}

}  // namespace talvo::storage
