// talvo-backend: the local stand-in for the hosted backend.
//
//   talvo-backend [serve] [--data DIR] [--listen HOST:PORT] [--email-confirmation on|off]
//                 [--site-url URL] [--client-origin ORIGIN]... [--rate-limits on|off]
//                 [--rate-limit KIND=PER_MINUTE]... [--max-connections N]
//                 [--request-timeout SECONDS] [--idle-timeout SECONDS] [--max-reply-bytes N]
//                 [--max-embedded-rows N] [--max-write-records N] [--request-log stderr|off|FILE]
//   talvo-backend keys [same flags]          prints {"url", "anon_key"} for the client build
//   talvo-backend staff add EMAIL [flags]    records an account as platform staff
//   talvo-backend demo [--large] [flags]     creates the demonstration school, prints its accounts
//
// `--web-root DIR` serves that client build as the web deployment, with its server operations.
#include <sodium.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "audit/audit_trail.h"
#include "auth/anon_key.h"
#include "auth/auth_routes.h"
#include "auth/auth_service.h"
#include "auth/passwords.h"
#include "db/store.h"
#include "demo/demo_school.h"
#include "finance/ledger_rules.h"
#include "http/server.h"
#include "invites/invite_rules.h"
#include "limits/rate_limiter.h"
#include "rest/table_routes.h"
#include "rest/table_service.h"
#include "rpc/rpc_routes.h"
#include "schema/migration.h"
#include "schema/schema.h"
#include "schema/typescript_types.h"
#include "server_ops/server_op_routes.h"
#include "settings/settings.h"
#include "storage/storage_routes.h"
#include "web/static_site.h"

using namespace talvo;

namespace {

void prepare_database(db::Store& store) {
    store.write([](db::Database& db) {
        db.exec(schema::catalogue().ddl());
        // Folders made before a key's delete rule changed: rebuilt, then their indexes and
        // triggers made again below.
        if (schema::rebuild_changed_keys(db, schema::catalogue()) > 0) db.exec(schema::catalogue().ddl());
        auth::AuthService::create_tables(db);
        storage::StorageService::create_tables(db);
        server_ops::ServerOperations::create_tables(db);
        audit::install(db, schema::catalogue());
        invites::install(db);
        finance::install(db);
    });
}

int serve(const std::vector<std::string>& args) {
    // Signals go to one waiting thread, so the server's worker threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A client that hangs up mid-reply must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    settings::Settings s = settings::load(args);
    auth::limit_concurrent_hashes(s.max_concurrent_hashes);
    std::cerr << "talvo-backend: data in " << s.data_dir.string() << std::endl;
    db::Store store(s.database_path());
    prepare_database(store);
    // Records kept from an earlier run are counted for the planner; an empty folder is counted
    // when a school is made in it.
    store.write([](db::Database& db) {
        if (!db.query("SELECT 1 FROM schools LIMIT 1").empty()) schema::refresh_statistics(db);
    });

    http::Server server(s);
    int port = server.bind();
    std::string url = s.public_url(port);
    auth::AuthService auth(store, s, url);
    rest::TableService tables(store, schema::catalogue(),
                              {{s.max_reply_bytes, s.max_embedded_rows}, s.max_write_records});
    rpc::Procedures procedures(store, schema::catalogue());
    storage::StorageService storage(store, s);
    server_ops::ServerOperations operations(store);
    limits::RateLimiter limiter(s.rate_limits);

    // The routing table: the backend's surfaces, then the web deployment's files for every
    // other path (registered last, since the first matching route answers).
    auth::register_routes(server, auth, limiter);
    rpc::register_rpc_routes(server, procedures, auth, limiter);
    rest::register_table_routes(server, tables, auth);
    storage::register_storage_routes(server, storage, auth);
    server_ops::register_server_operation_routes(server, operations, auth, limiter);
    if (!s.web_root.empty()) web::register_static_site(server, s.web_root, url);

    std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    }).detach();

    std::cout << nlohmann::json{{"url", url}, {"anon_key", auth::anon_key(s)}}.dump() << std::endl;
    server.run();
    return 0;
}

int keys(const std::vector<std::string>& args) {
    settings::Settings s = settings::load(args);
    std::cout << nlohmann::json{{"url", s.public_url(s.port)}, {"anon_key", auth::anon_key(s)}}.dump() << std::endl;
    return 0;
}

int staff(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0] != "add") throw settings::UsageError("staff expects: staff add EMAIL");
    settings::Settings s = settings::load({args.begin() + 2, args.end()});
    db::Store store(s.database_path());
    prepare_database(store);
    store.write([&](db::Database& db) { auth::AuthService::add_platform_staff(db, args[1], store.now()); });
    std::cout << "platform staff: " << args[1] << std::endl;
    return 0;
}

