#pragma once
// The table interface (`/rest/v1/<table>`): reads, inserts, upserts, updates and deletes in
// PostgREST's dialect, under the access policies.
#include <map>
#include <string>

#include "db/store.h"
#include "policy/caller.h"
#include "rest/reply_budget.h"
#include "schema/schema.h"

namespace talvo::rest {

struct TableRequest {
    std::string method;  // GET, HEAD, POST, PATCH, DELETE
    std::string table;
    std::multimap<std::string, std::string> params;
    std::string body;
    std::string accept;
    std::string prefer;   // every Prefer header, joined by ","
    std::string range;    // the Range header, if any
    std::string profile;  // Accept-Profile or Content-Profile, if any
};

struct TableResponse {
    int status = 200;
    std::string body;
    std::map<std::string, std::string> headers;
};

// What one request may cost: its reply, and the records one write may carry or change (so no
// write holds the single writer for long).
struct TableBounds {
    ReplyBounds reply;
    std::size_t max_write_records = 1000;
};

class TableService {
public:
    TableService(db::Store& store, const schema::Catalogue& catalogue, TableBounds bounds = {})
        : store_(store), catalogue_(catalogue), bounds_(bounds) {}
    // Answers a request; refusals come back as PostgREST error bodies, never as exceptions.
    TableResponse handle(const policy::Caller& caller, const TableRequest& request);

private:
    // Finds the table and checks the caller, then answers by method.
    TableResponse dispatch(const policy::Caller& caller, const TableRequest& request);

    db::Store& store_;
    const schema::Catalogue& catalogue_;
    TableBounds bounds_;
};

// The error body PostgREST sends.
std::string error_body(const std::string& code, const std::string& message, const std::string& details,
                       const std::string& hint);

}  // namespace talvo::rest
