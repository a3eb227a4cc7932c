// A table request's query string (select list, filters, or/not trees, order, paging) through
// the parser and the SQL builder, and the statement prepared on the real schema: a parse or
// access refusal is fine, SQL that SQLite rejects is a fault.
#include <cstdint>
#include <string>

#include "db/sqlite.h"
#include "http/message.h"
#include "policy/caller.h"
#include "rest/api_error.h"
#include "rest/query.h"
#include "rest/sql_builder.h"
#include "schema/schema.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static db::Database db(":memory:");
    static bool ready = (db.exec(schema::catalogue().ddl()), true);
    (void)ready;
    if (size < 2) return 0;
    const auto& tables = schema::catalogue().tables();
    const schema::Table& table = tables[data[0] % tables.size()];
    policy::Caller caller;
    caller.signed_in = data[1] % 2 == 0;
    caller.user_id = "11111111-1111-4111-8111-111111111111";
    caller.school_id = "22222222-2222-4222-8222-222222222222";
    static const char* roles[] = {"admin", "teacher", "parent", "student", ""};
    caller.role = roles[(data[1] / 2) % 5];
    std::string query(reinterpret_cast<const char*>(data + 2), size - 2);
    try {
        rest::Query parsed = rest::parse_query(http::parse_query_string(query));
        rest::SqlBuilder builder(caller, schema::catalogue());
        rest::Sql rows = builder.select_rows(table, parsed);
        db.query(rows.text, rows.binds);
        rest::Sql count = builder.count_rows(table, parsed);
        db.query(count.text, count.binds);
    } catch (const rest::ApiError&) {
    }
    return 0;
}