// Demonstration accounts take their password from TALVO_DEMO_PASSWORD or settings.json's
// "demo_password"; without either, each account gets a generated one. Printed as JSON.
int demo_school(std::vector<std::string> args) {
    demo::Options options;
    if (auto it = std::find(args.begin(), args.end(), "--large"); it != args.end()) {
        options.large = true;
        args.erase(it);
    }
    settings::Settings s = settings::load(args);
    if (const char* env = std::getenv("TALVO_DEMO_PASSWORD"); env && *env) options.password = env;
    else if (!s.demo_password.empty()) options.password = s.demo_password;
    if (options.password && options.password->size() < 8)
        throw std::invalid_argument("the demonstration password needs 8 characters or more");
    options.storage_dir = s.data_dir / "storage";
    db::Store store(s.database_path());
    prepare_database(store);
    nlohmann::json summary = demo::create_school(store, options);
    store.write([](db::Database& db) { schema::refresh_statistics(db); });
    std::cout << summary.dump(2) << std::endl;
    return 0;
}

constexpr const char* kUsage = R"(Usage: talvo-backend [COMMAND] [FLAGS]

The local backend of Talvo Lumenfold: tables, sign-in, storage, procedures and the web
deployment over SQLite, in one data folder.

Commands:
  serve                 run the backend (the default when no command is given)
  keys                  print {"url", "anon_key"}, the settings a client build needs
  demo [--large]        create or refresh the demonstration school and print its accounts
                        (--large: the benchmark school, 2,000 students and a year of records)
  staff add EMAIL       record an account as platform staff
  types                 print the client's database types (TypeScript) from the table catalogue
  help                  show this text (also -h and --help)

Flags (each also read from settings.json in the data folder):
  --data DIR                      the data folder (default: $XDG_DATA_HOME/talvo-lumenfold/backend,
                                  or ~/.local/share/talvo-lumenfold/backend)
  --listen HOST:PORT              where to listen (default 127.0.0.1:54321; port 0 = any free port)
  --email-confirmation on|off     ask new accounts to confirm their e-mail address (default off);
                                  confirmation and recovery links are written to mail.jsonl
                                  in the data folder, since no e-mail is sent
  --site-url URL                  where e-mail links land (default: this backend)
  --client-origin ORIGIN          a further origin allowed to call the backend (repeatable)
  --access-token-ttl SECONDS      lifetime of access tokens (default 3600, at least 30)
  --max-upload-bytes N            largest stored file (default 10 MiB)
  --web-root DIR                  serve this client build as the web deployment
  --rate-limit KIND=PER_MINUTE    attempts per minute from one client address (repeatable); kinds:
                                  sign_in 30, sign_up 10, recovery 5, invite_preview 30,
                                  verification 30, anonymous_write 30, password_change 10
                                  (the defaults; 0 = no limit)
  --rate-limits off               no per-client limits (for test suites; a later --rate-limit
                                  turns one kind back on)
  --max-connections N             open connections at most (default 10000)
  --request-timeout SECONDS       time for a request's line and headers to arrive (default 10)
  --idle-timeout SECONDS          time a connection may wait without a request (default 15)
  --max-reply-bytes N             largest reply of a table request (default 67108864, 64 MiB)
  --max-embedded-rows N           rows the embeds of one reply may build (default 100000)
  --max-write-records N           records one write may carry or change (default 1000)
  --request-log stderr|off|FILE   one line per request, to stderr (default), nowhere, or FILE
                                  (relative to the data folder)
  --max-password-hashes N         password hashes computed at once, the others wait (default 4)
  --max-user-metadata-bytes N     largest user metadata of an account, as JSON (default 4096)

Environment:
  TALVO_DEMO_PASSWORD             password of the demonstration accounts (else generated and printed)
)";

bool is_help(const std::string& arg) { return arg == "-h" || arg == "--help"; }

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) {
        std::cerr << "talvo-backend: cannot initialise libsodium" << std::endl;
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "help" || std::any_of(args.begin(), args.end(), is_help))) {
        std::cout << kUsage;
        return 0;
    }
    try {
        if (!args.empty() && args[0] == "keys") return keys({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "staff") return staff({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "types") {
            std::cout << schema::typescript_types(schema::catalogue());
            return 0;
        }
        if (!args.empty() && args[0] == "demo") return demo_school({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "serve") args.erase(args.begin());
        return serve(args);
    } catch (const settings::UsageError& e) {
        std::cerr << "talvo-backend: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "talvo-backend: " << e.what() << std::endl;
        return 1;
    }
}
