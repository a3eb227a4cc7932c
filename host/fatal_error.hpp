#pragma once
// A failure that ends the program with exit status 101.
#include <source_location>
#include <stdexcept>
#include <string>

namespace talvo {

class FatalError : public std::runtime_error {
public:
    // The report names where the failure was raised.
    explicit FatalError(const std::string& message, std::source_location where = std::source_location::current())
        : std::runtime_error(located(message, where)) {}

    // A report that is exactly `message`.
    struct Plain {};
    FatalError(Plain, const std::string& message) : std::runtime_error(message) {}

private:
    static std::string located(const std::string& message, const std::source_location& where) {
        return std::string("fatal error at ") + where.file_name() + ":" + std::to_string(where.line()) + ":\n" +
               message;
    }
};

}  // namespace talvo
