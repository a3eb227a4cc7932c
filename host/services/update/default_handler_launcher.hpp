#pragma once

#include "services/update/updater.hpp"

namespace talvo::update {

// Opens the written installer with the desktop's default handler for its type.
// The Windows command line in the hand-off is not used: other systems have no
// setup-program arguments to give. Throws UpdateError when nothing can open it.
void open_installer_with_default_handler(const InstallerHandOff& hand_off);

}  // namespace talvo::update
