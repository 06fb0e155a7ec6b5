// Certificates made on the spot for TLS tests and the demo: a certificate
// authority and the server certificates it signs (good, expired, for
// another name), and an unrelated authority's, all as PEM text.
#pragma once

#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace kest::testbed {

struct PemPair {
  std::string certificate;
  std::string private_key;
};

struct CertificateRequest {
  std::string common_name;
  std::vector<std::string> dns_names;
  std::vector<std::string> ip_addresses;
  // Validity relative to now.
  std::chrono::seconds valid_from{-3600};
  std::chrono::seconds valid_until{24 * 3600};
};

// A self-signed certificate authority.
std::expected<PemPair, std::string> make_certificate_authority(const std::string& name);
// A server certificate signed by `authority`.
std::expected<PemPair, std::string> make_server_certificate(const PemPair& authority,
                                                            const CertificateRequest& request);

// Writes `text` to `path`; false on failure.
bool write_text_file(const std::string& path, const std::string& text);

}  // namespace kest::testbed
