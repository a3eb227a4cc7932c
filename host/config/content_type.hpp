#pragma once
// The Content-Type the private origin sends: by the body's file signature first,
// then by the extension of the requested path.
#include <string_view>

namespace talvo {

// The type recognised from the first bytes of a body, or empty when nothing
// (or only plain text) is recognised.
std::string_view sniff_content_type(std::string_view body);

// The type for the text after the last "." of the path; "text/html" for anything unknown.
std::string_view content_type_for_extension(std::string_view path);

std::string_view content_type_for(std::string_view requested_path, std::string_view body);

}  // namespace talvo
