/*
 * Completes a row around the caller's fields, with a fresh id in front and both timestamps behind,
 * and passes it to db::insert.
 */
#include "demo/rows.h"

#include "crypto/random.h"
#include "db/insert.h"

namespace talvo::demo {

std::string add_row(db::Database& db, const std::string& table, Fields fields, const std::string& at) {
    std::string id = crypto::random_uuid();
    fields.insert(fields.begin(), {"id", id});
    fields.emplace_back("created_at", at);
    fields.emplace_back("updated_at", at);
    db::insert(db, table, fields);
    return id;
}

}  // namespace talvo::demo
