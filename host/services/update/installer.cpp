/*
 * Recognises the installer in downloaded bytes and builds the Windows command that runs it.
 * detect_installer yields the type and the installer's own bytes; once these are in a file,
 * build_installer_command uses the type and path to choose between running a setup program
 * directly and going through msiexec. Arguments of the running program pass through
 * quote_windows_argument, while the configured extra ones are added exactly as written.
 */
#include "services/update/installer.hpp"

#include <algorithm>
#include <array>

#include "services/update/ascii.hpp"
#include "services/update/update_error.hpp"
#include "services/update/zip_reader.hpp"

namespace talvo::update {
namespace {

constexpr std::array<std::uint8_t, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool starts_with_bytes(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

// The match is exact, including case: "Quiet" is refused.
InstallMode parse_install_mode(std::string_view text) {
    if (text == "basicUi") return InstallMode::basic_ui;
    if (text == "quiet") return InstallMode::quiet;
    if (text == "passive") return InstallMode::passive;
    throw UpdateError("unknown install mode `" + std::string(text) + "`: expected basicUi, quiet or passive");
}

Installer detect_installer(std::span<const std::uint8_t> bytes) {
    if (looks_like_zip(bytes)) {
        auto entry = extract_first_zip_entry(
            bytes, [](std::string_view name) { return iends_with(name, ".exe") || iends_with(name, ".msi"); });
        // A zip archive without a matching entry fails here; its bytes are not tried as another
        // format.
        if (!entry) throw UpdateError("invalid updater binary format");
        // Inside an archive the extension alone decides the type, and the entry's bytes are not
        // checked against a signature.
        auto type = iends_with(entry->name, ".msi") ? InstallerType::msi_package : InstallerType::setup_program;
        return {type, std::move(entry->data)};
    }
    if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z')
        return {InstallerType::setup_program, {bytes.begin(), bytes.end()}};
    if (starts_with_bytes(bytes, kCompoundFileSignature))
        return {InstallerType::msi_package, {bytes.begin(), bytes.end()}};
    throw UpdateError("invalid updater binary format");
}

std::string quote_windows_argument(std::string_view argument) {
    // An empty argument still needs quotes, or it would vanish from the joined command line.
    // Backslashes alone need none, so C:\dir stays as it is.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);
    // Backslashes are literal except before a quote, where they must be doubled.
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Pending backslashes are doubled before a quote, plus one to escape it: a\"b becomes
        // "a\\\"b". Before other characters they are written unchanged.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows, so trailing backslashes are doubled as well, or the last one
    // would escape it.
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

InstallerCommand build_installer_command(const InstallerCommandInput& input) {
    InstallerCommand command;
    auto& args = command.arguments;
    if (input.type == InstallerType::setup_program) {
        command.program = input.installer_path;
        // basic_ui gives an empty text, which adds no switch and also leaves out /R below. With
        // passive, a restart and the argument a b, the result starts /P /UPDATE /R /ARGS "a b".
        const char* mode = input.mode == InstallMode::passive ? "/P" : input.mode == InstallMode::quiet ? "/S" : "";
        if (*mode) args.emplace_back(mode);
        args.emplace_back("/UPDATE");
        if (input.restart_after_install) {
            if (*mode) args.emplace_back("/R");
            args.emplace_back("/ARGS");
            for (const auto& a : input.current_arguments) args.push_back(quote_windows_argument(a));
        }
        args.insert(args.end(), input.installer_args.begin(), input.installer_args.end());
        return command;
    }

    // With the folder C:\Windows this gives C:\Windows\System32\msiexec.exe; without a folder only
    // the bare name is used.
    command.program = input.windows_folder ? *input.windows_folder + "\\System32\\msiexec.exe" : "msiexec.exe";
    args.emplace_back("/i");
    args.push_back(quote_windows_argument(input.installer_path));
    args.emplace_back(input.mode == InstallMode::passive ? "/passive"
                      : input.mode == InstallMode::quiet ? "/quiet"
                                                         : "/qb+");
    args.emplace_back("/promptrestart");
    args.insert(args.end(), input.installer_args.begin(), input.installer_args.end());
    if (input.restart_after_install) {
        args.emplace_back("AUTOLAUNCHAPP=True");
        // An MSI property value sits in double quotes; quotes inside it are doubled.
        std::string value;
        for (const auto& a : input.current_arguments) {
            // A quoted argument is never empty, so value is empty only before the first one and no
            // separator is lost.
            if (!value.empty()) value += ' ';
            // Quoting happens twice: the arguments a b and c first become "a b" c, then
            // LAUNCHAPPARGS="""a b"" c" as a property.
            for (char c : quote_windows_argument(a)) value += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        args.push_back("LAUNCHAPPARGS=\"" + value + "\"");
    }
    return command;
}

}  // namespace talvo::update
