// The documentation of an engine class: its class text and one text per
// method, as the engine's editor shows them.
#pragma once

#include <vector>

namespace kest::client {

struct MethodDocumentation {
  const char* method;
  const char* text;
};

struct ClassDocumentation {
  const char* text = "";
  std::vector<MethodDocumentation> methods;
};

}  // namespace kest::client

// The class documentation of a class: its one-line description.
#define KEST_CLASS_DOC(m_class, m_text) \
  "<class name=\"" #m_class "\"><brief_description>" m_text "</brief_description></class>"
