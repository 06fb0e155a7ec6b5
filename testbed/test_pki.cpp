/*
 * Builds X.509 certificates with fresh P-256 keys through OpenSSL and returns them as PEM text.
 * Both makers follow one path: generate a key, fill in a certificate, set the issuer name, add the
 * extensions and sign last, because the signature covers everything set before it. For a server
 * certificate the authority's PEM pair is first parsed back into OpenSSL objects. Nothing is kept
 * between calls, and the unique_ptr aliases free what has been built when a step fails and returns
 * early.
 */
#include "testbed/test_pki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>

namespace kest::testbed {
namespace {

// The free function is a template argument, so the deleter holds no state and each alias names its
// own OpenSSL release call.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* value) const { Free(value); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

std::string bio_text(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  // The BIO still owns the bytes behind `data`, so they are copied out here, by length, before the
  // caller frees it.
  return std::string(data, static_cast<std::size_t>(size));
}

std::string key_pem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  // With no cipher given the key is written unencrypted, which lets read_key load it without a
  // passphrase.
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  return bio_text(bio.get());
}

std::string certificate_pem(X509* certificate) {
  Bio bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), certificate);
  return bio_text(bio.get());
}

Key read_key(const std::string& pem) {
  // This BIO reads straight from the string's memory without copying it, so `pem` has to outlive
  // `bio`.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  // Text that does not parse gives an empty Key, which the caller must test for.
  return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

Certificate read_certificate(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

bool add_extension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context supplies what "hash" and "keyid:always" are computed from: the certificate's own
  // public key, and the issuer's key identifier. The public key must therefore be set before this
  // runs.
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (extension == nullptr) return false;
  const bool added = X509_add_ext(certificate, extension, -1) == 1;
  // X509_add_ext stores a copy, so the extension is freed whether or not it was added.
  X509_EXTENSION_free(extension);
  return added;
}

// A certificate for `name` with `key`, valid over the range, not yet signed.
Certificate new_certificate(const std::string& name, EVP_PKEY* key, std::chrono::seconds from,
                            std::chrono::seconds until) {
  Certificate certificate(X509_new());
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(certificate.get(), 2);
  unsigned char serial[8];
  RAND_bytes(serial, sizeof serial);
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
  BN_free(number);
  // Both ends are offsets from the current time, so -3600 starts the validity an hour ago and a
  // negative `until` gives an expired certificate.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), static_cast<long>(from.count()));
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(until.count()));
  X509_set_pubkey(certificate.get(), key);
  X509_NAME* subject = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1,
                             0);
  return certificate;
}

}  // namespace

std::expected<PemPair, std::string> make_certificate_authority(const std::string& name) {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) return std::unexpected(std::string("key generation failed"));
  Certificate certificate =
      new_certificate(name, key.get(), std::chrono::seconds(-3600), std::chrono::seconds(30 * 24 * 3600));
  // Self-signed: the issuer is the certificate's own subject.
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(certificate.get()));
  // The chain stops at the first failure. The subject key identifier added here is what server
  // certificates later refer to, and X509_sign returns the signature size, so 0 means failure.
  if (!add_extension(certificate.get(), certificate.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !add_extension(certificate.get(), certificate.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
      !add_extension(certificate.get(), certificate.get(), NID_subject_key_identifier, "hash") ||
      X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0) {
    return std::unexpected(std::string("authority certificate failed"));
  }
  return PemPair{certificate_pem(certificate.get()), key_pem(key.get())};
}

std::expected<PemPair, std::string> make_server_certificate(const PemPair& authority,
                                                            const CertificateRequest& request) {
  Key authority_key = read_key(authority.private_key);
  Certificate authority_certificate = read_certificate(authority.certificate);
  if (!authority_key || !authority_certificate) return std::unexpected(std::string("unreadable authority"));
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!key) return std::unexpected(std::string("key generation failed"));
  Certificate certificate = new_certificate(request.common_name, key.get(), request.valid_from, request.valid_until);
  X509_set_issuer_name(certificate.get(), X509_get_subject_name(authority_certificate.get()));
  std::string names;
  for (const auto& dns : request.dns_names) names += (names.empty() ? "DNS:" : ",DNS:") + dns;
  for (const auto& ip : request.ip_addresses) names += (names.empty() ? "IP:" : ",IP:") + ip;
  X509* issuer = authority_certificate.get();
  // Without names the extension is left out, as an empty value would not parse. The authority's
  // key signs, while the certificate carries the new key that is returned with it.
  if ((!names.empty() && !add_extension(certificate.get(), issuer, NID_subject_alt_name, names)) ||
      !add_extension(certificate.get(), issuer, NID_basic_constraints, "critical,CA:FALSE") ||
      !add_extension(certificate.get(), issuer, NID_ext_key_usage, "serverAuth") ||
      !add_extension(certificate.get(), issuer, NID_authority_key_identifier, "keyid:always") ||
      X509_sign(certificate.get(), authority_key.get(), EVP_sha256()) == 0) {
    return std::unexpected(std::string("server certificate failed"));
  }
  return PemPair{certificate_pem(certificate.get()), key_pem(key.get())};
}

bool write_text_file(const std::string& path, const std::string& text) {
  // An open that fails puts the stream in a failed state, so the write does nothing and the result
  // is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace kest::testbed
