#pragma once
#include "service_registry.hpp"

namespace talvo {

// Registers the SQL service, then the update service, then the process service;
// they are set up in this order.
void register_services(ServiceRegistry& registry);

}  // namespace talvo
