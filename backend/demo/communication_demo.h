#pragma once
// The demonstration school's communication: announcements for every audience, conversations
// (teacher and parent, parent and office, school and platform support), guardians with their
// links, and library files with their stored objects.
#include <filesystem>
#include <string>

#include "db/sqlite.h"

namespace talvo::demo {

// Adds the rows to a freshly created school inside the caller's transaction. `storageDir` is the
// data folder's storage directory; library files are written there as objects of `library-files`.
void add_communication(db::Database& db, const std::string& now, const std::string& school_id,
                       const std::string& admin_id, const std::filesystem::path& storage_dir);

}  // namespace talvo::demo
