/*
 * Performs blocking HTTP GET requests with libcurl, streaming successful bodies to a callback.
 * http_get sets up a fresh handle for each request, and libcurl then calls on_body for each piece
 * of the body, with a Transfer carrying the callback in and any exception out. Proxy choice is
 * kept in choose_proxy, which takes its environment lookup as a parameter and so needs no real
 * environment. Transport failures throw, but an HTTP error status is returned for the caller to
 * judge.
 */
#include "services/update/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <memory>

#include "services/update/ascii.hpp"
#include "services/update/update_error.hpp"

namespace talvo::update {
namespace {

// The static makes the set-up run once even when several threads arrive together. A failure is
// remembered too, so later calls throw without trying again.
void init_curl_once() {
    // libcurl's process-wide set-up must happen once before any handle is used.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!initialised) throw UpdateError("failed to initialise the HTTP client");
}

// One deleter serves both kinds of libcurl object; the pointer type picks the matching free
// function.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool is_token_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Header names and values come from the page: refuse anything that could end the
// header line early and smuggle in another header or request.
std::string header_line(const HttpHeader& header) {
    if (header.name.empty() || !std::all_of(header.name.begin(), header.name.end(), is_token_char))
        throw UpdateError("invalid HTTP header name `" + header.name + "`");
    // The length 3 is given because the set itself contains a NUL, at which a plain C string would
    // end. A NUL in the value is refused since the line is later passed on as a C string and would
    // be cut short there.
    if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw UpdateError("invalid HTTP header value for `" + header.name + "`");
    // "Name;" is libcurl's way to send a header with an empty value.
    return header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
}

// Shared between http_get and on_body through CURLOPT_WRITEDATA. It lives on http_get's stack,
// which is enough because curl_easy_perform returns only when the transfer has ended.
struct Transfer {
    CURL* handle;
    const ChunkHandler* on_chunk;
    std::exception_ptr failure;
};

// Works both during the transfer, for on_body, and after it, for the final result.
HttpResponseHead head_of(CURL* handle) {
    HttpResponseHead head;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &head.status);
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl reports -1 when the length is unknown, as with a chunked response; content_length
    // then stays empty rather than 0.
    if (length >= 0) head.content_length = static_cast<std::uint64_t>(length);
    return head;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t length = size * count;
    try {
        HttpResponseHead head = head_of(transfer->handle);
        // Other statuses skip the callback, but the full length is still returned: a smaller count
        // would make libcurl abort the transfer, and the caller would get a write error instead of
        // the status.
        if (head.status >= 200 && head.status <= 299) (*transfer->on_chunk)(head, std::string_view(data, length));
        return length;
    } catch (...) {
        // Exceptions must not cross libcurl's C frames: stop the transfer and
        // rethrow once curl_easy_perform has returned.
        transfer->failure = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
}

std::optional<std::string> env_or_lower(const std::function<std::optional<std::string>(const char*)>& getenv,
                                        std::string name) {
    // A variable set to an empty text counts as unset, so an empty HTTPS_PROXY still lets
    // https_proxy apply.
    if (auto value = getenv(name.c_str()); value && !value->empty()) return value;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto value = getenv(name.c_str()); value && !value->empty()) return value;
    return std::nullopt;
}

// curl_easy_setopt is variadic and converts nothing, so value must already have the exact type the
// option expects. Numeric options need a long, hence 1L and not 1 at the calls.
void set(CURL* handle, CURLoption option, auto value) {
    if (CURLcode code = curl_easy_setopt(handle, option, value); code != CURLE_OK)
        throw UpdateError(std::string("failed to configure the HTTP client: ") + curl_easy_strerror(code));
}

}  // namespace

bool has_header(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const HttpHeader& h) { return iequals(h.name, name); });
}

ProxyChoice choose_proxy(std::string_view url, const std::optional<std::string>& call_proxy,
                         const std::function<std::optional<std::string>(const char*)>& getenv) {
    // The caller's proxy comes with an empty bypass list, so NO_PROXY does not affect it. An empty
    // caller's proxy counts as none and falls through to the environment.
    if (call_proxy && !call_proxy->empty()) return {*call_proxy, ""};
    bool https = istarts_with(url, "https:");
    auto proxy = env_or_lower(getenv, https ? "HTTPS_PROXY" : "HTTP_PROXY");
    if (!proxy) proxy = env_or_lower(getenv, "ALL_PROXY");
    if (!proxy) return {};
    return {*proxy, env_or_lower(getenv, "NO_PROXY").value_or("")};
}

