/*
 * Runs an update in three steps: check finds a newer release, download fetches and verifies its
 * installer, and install writes that to disk and hands it to a launcher. check tries the endpoints
 * in order until one yields a manifest, then packs the chosen URL, signature, headers and proxy
 * into an UpdateInfo, which the later steps take back. download returns bytes only after
 * verify_signature accepts them, and install does not verify again, so it must be given those
 * bytes. The two to_json overloads shape what the page sees.
 */
#include "services/update/updater.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "services/update/ascii.hpp"
#include "services/update/manifest.hpp"
#include "services/update/signature.hpp"
#include "services/update/update_error.hpp"
#include "services/update/version.hpp"

namespace talvo::update {
namespace {

// Ordered, so the page sees members in the documented order and the manifest as sent.
using json = nlohmann::ordered_json;

constexpr const char* kUserAgentName = "talvo-lumenfold-updater/";

// The search resumes after the inserted text, so a value that contains `from` is not replaced
// again and the loop ends. `from` must not be empty, because an empty text matches at every
// position.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Substitutes "{{name}}" and its percent-encoded form "%7B%7Bname%7D%7D".
std::string expand_placeholders(std::string url, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
        replace_all(url, "{{" + name + "}}", value);
        replace_all(url, "%7B%7B" + name + "%7D%7D", value);
    }
    return url;
}

// Adds a default only when the caller has not set that header.
HttpHeaders with_defaults(HttpHeaders headers, const char* accept, const std::string& version) {
    if (!has_header(headers, "Accept")) headers.push_back({"Accept", accept});
    if (!has_header(headers, "User-Agent")) headers.push_back({"User-Agent", kUserAgentName + version});
    return headers;
}

// Keys in order of preference. With a known kind the list is "windows-x86_64-" plus the kind's
// text, then "windows-x86_64", so a manifest without entries per kind still matches. A target
// given by the caller stands alone, with no fallback.
std::vector<std::string> target_keys(const UpdaterConfig& config, const CheckOptions& options) {
    if (options.target) return {*options.target};
    std::string base = config.target_os + "-" + config.target_arch;
    if (!config.installer_kind) return {base};
    return {base + "-" + std::string(to_string(*config.installer_kind)), base};
}

// Has three outcomes: no_content for status 204, a manifest for any other 2xx status, and neither
// for the rest, which sends check on to the next endpoint.
struct Fetched {
    bool no_content = false;
    std::optional<Manifest> manifest;
};

Fetched fetch_manifest(const HttpRequest& request) {
    std::string body;
    // The body arrives in chunks and is parsed only once it is complete and the status is known.
    HttpResponseHead head = http_get(request, [&](const HttpResponseHead&, std::string_view chunk) { body += chunk; });
    if (head.status == 204) return {.no_content = true, .manifest = std::nullopt};
    if (head.status < 200 || head.status > 299) return {};
    return {.no_content = false, .manifest = parse_manifest(body)};
}

// Removes the base headers that `overrides` also names before appending, so the request does not
// carry both values.
HttpHeaders merged(HttpHeaders base, const HttpHeaders& overrides) {
    std::erase_if(base, [&](const HttpHeader& h) { return has_header(overrides, h.name); });
    base.insert(base.end(), overrides.begin(), overrides.end());
    return base;
}

std::filesystem::path make_private_temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvo-lumenfold-update-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the folder with access for its owner only,
    // so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw UpdateError(std::string("failed to create a temporary folder for the installer: ") +
                          std::strerror(errno));
    return pattern;
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only here; the stream is tested after it
    // for that reason.
    out.close();
    if (!out) throw UpdateError("failed to write the installer to " + path.string());
}

}  // namespace

// A missing date or body is written as null, so the page always finds the same members.
nlohmann::ordered_json to_json(const UpdateInfo& info, std::uint64_t rid) {
    return {{"rid", rid},
            {"currentVersion", info.current_version},
            {"version", info.version},
            {"date", info.date ? json(*info.date) : json(nullptr)},
            {"body", info.body ? json(*info.body) : json(nullptr)},
            {"rawJson", info.raw_json}};
}

nlohmann::ordered_json to_json(const DownloadEvent& event) {
    return std::visit(
        [](const auto& e) -> json {
            using T = std::decay_t<decltype(e)>;
            // The inner double braces make `data` an object with one member; a single pair of
            // braces would give a two-element array.
            if constexpr (std::is_same_v<T, DownloadStarted>)
                return {{"event", "Started"},
                        {"data", {{"contentLength", e.content_length ? json(*e.content_length) : json(nullptr)}}}};
            else if constexpr (std::is_same_v<T, DownloadProgress>)
                return {{"event", "Progress"}, {"data", {{"chunkLength", e.chunk_length}}}};
            else return {{"event", "Finished"}};
        },
        event);
}

