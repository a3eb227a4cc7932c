#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvo::update {

// Which packaging produced the installed copy of the program.
enum class InstallerKind { nsis, msi, deb, rpm, appimage };

std::string_view to_string(InstallerKind kind);

// The marker text carried inside the executable: 24 fixed characters followed by
// three letters that the packaging step overwrites in the built file.
inline constexpr std::string_view kInstallerKindMarkerPrefix = "__TALVO_INSTALLER_KIND__";
inline constexpr std::size_t kInstallerKindMarkerSize = 27;

// The kind a marker names ("NSS", "MSI", "DEB", "RPM", "APP"); nothing when the
// text is not a marker or its letters name no known kind.
std::optional<InstallerKind> installer_kind_from_marker(std::string_view marker);

// The kind of this executable, read from its own marker.
std::optional<InstallerKind> this_installer_kind();

}  // namespace talvo::update
