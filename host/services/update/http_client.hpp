#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo::update {

struct HttpHeader {
    std::string name{};
    std::string value{};
};
using HttpHeaders = std::vector<HttpHeader>;

// Whose certificates the client trusts. Production uses the system store.
struct TlsSettings {
    std::string ca_file{};  // extra trust anchors (PEM); empty: the system store only
    bool accept_invalid_certs = false;
    bool accept_invalid_hostnames = false;
};

struct HttpRequest {
    std::string url{};
    HttpHeaders headers{};
    std::optional<std::chrono::milliseconds> timeout{};  // none: no overall limit
    std::optional<std::string> proxy{};                  // the caller's proxy, before the environment's
    TlsSettings tls{};
};

struct HttpResponseHead {
    long status = 0;
    std::optional<std::uint64_t> content_length{};
};

// Receives each chunk of a successful (2xx) response body as it arrives.
using ChunkHandler = std::function<void(const HttpResponseHead&, std::string_view chunk)>;

// GET over HTTP/1.1, following at most 10 redirects (from an https address, to https only). The body of a response
// outside 200-299 is dropped. Returns the final response's head; throws UpdateError with the transport error text when
// no response arrived, and rethrows what on_chunk throws.
HttpResponseHead http_get(const HttpRequest& request, const ChunkHandler& on_chunk);

// "404 Not Found" and the like; the code alone for other codes.
std::string status_text(long status);

// Whether a header of that name (any case) is in the list.
bool has_header(const HttpHeaders& headers, std::string_view name);

// The proxy for a request: the caller's, else the scheme's variable (HTTPS_PROXY or
// HTTP_PROXY), else ALL_PROXY; NO_PROXY lists the hosts that bypass an environment
// proxy. Variables are looked up through `getenv` (upper case, then lower case).
struct ProxyChoice {
    std::string proxy{};     // empty: connect directly
    std::string no_proxy{};  // hosts that bypass `proxy`
};
ProxyChoice choose_proxy(std::string_view url, const std::optional<std::string>& call_proxy,
                         const std::function<std::optional<std::string>(const char*)>& getenv);

}  // namespace talvo::update
