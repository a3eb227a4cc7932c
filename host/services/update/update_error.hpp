#pragma once

#include <stdexcept>

namespace talvo::update {

// Every failure of the update service. Its message is exactly the text the page
// receives, so callers pass what() through unchanged.
class UpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace talvo::update
