/*
 * Sorts host texts into address literals, DNS names and neither, trying the address parser first
 * and then checking the name label by label. The loopback test uses the same parser and judges the
 * text alone, with no name lookup.
 */
#include "client/net/server_name.h"

#include <algorithm>
#include <asio/ip/address.hpp>
#include <cctype>
#include <string>

namespace kest::client::net {
namespace {

// The cast is needed because std::isalnum is undefined for negative values, which a plain char
// holding a non-ASCII byte may have.
bool is_label_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

bool is_valid_dns_name(std::string_view name) {
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  if (name.empty() || name.size() > 253) return false;
  std::string_view last_label;
  while (!name.empty()) {
    const auto dot = name.find('.');
    const std::string_view label = name.substr(0, dot);
    if (label.empty() || label.size() > 63) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    if (!std::all_of(label.begin(), label.end(), is_label_character)) return false;
    last_label = label;
    if (dot == std::string_view::npos) break;
    name.remove_prefix(dot + 1);
    // Refuses a doubled final dot: "a.." loses one dot above, and the "a." left over ends here.
    if (name.empty()) return false;
  }
  return !std::all_of(last_label.begin(), last_label.end(),
                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::optional<asio::ip::address> parse_address(std::string_view host) {
  asio::error_code error;
  const auto address = asio::ip::make_address(std::string(host), error);
  if (error) return std::nullopt;
  return address;
}

}  // namespace

std::optional<ServerNameKind> classify_server_name(std::string_view host) {
  if (parse_address(host)) return ServerNameKind::IpAddress;
  if (is_valid_dns_name(host)) return ServerNameKind::Dns;
  return std::nullopt;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost" || host == "localhost.") return true;
  const auto address = parse_address(host);
  return address && address->is_loopback();
}

}  // namespace kest::client::net
