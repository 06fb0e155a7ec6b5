/*
 * Gives scripts access to the process's environment variables and processor count through one
 * shared object, with each call checked to be on the main thread.
 */
#include "engine/core/os.h"

#include <cstdlib>
#include <thread>

#include "engine/object/class_db.h"

namespace godot {

OS* OS::get_singleton() {
  static OS* os = new OS();
  return os;
}

// An unset variable and an empty one both give an empty string; has_environment tells them apart.
String OS::get_environment(const String& name) const {
  internal::ensure_main_thread();
  const char* value = std::getenv(name.c_str());
  return String(value == nullptr ? "" : value);
}

bool OS::has_environment(const String& name) const {
  internal::ensure_main_thread();
  return std::getenv(name.c_str()) != nullptr;
}

// The last argument of setenv makes it replace an existing value.
void OS::set_environment(const String& name, const String& value) {
  internal::ensure_main_thread();
  ::setenv(name.c_str(), value.c_str(), 1);
}

void OS::unset_environment(const String& name) {
  internal::ensure_main_thread();
  ::unsetenv(name.c_str());
}

int OS::get_processor_count() const {
  internal::ensure_main_thread();
  const unsigned count = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, so callers get at least 1.
  return count == 0 ? 1 : static_cast<int>(count);
}

void OS::_bind_methods() {
  ClassDB::bind_method(D_METHOD("get_environment", "variable"), &OS::get_environment);
  ClassDB::bind_method(D_METHOD("has_environment", "variable"), &OS::has_environment);
  ClassDB::bind_method(D_METHOD("set_environment", "variable", "value"), &OS::set_environment);
  ClassDB::bind_method(D_METHOD("unset_environment", "variable"), &OS::unset_environment);
  ClassDB::bind_method(D_METHOD("get_processor_count"), &OS::get_processor_count);
}

}  // namespace godot
