#include "services/update/updater_service.hpp"

#include "services/update/command_args.hpp"

namespace talvo::updater {
namespace {

std::shared_ptr<FoundUpdate> found_update(const bridge::CommandContext& call, std::string_view name) {
    return call.session().resources().get<FoundUpdate>(call.get<std::uint32_t>(name));
}

// Progress events reach the page in order over its `onEvent` channel.
update::DownloadEventHandler progress_channel(const bridge::CommandContext& call) {
    return [sender = call.channel("onEvent")](const update::DownloadEvent& event) { sender->send(to_json(event)); };
}

update::InstallOptions install_options(const UpdaterServiceSettings& settings, const nlohmann::json& args) {
    return {.restart_after_install = update::restart_after_install_from_json(args),
            .current_arguments = settings.current_arguments,
            .windows_folder = std::nullopt};
}

// Once the installer runs, it replaces the program: clean up and end.
Json hand_off_done(const UpdaterServiceSettings& settings) {
    process::clean_up_and_end(settings.shutdown, 0);
    return nullptr;  // only reached when the end hook returns (tests)
}

}  // namespace

void start_updater_service(bridge::Router& router, const UpdaterServiceSettings& settings) {
    router.add("updater", "check", [&settings](bridge::CommandContext& call) -> Json {
        auto found = update::check(settings.config, update::check_options_from_json(nlohmann::json(call.args())));
        if (!found) return nullptr;
        auto resource = std::make_shared<FoundUpdate>(std::move(*found));
        auto rid = call.session().resources().add(resource);
        return to_json(resource->info, rid);
    });

    router.add("updater", "download", [&settings](bridge::CommandContext& call) -> Json {
        const nlohmann::json args(call.args());
        auto bytes = update::download(settings.config, found_update(call, "rid")->info,
                                      update::download_options_from_json(args), progress_channel(call));
        return call.session().resources().add(std::make_shared<VerifiedBytes>(std::move(bytes)));
    });

    router.add("updater", "install", [&settings](bridge::CommandContext& call) -> Json {
        const nlohmann::json args(call.args());
        // The page lets go of the bytes handle when it asks to install, so the bytes are taken
        // from its table first, whatever the outcome.
        auto bytes_rid = call.get<std::uint32_t>("bytesRid");
        auto bytes = call.session().resources().get<VerifiedBytes>(bytes_rid);
        call.session().resources().close(bytes_rid);
        auto found = found_update(call, "updateRid");
        update::install(settings.config, found->info, bytes->bytes, install_options(settings, args), settings.launch);
        return hand_off_done(settings);
    });

    router.add("updater", "download_and_install", [&settings](bridge::CommandContext& call) -> Json {
        const nlohmann::json args(call.args());
        update::download_and_install(settings.config, found_update(call, "rid")->info,
                                     update::download_options_from_json(args), install_options(settings, args),
                                     progress_channel(call), settings.launch);
        return hand_off_done(settings);
    });
}

}  // namespace talvo::updater
