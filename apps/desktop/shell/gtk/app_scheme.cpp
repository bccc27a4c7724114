/*
 * Serves the embedded asset catalog to WebKit under the app's custom scheme. register_app_scheme
 * hands the catalog pointer to WebKit as the handler's data and marks the scheme secure and
 * CORS-enabled. serve answers each request: it refuses any address outside the app origin, loads
 * the path from the catalog and returns the bytes with their content type, cache control and an
 * Access-Control-Allow-Origin header naming the origin.
 */
#include "shell/gtk/app_scheme.hpp"

#include <string>

#include "host/app_config.hpp"

namespace kova::shell::gtk {
namespace {

// Finishes the request with a GIO error that carries `code` and `message`; the GError is freed
// once the request is finished with it.
void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, code, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer catalog) {
  const auto& assets = *static_cast<const host::AssetCatalog*>(catalog);
  const std::string origin{host::kAppOrigin};
  const std::string expected_prefix = origin + "/";
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  // rfind from position 0 can only match at the start, so this is a prefix test: any address that
  // does not begin with the origin and a slash is refused.
  if (uri.rfind(expected_prefix, 0) != 0) {
    fail(request, G_IO_ERROR_PERMISSION_DENIED, "only " + expected_prefix + " is served");
    return;
  }
  // The catalog looks up the request's path; a miss becomes a not-found error carrying the
  // catalog's message.
  host::Result<host::Asset> asset = assets.load(webkit_uri_scheme_request_get_path(request));
  if (!asset.ok()) {
    fail(request, G_IO_ERROR_NOT_FOUND, asset.error());
    return;
  }
  // The bytes belong to the catalog, which outlives every request of the context.
  const std::string_view body = asset.value().body;
  GBytes* bytes = g_bytes_new_static(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The memory stream holds its own reference to the bytes, so this one is dropped at once.
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  // The response holds its own reference to the stream, so the local one is released here as well.
  g_object_unref(stream);
  // The copies give c_str() strings that stay valid while the response is filled in.
  const std::string content_type{asset.value().content_type};
  const std::string cache_control{asset.value().cache_control};
  webkit_uri_scheme_response_set_content_type(response, content_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  // The start page loads its module script and stylesheet in CORS mode ("crossorigin"), which
  // WebKit only accepts from a custom scheme when the response names the origin.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
  soup_message_headers_append(headers, "Cache-Control", cache_control.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void register_app_scheme(WebKitWebContext* web_context, const host::AssetCatalog& assets) {
  const std::string scheme{host::kAppScheme};
  // WebKit takes the user data as a non-const gpointer, but serve only reads the catalog through a
  // const reference. No destroy function is given because the catalog is not owned here.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve,
                                         const_cast<host::AssetCatalog*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace kova::shell::gtk
