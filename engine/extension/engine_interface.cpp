/*
 * Implements the C functions an extension can call and resolves them by name. An extension passes
 * a name to engine_interface_lookup, gets a type-erased pointer from the table and casts it back
 * before calling. Text arriving from the extension goes through text_or_empty before it reaches
 * the log or ClassDB.
 */
#include "engine/extension/engine_interface.h"

#include <string_view>

#include "engine/core/logging.h"
#include "engine/object/class_db.h"

namespace godot::extension {
namespace {

void get_engine_version(KestEngineVersion* r_version) {
  *r_version = KestEngineVersion{engine_version_major, engine_version_minor, engine_version_patch, engine_version_text};
}

const char* get_floating_point_precision() { return engine_floating_point_precision; }

// Building a string_view from a null pointer is undefined, so null becomes empty text here.
std::string_view text_or_empty(const char* text) { return text != nullptr ? text : ""; }

void print_error(const char* description, const char* function, const char* file, int32_t line) {
  internal::log_line(LogKind::ERROR, text_or_empty(description), text_or_empty(function), text_or_empty(file), line);
}

void register_class_documentation(const char* class_name, const char* text) {
  ClassDB::set_class_documentation(StringName(text_or_empty(class_name)), String(text_or_empty(text)));
}

void register_method_documentation(const char* class_name, const char* method_name, const char* text) {
  ClassDB::set_method_documentation(StringName(text_or_empty(class_name)), StringName(text_or_empty(method_name)),
                                    String(text_or_empty(text)));
}

struct NamedFunction {
  std::string_view name;
  KestInterfaceFunction function;
};

template <class Function>
KestInterfaceFunction erase_type(Function function) {
  // The pointer may only be called after a cast back to its original type.
  return reinterpret_cast<KestInterfaceFunction>(function);
}

// Spelling out each template argument makes the compiler check the function against its published
// signature before the type is erased.
const NamedFunction interface_functions[] = {
    {"get_engine_version", erase_type<KestInterfaceGetEngineVersion>(&get_engine_version)},
    {"get_floating_point_precision", erase_type<KestInterfaceGetFloatingPointPrecision>(&get_floating_point_precision)},
    {"print_error", erase_type<KestInterfacePrintError>(&print_error)},
    {"register_class_documentation",
     erase_type<KestInterfaceRegisterClassDocumentation>(&register_class_documentation)},
    {"register_method_documentation",
     erase_type<KestInterfaceRegisterMethodDocumentation>(&register_method_documentation)},
};

}  // namespace

KestInterfaceFunction engine_interface_lookup(const char* name) {
  if (name == nullptr) return nullptr;
  for (const NamedFunction& entry : interface_functions) {
    // Compares the characters, not the pointers, and is case-sensitive.
    if (entry.name == name) return entry.function;
  }
  return nullptr;
}

}  // namespace godot::extension