namespace {

bool starts_with_https(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

HttpResponseHead http_get(const HttpRequest& request, const ChunkHandler& on_chunk) {
    init_curl_once();
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) throw UpdateError("failed to initialise the HTTP client");
    CURL* h = handle.get();

    std::unique_ptr<curl_slist, CurlDeleter> header_list;
    // curl_slist_append copies the text, so the temporary from header_line may go away at once. It
    // returns null on failure and leaves the old list untouched, still owned by header_list.
    for (const auto& header : request.headers) {
        curl_slist* grown = curl_slist_append(header_list.get(), header_line(header).c_str());
        if (!grown) throw std::bad_alloc();
        // The append extends the list it was given, so `grown` now owns what header_list held.
        static_cast<void>(header_list.release());
        header_list.reset(grown);
    }

    // Starts out empty so that the test after the transfer can tell whether libcurl wrote any
    // details.
    char error_text[CURL_ERROR_SIZE] = {};
    Transfer transfer{h, &on_chunk, nullptr};
    set(h, CURLOPT_URL, request.url.c_str());
    set(h, CURLOPT_HTTPGET, 1L);
    set(h, CURLOPT_HTTPHEADER, header_list.get());
    set(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A download that starts on https stays on https: a redirect must not downgrade it.
    set(h, CURLOPT_REDIR_PROTOCOLS_STR, starts_with_https(request.url) ? "https" : "http,https");
    set(h, CURLOPT_FOLLOWLOCATION, 1L);
    set(h, CURLOPT_MAXREDIRS, 10L);
    set(h, CURLOPT_NOSIGNAL, 1L);  // safe on worker threads
    set(h, CURLOPT_ERRORBUFFER, error_text);
    set(h, CURLOPT_WRITEFUNCTION, &on_body);
    set(h, CURLOPT_WRITEDATA, &transfer);
    // The limit covers the whole transfer, body included, not just the connection. libcurl takes 0
    // as no limit, the same as leaving the option unset.
    if (request.timeout) set(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));

    // When no proxy is chosen, both texts are empty. For libcurl an empty proxy text means a
    // direct connection, while a null pointer would let it read the environment itself.
    ProxyChoice proxy = choose_proxy(request.url, request.proxy, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
    // Always set explicitly, so libcurl applies our choice rather than its own
    // reading of the environment.
    set(h, CURLOPT_PROXY, proxy.proxy.c_str());
    set(h, CURLOPT_NOPROXY, proxy.no_proxy.c_str());

    if (!request.tls.ca_file.empty()) set(h, CURLOPT_CAINFO, request.tls.ca_file.c_str());
    set(h, CURLOPT_SSL_VERIFYPEER, request.tls.accept_invalid_certs ? 0L : 1L);
    set(h, CURLOPT_SSL_VERIFYHOST, request.tls.accept_invalid_hostnames ? 0L : 2L);

    CURLcode code = curl_easy_perform(h);
    // This must come before the check of code: an exception in on_chunk also makes the transfer
    // fail with a write error, which would otherwise hide the real cause.
    if (transfer.failure) std::rethrow_exception(transfer.failure);
    if (code != CURLE_OK) {
        std::string text = curl_easy_strerror(code);
        // The general text comes first and the details, if any, follow after a colon.
        if (error_text[0]) text += std::string(": ") + error_text;
        throw UpdateError(text);
    }
    // A 404 also arrives here, since libcurl does not treat HTTP error statuses as failures unless
    // asked to. Callers must check status themselves.
    return head_of(h);
}

std::string status_text(long status) {
    // Only statuses a failed download can end with (redirects are followed).
    // clang-format off
    static constexpr std::pair<long, const char*> phrases[] = {
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
        {304, "Not Modified"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
        {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
        {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"}, {424, "Failed Dependency"},
        {426, "Upgrade Required"}, {428, "Precondition Required"}, {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
        {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"}, {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"}, {508, "Loop Detected"}, {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    // clang-format on
    for (const auto& [code, phrase] : phrases)
        if (code == status) return std::to_string(status) + " " + phrase;
    // A code outside the table, such as 418, gives just its number.
    return std::to_string(status);
}

}  // namespace talvo::update
