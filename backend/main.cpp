// talvo-backend: the local stand-in for the hosted backend.
//
//   talvo-backend [serve] [--data DIR] [--listen HOST:PORT] [--email-confirmation on|off]
//                 [--site-url URL] [--client-origin ORIGIN]...
//   talvo-backend keys [same flags]          prints {"url", "anon_key"} for the client build
//   talvo-backend staff add EMAIL [flags]    records an account as platform staff
#include <sodium.h>

#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "auth/auth_routes.h"
#include "auth/auth_service.h"
#include "db/store.h"
#include "http/server.h"
#include "rest/table_routes.h"
#include "rest/table_service.h"
#include "schema/schema.h"
#include "settings/settings.h"

using namespace talvo;

namespace {

void prepareDatabase(db::Store& store) {
    store.run([](db::Database& db) {
        db.exec(schema::catalogue().ddl());
        auth::AuthService::createTables(db);
    });
}

int serve(const std::vector<std::string>& args) {
    // Signals go to one waiting thread, so the server's worker threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    settings::Settings s = settings::load(args);
    db::Store store(s.databasePath());
    prepareDatabase(store);

    http::Server server(s);
    int port = server.bind();
    std::string url = s.publicUrl(port);
    auth::AuthService auth(store, s, url);
    rest::TableService tables(store, schema::catalogue());

    // The routing table. Further surfaces register here beside these: remote procedures
    // (/rest/v1/rpc/<name>), storage (/storage/v1/…), server operations (/_serverFn/<id>) and
    // the web client's files for the browser deployment.
    auth::registerRoutes(server, auth);
    rest::registerTableRoutes(server, tables, auth);

    std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    }).detach();

    std::cout << nlohmann::json{{"url", url}, {"anon_key", settings::anonKey(s)}}.dump() << std::endl;
    server.run();
    return 0;
}

int keys(const std::vector<std::string>& args) {
    settings::Settings s = settings::load(args);
    std::cout << nlohmann::json{{"url", s.publicUrl(s.port)}, {"anon_key", settings::anonKey(s)}}.dump() << std::endl;
    return 0;
}

int staff(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0] != "add") throw std::invalid_argument("usage: talvo-backend staff add EMAIL [--data DIR]");
    settings::Settings s = settings::load({args.begin() + 2, args.end()});
    db::Store store(s.databasePath());
    prepareDatabase(store);
    store.run([&](db::Database& db) { auth::AuthService::addPlatformStaff(db, args[1], store.now()); });
    std::cout << "platform staff: " << args[1] << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (sodium_init() < 0) {
        std::cerr << "talvo-backend: cannot initialise libsodium" << std::endl;
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "keys") return keys({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "staff") return staff({args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "serve") args.erase(args.begin());
        return serve(args);
    } catch (const std::exception& e) {
        std::cerr << "talvo-backend: " << e.what() << std::endl;
        return 1;
    }
}
