#pragma once

// Cases of parameterised tests carry their own name: it names the test, and
// it is what the test list and failure messages print for the parameter in
// place of the case's raw bytes (which hold addresses and change from run to
// run).

#include <ostream>
#include <string>

namespace kest::core::cases {

struct NamedCase {
  std::string name;  // letters, digits and underscores, as test names allow
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& named) { return out << named.name; }

// The name generator of INSTANTIATE_TEST_SUITE_P.
inline constexpr auto case_name = [](const auto& info) { return info.param.name; };

}  // namespace kest::core::cases
