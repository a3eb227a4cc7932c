#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/embedded_pages.hpp"

namespace talvo {

// The table generated at build time from host/tests/fixtures/client.
EmbeddedPages fixture_pages();

inline std::string fixture_file(const std::string& relative) {
    std::ifstream in(std::filesystem::path(TALVO_FIXTURE_CLIENT) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace talvo
