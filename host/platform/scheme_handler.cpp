/*
 * Answers requests for the private scheme out of the embedded pages. register_private_scheme hooks
 * answer into the context; for each request, answer works out the asking view's origin, lets
 * answer_request choose the content, and finishes the request with either an error or a stream
 * with headers.
 */
#include "platform/scheme_handler.hpp"

#include <string>

#include "config/page_request.hpp"
#include "platform/gobject_ptr.hpp"
#include "private_origin.hpp"

namespace talvo::platform {
namespace {

void answer(WebKitURISchemeRequest* request, gpointer data) {
    const auto& pages = *static_cast<const EmbeddedPages*>(data);
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* view_uri = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    // A request with no view, or a view with no address yet, passes an empty string here; when no
    // origin comes back, the private origin is used below.
    const std::string origin = origin_of(view_uri != nullptr ? view_uri : "");

    auto response =
        answer_request(pages, webkit_uri_scheme_request_get_uri(request), origin.empty() ? kPrivateOrigin : origin);
    if (!response) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }

    // g_bytes_new copies the body, so the stream stays valid after response is gone. The stream
    // holds its own reference, so this one can be dropped at once.
    GBytes* bytes = g_bytes_new(response->body.data(), response->body.size());
    const auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    const auto reply = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response->body.size())));
    webkit_uri_scheme_response_set_status(reply.get(), response->status, "OK");
    // Pages only see the type when it is in the headers as well.
    webkit_uri_scheme_response_set_content_type(reply.get(), response->content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", response->content_type.c_str());
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", response->allow_origin.c_str());
    webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

}  // namespace

void register_private_scheme(WebKitWebContext* context, const EmbeddedPages& pages) {
    const std::string scheme(kPrivateScheme);
    // User data is passed as a non-const pointer, hence the cast; answer restores const and only
    // reads the pages. No destroy callback is given, as the context does not own them.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &answer, const_cast<EmbeddedPages*>(&pages),
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace talvo::platform
