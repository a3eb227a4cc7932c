#include "register_services.hpp"

#include <string>

namespace talvo {
namespace {

// Holds a service's place in the registration order until its commands are
// built: it answers to its name and needs no set-up.
class CommandlessService final : public Service {
public:
    explicit CommandlessService(std::string name) : name_(std::move(name)) {}
    std::string_view name() const override { return name_; }
    void setup(const AppContext&) override {}

private:
    std::string name_;
};

}  // namespace

void register_services(ServiceRegistry& registry) {
    registry.add(std::make_unique<CommandlessService>("sql"));
    registry.add(std::make_unique<CommandlessService>("updater"));
    registry.add(std::make_unique<CommandlessService>("process"));
}

}  // namespace talvo
