#pragma once
// The public client key: a long-lived token with role `anon`, derived from the signing secret, so
// the same data folder always gives the client build the same key.
#include <string>

#include "settings/settings.h"

namespace talvo::auth {

std::string anon_key(const settings::Settings& settings);

}  // namespace talvo::auth
