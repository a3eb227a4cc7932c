#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::update {

enum class InstallerType { setup_program, msi_package };

// How much of the installer's interface the user sees.
enum class InstallMode { basic_ui, quiet, passive };

// Reads `basicUi`, `quiet` or `passive`; throws UpdateError for anything else.
InstallMode parse_install_mode(std::string_view text);

struct Installer {
    InstallerType type{};
    std::vector<std::uint8_t> bytes{};
};

// The installer inside downloaded bytes: the first ".exe" or ".msi" entry of a zip
// archive, a setup program (starts with "MZ") or an MSI package (compound-file
// signature). Throws UpdateError "invalid updater binary format" otherwise.
Installer detect_installer(std::span<const std::uint8_t> bytes);

// What starts the installer: a program and its command-line arguments, each already
// in Windows command-line form (the hand-off joins them with single spaces).
struct InstallerCommand {
    std::string program{};
    std::vector<std::string> arguments{};
};

struct InstallerCommandInput {
    InstallerType type{};
    std::string installer_path{};
    InstallMode mode = InstallMode::passive;
    std::vector<std::string> installer_args{};  // configured extra arguments, as written
    bool restart_after_install = false;
    std::vector<std::string> current_arguments{};  // this program's, without the executable path
    std::optional<std::string> windows_folder{};   // where msiexec.exe is found
};

InstallerCommand build_installer_command(const InstallerCommandInput& input);

// One argument quoted the way the Windows C runtime splits command lines.
std::string quote_windows_argument(std::string_view argument);

}  // namespace talvo::update