std::optional<UpdateInfo> check(const UpdaterConfig& config, const CheckOptions& options) {
    if (config.endpoints.empty()) throw UpdateError("Updater does not have any endpoints set.");
    for (const auto& endpoint : config.endpoints)
        if (!config.dangerous_insecure_transport_protocol && !istarts_with(endpoint, "https://"))
            throw UpdateError("The configured updater endpoint must use a secure protocol like `https`.");

    Version current = Version::parse(config.current_version);
    std::vector<std::string> keys = target_keys(config, options);
    std::string bundle_type = config.installer_kind ? std::string(to_string(*config.installer_kind)) : "unknown";
    // "{{target}}" becomes the bare system name, such as "windows", unless the caller gave a
    // target; the manifest keys also carry the architecture.
    std::vector<std::pair<std::string, std::string>> placeholders = {
        {"current_version", config.current_version},
        {"target", options.target.value_or(config.target_os)},
        {"arch", config.target_arch},
        {"bundle_type", bundle_type}};
    HttpHeaders headers = with_defaults(options.headers, "application/json", config.current_version);

    std::optional<Manifest> manifest;
    std::optional<std::string> last_error;
    for (const auto& endpoint : config.endpoints) {
        HttpRequest request{.url = expand_placeholders(endpoint, placeholders),
                            .headers = headers,
                            .timeout = options.timeout,
                            .proxy = options.proxy,
                            .tls = config.tls};
        try {
            Fetched fetched = fetch_manifest(request);
            // A 204 is a definite "no update" and ends the check without asking the remaining
            // endpoints.
            if (fetched.no_content) return std::nullopt;
            if (fetched.manifest) {
                manifest = std::move(fetched.manifest);
                break;
            }
        } catch (const UpdateError& e) {
            // A failed request or unreadable manifest only moves on to the next endpoint. The
            // latest such error is reported if none succeeds; statuses outside 2xx record nothing,
            // so the general text appears when they were the only failures.
            last_error = e.what();
        }
    }
    if (!manifest) throw UpdateError(last_error.value_or("Could not fetch a valid release JSON from the remote"));

    // Compared before the platform is chosen, so a manifest without this platform is an error only
    // when its version would be installed.
    if (!is_update(current, manifest->version, options.allow_downgrades)) return std::nullopt;
    PlatformEntry entry = select_platform(*manifest, keys, options.target.has_value());
    // The caller's own headers are stored, not the set with defaults: the "application/json"
    // Accept would otherwise stay in place and keep download from adding its own.
    return UpdateInfo{.current_version = config.current_version,
                      .version = manifest->version.to_string(),
                      .date = manifest->pub_date,
                      .body = manifest->notes,
                      .raw_json = std::move(manifest->raw_json),
                      .download_url = entry.url,
                      .signature = entry.signature,
                      .headers = options.headers,
                      .proxy = options.proxy};
}

std::vector<std::uint8_t> download(const UpdaterConfig& config, const UpdateInfo& info, const DownloadOptions& options,
                                   const DownloadEventHandler& on_event) {
    HttpRequest request{.url = info.download_url,
                        .headers = with_defaults(merged(info.headers, options.headers), "application/octet-stream",
                                                 config.current_version),
                        .timeout = options.timeout,
                        .proxy = info.proxy,
                        .tls = config.tls};
    std::vector<std::uint8_t> bytes;
    bool started = false;
    HttpResponseHead head = http_get(request, [&](const HttpResponseHead& head, std::string_view chunk) {
        // Started is sent with the first chunk, because the content length comes with the response
        // head. An empty body therefore gives Finished without Started.
        if (!started) {
            on_event(DownloadStarted{head.content_length});
            started = true;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        on_event(DownloadProgress{chunk.size()});
    });
    if (head.status < 200 || head.status > 299)
        throw UpdateError("Download request failed with status: `" + status_text(head.status) + "`");
    // Finished means that the transfer ended. The signature is checked afterwards, so this event
    // can still be followed by an UpdateError.
    on_event(DownloadFinished{});

    verify_signature(bytes, info.signature, config.pubkey);
    return bytes;
}

InstallerHandOff install(const UpdaterConfig& config, const UpdateInfo& info,
                         std::span<const std::uint8_t> verified_bytes, const InstallOptions& options,
                         const InstallerLauncher& launch) {
    // Runs before the folder is created, so bytes that are not recognised as an installer leave
    // nothing on disk.
    Installer installer = detect_installer(verified_bytes);
    // The file name is ours, never the archive's, so no entry name can reach a path.
    std::string file_name =
        "talvo-lumenfold-" + info.version + (installer.type == InstallerType::msi_package ? ".msi" : "-setup.exe");
    std::filesystem::path folder = make_private_temp_folder();
    std::filesystem::path file = folder / file_name;
    InstallerHandOff hand_off{
        .installer_file = file,
        .type = installer.type,
        .command = build_installer_command(
            {.type = installer.type,
             .installer_path = file.string(),
             .mode = config.install_mode,
             .installer_args = config.installer_args,
             .restart_after_install = options.restart_after_install.value_or(config.restart_after_install),
             .current_arguments = options.current_arguments,
             .windows_folder = options.windows_folder})};
    try {
        // The file is complete and closed before the launcher sees its path. On success the folder
        // stays, since the installer runs from it.
        write_file(file, installer.bytes);
        launch(hand_off);
    } catch (...) {
        // Nothing was started: leave nothing behind.
        std::error_code ignored;
        // The error_code overload does not throw on a file system error, so a failed removal does
        // not hide the exception being rethrown.
        std::filesystem::remove_all(folder, ignored);
        throw;
    }
    return hand_off;
}

InstallerHandOff download_and_install(const UpdaterConfig& config, const UpdateInfo& info,
                                      const DownloadOptions& download_options, const InstallOptions& install_options,
                                      const DownloadEventHandler& on_event, const InstallerLauncher& launch) {
    // A failed transfer or signature throws here, so install is not reached.
    std::vector<std::uint8_t> verified = download(config, info, download_options, on_event);
    return install(config, info, verified, install_options, launch);
}

}  // namespace talvo::update
