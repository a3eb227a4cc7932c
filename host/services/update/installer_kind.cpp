#include "services/update/installer_kind.hpp"

#include <array>

namespace talvo::update {
namespace {

// The packaging step finds this text in the built executable and overwrites its
// last three letters, so the compiler must keep it as one array and never fold its
// value into the code: it is read through a volatile pointer.
constinit const char kMarker[kInstallerKindMarkerSize + 1] = "__TALVO_INSTALLER_KIND__NSS";

}  // namespace

std::string_view to_string(InstallerKind kind) {
    switch (kind) {
        case InstallerKind::nsis:
            return "nsis";
        case InstallerKind::msi:
            return "msi";
        case InstallerKind::deb:
            return "deb";
        case InstallerKind::rpm:
            return "rpm";
        case InstallerKind::appimage:
            return "appimage";
    }
    return "unknown";
}

std::optional<InstallerKind> installer_kind_from_marker(std::string_view marker) {
    if (marker.size() != kInstallerKindMarkerSize || !marker.starts_with(kInstallerKindMarkerPrefix))
        return std::nullopt;
    std::string_view letters = marker.substr(kInstallerKindMarkerPrefix.size());
    if (letters == "NSS") return InstallerKind::nsis;
    if (letters == "MSI") return InstallerKind::msi;
    if (letters == "DEB") return InstallerKind::deb;
    if (letters == "RPM") return InstallerKind::rpm;
    if (letters == "APP") return InstallerKind::appimage;
    return std::nullopt;
}

std::optional<InstallerKind> this_installer_kind() {
    std::array<char, kInstallerKindMarkerSize> copy{};
    const volatile char* source = kMarker;
    for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = source[i];
    return installer_kind_from_marker(std::string_view(copy.data(), copy.size()));
}

}  // namespace talvo::update
