// Redirect targets of e-mail links, as a request's redirect_to names them. A cleaned target goes
// into a Location header: it must hold no byte that could split or bend that header, keep its
// own origin as its start, and come out the same when cleaned again.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "auth/redirect_target.h"

using namespace talvo;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> clean = auth::clean_redirect(input);
    if (!clean) return 0;
    for (unsigned char c : *clean) check(c > 0x20 && c < 0x7f);
    std::string origin = auth::origin_of(*clean);
    check(!origin.empty() && origin.size() <= clean->size());
    for (std::size_t i = 0; i < origin.size(); ++i)
        check(origin[i] == static_cast<char>(std::tolower(static_cast<unsigned char>((*clean)[i]))));
    check(auth::clean_redirect(*clean) == clean);
    return 0;
}
