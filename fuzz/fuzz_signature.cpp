// minisign signatures and public keys (base64 of the files minisign writes), checked against
// a fixed payload; the input is split at its first newline into signature and key.
#include <cstdint>
#include <exception>
#include <string_view>

#include "services/update/signature.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto newline = input.find('\n');
    std::string_view signature = input.substr(0, newline);
    std::string_view key = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    static const std::uint8_t payload[] = {'M', 'Z', 0, 1, 2, 3};
    try {
        talvo::update::verify_signature(payload, signature, key);
    } catch (const std::exception&) {
    }
    return 0;
}
