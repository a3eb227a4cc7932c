#pragma once
// Storage buckets (`/storage/v1/…`) for the school logos, the schools' documents and the
// library's files. Objects are files in the data folder named by their id, so an object's name
// never reaches the file system; their names, types and sizes are rows of `storage_objects`.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/store.h"
#include "policy/caller.h"
#include "settings/settings.h"

namespace talvo::storage {

// A refusal, rendered as the storage service's error body {statusCode, error, message}.
class StorageError : public std::runtime_error {
public:
    StorageError(int status, std::string error, const std::string& message)
        : std::runtime_error(message), status(status), error(std::move(error)) {}
    int status;
    std::string error;
};

struct Upload {
    std::string bucket;
    std::string name;
    std::string content_type;
    std::string body;
    bool upsert = false;
    bool replace_only = false;  // PUT: the object must exist already
};

struct Download {
    std::string content_type;
    std::string body;
};

class StorageService {
public:
    StorageService(db::Store& store, const settings::Settings& settings);

    static void create_tables(db::Database& db);

    // {Key, Id} of the stored object.
    nlohmann::json upload(const policy::Caller& caller, const Upload& upload);
    // {signedURL}: a link that alone authorises the download for `expiresIn` seconds.
    nlohmann::json sign(const policy::Caller& caller, const std::string& bucket, const std::string& name,
                        long long expires_in);
    Download download_signed(const std::string& bucket, const std::string& name, const std::string& token);
    Download download(const policy::Caller& caller, const std::string& bucket, const std::string& name);
    // Removes the named objects; returns the removed objects.
    nlohmann::json remove(const policy::Caller& caller, const std::string& bucket,
                          const std::vector<std::string>& names);

private:
    std::string object_file(const std::string& bucket, const std::string& id) const;
    Download read(const std::string& bucket, const std::string& name);
    std::string link_secret() const;

    db::Store& store_;
    const settings::Settings& settings_;
};

// Checks an object name: relative, no empty, "." or ".." segments, no control characters or
// backslashes. Throws StorageError.
void check_object_name(const std::string& name);

}  // namespace talvo::storage
