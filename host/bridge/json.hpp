#pragma once

#include <nlohmann/json.hpp>

namespace talvo {

// JSON as the bridge carries it: members keep their order (a row's columns stay in the
// statement's order).
using Json = nlohmann::ordered_json;

}  // namespace talvo
