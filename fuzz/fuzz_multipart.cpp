// Upload bodies in multipart/form-data; the first line is the Content-Type header.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "storage/multipart.h"

// Splits the input at its first newline and parses the rest only if the first line yields a
// boundary. Input without a newline is skipped; std::invalid_argument is an accepted refusal, and
// other exceptions end the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    auto newline = input.find('\n');
    if (newline == std::string::npos) return 0;
    try {
        auto boundary = talvo::storage::multipart_boundary(input.substr(0, newline));
        if (boundary) talvo::storage::parse_multipart(input.substr(newline + 1), *boundary);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
