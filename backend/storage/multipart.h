#pragma once
// multipart/form-data bodies, as storage-js sends an upload: a `cacheControl` field and the
// file under an empty field name, its part carrying the file's type.
#include <optional>
#include <string>
#include <vector>

namespace talvo::storage {

struct Part {
    std::string name;
    std::string filename;
    std::string content_type;  // empty when the part states none
    std::string content;
};

// The boundary of a multipart/form-data Content-Type, or nullopt for any other type.
std::optional<std::string> multipart_boundary(const std::string& content_type);

// The parts of `body`; throws std::invalid_argument when it is not well formed.
std::vector<Part> parse_multipart(const std::string& body, const std::string& boundary);

}  // namespace talvo::storage
