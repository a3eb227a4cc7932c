/*
 * Turns arbitrary bytes into C++ source text, one byte at a time: printable ASCII stays readable
 * and the rest becomes octal.
 */
#include "config/generator/cpp_writer.hpp"

namespace talvo {

std::string cpp_literal(std::string_view bytes) {
    static constexpr std::size_t kLineBytes = 96;
    std::string out = "\"";
    std::size_t on_line = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Counts input bytes, not characters written, and breaks only before another byte: 96
        // bytes stay on one line, 200 become 96, 96 and 8.
        if (on_line == kLineBytes) {
            out += "\"\n    \"";
            on_line = 0;
        }
        if (c == '"' || c == '\\' || c == '?') {  // "?" so no trigraph can form
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c < 0x7f) {
            out += ch;
        } else {
            // A newline, value 10, gives the digits 0, 1, 2 and is written as \012.
            out += '\\';
            out += static_cast<char>('0' + ((c >> 6) & 7));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
        }
        ++on_line;
    }
    out += '"';
    return out;
}

}  // namespace talvo
