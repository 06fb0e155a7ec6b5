/*
 * Prepares OpenSSL for a verified client connection in two steps. A context is built first, with
 * the protocol range and a certificate store filled from the caller's PEM text; then each session
 * is given the host its peer must prove to be. The second step has to come before the handshake,
 * which uses both the expected name and the SNI. Failures are returned as short texts.
 */
#include "client/net/tls_client.h"

#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "client/net/server_name.h"

namespace kest::client::net {
namespace {

// Adds every certificate of the PEM text to the store; answers how many.
int add_certificates(X509_STORE* store, const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (bio == nullptr) return 0;
  int added = 0;
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, certificate) == 1) ++added;
    // The store keeps its own reference to an added certificate, so the one from the read is
    // released either way.
    X509_free(certificate);
  }
  // Left in the thread's error queue, it could be mistaken for the failure of a later OpenSSL
  // call.
  ERR_clear_error();  // the read that ends the loop leaves "no start line"
  BIO_free(bio);
  return added;
}

}  // namespace

std::expected<std::shared_ptr<asio::ssl::context>, std::string> make_tls_client_context(const TrustAnchors& anchors) {
  auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
  SSL_CTX* native = context->native_handle();
  SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
  SSL_CTX_set_max_proto_version(native, TLS1_3_VERSION);
  // The system's certificate store is never consulted: only these roots.
  X509_STORE* store = X509_STORE_new();
  if (anchors == nullptr || add_certificates(store, *anchors) == 0) {
    // The store still belongs to this function here; SSL_CTX_set_cert_store() below passes it to
    // the context, which then frees it.
    X509_STORE_free(store);
    return std::unexpected(std::string("no trusted root certificate"));
  }
  SSL_CTX_set_cert_store(native, store);
  // Without this mode a client handshake would carry on after a failed chain check.
  context->set_verify_mode(asio::ssl::verify_peer);
  return context;
}

std::expected<void, std::string> set_tls_server_name(SSL* session, std::string_view host) {
  const auto kind = classify_server_name(host);
  if (!kind) return std::unexpected(std::string("invalid dns name"));
  // The OpenSSL calls below need a terminated string, which a string_view does not promise.
  const std::string name(host);
  X509_VERIFY_PARAM* parameters = SSL_get0_param(session);
  if (*kind == ServerNameKind::IpAddress) {
    if (X509_VERIFY_PARAM_set1_ip_asc(parameters, name.c_str()) != 1) {
      return std::unexpected(std::string("invalid dns name"));
    }
    return {};
  }
  // A certificate for "*.example.com" can still match, but one for "w*.example.com" cannot.
  X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  if (X509_VERIFY_PARAM_set1_host(parameters, name.c_str(), name.size()) != 1 ||
      SSL_set_tlsext_host_name(session, name.c_str()) != 1) {
    return std::unexpected(std::string("invalid dns name"));
  }
  return {};
}

}  // namespace kest::client::net
