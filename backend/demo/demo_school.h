#pragma once
// The demonstration school: a living school a new user can open at once (an administrator,
// teachers, parents and students with their logins, classes, subjects, the current year and
// term, enrolments, a week of attendance, marks and fees), or, for benchmarks, a large school
// of about 2,000 students with a year of attendance and marks.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/store.h"

namespace talvo::demo {

struct Options {
    bool large = false;
    // One password for every account; generated per account when absent.
    std::optional<std::string> password;
    // Where the storage service keeps objects; the school's library files are written there.
    std::filesystem::path storage_dir = "storage";
};

// Creates the school, or, when it exists already, keeps its records and sets the accounts'
// passwords again. Returns {school, school_id, created, accounts: [{role, name, email, password}]}.
nlohmann::json create_school(db::Store& store, const Options& options);

}  // namespace talvo::demo
