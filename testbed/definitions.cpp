/*
 * Constructs one registry on the first call and shares it afterwards.
 */
#include "testbed/definitions.h"

namespace kest::testbed {

const core::DefRegistry& definitions() {
  static const core::DefRegistry registry;
  return registry;
}

}  // namespace kest::testbed
