// What libkest_client.so registers when it loads (its classes, methods with
// parameter names, properties and signals) compared line by line with the
// list kept beside this test, so a binding slip shows as a changed line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/main_thread.h"
#include "engine/extension/shared_library.h"
#include "engine/object/class_db.h"

namespace kest::client {
namespace {

using godot::ClassDB;

// Turns what ClassDB holds after the library is loaded into sorted text lines and compares them
// with the lines of the kept list. registered_lines gathers the lines from the small builders,
// kept_lines reads the file, and a mismatch writes the actual list under this header and reports
// the differences. The library must be loaded before ClassDB is read. The header's lines start
// with # so that kept_lines skips them once the written file is copied over the kept one.
constexpr const char* list_header =
    "# What libkest_client.so registers, one sorted line per class, method,\n"
    "# property and signal. client_library_load_test compares it with the loaded\n"
    "# library; on a mismatch it writes the actual list into the build tree and\n"
    "# prints its path. To regenerate after changing a binding on purpose:\n"
    "#   ctest --preset default -R RegisteredApi\n"
    "#   cp build/default/tests/client/registered_api.txt tests/client/registered_api.txt\n";

// NIL as an argument type prints as Variant. An object without a class name falls through to the
// plain type name, and a 32-bit integer is set apart from int so that a change of width shows in
// the list.
std::string type_text(const godot::ArgumentInfo& argument) {
  if (argument.type == godot::Variant::NIL) return "Variant";
  if (argument.type == godot::Variant::OBJECT && !argument.class_name.is_empty()) return argument.class_name.str();
  if (argument.type == godot::Variant::INT && argument.is_int32()) return "int32";
  return godot::Variant::get_type_name(argument.type);
}

std::string method_line(const std::string& class_name, const godot::MethodBind& method) {
  std::string line = class_name + " method " + method.name.str() + "(";
  if (method.is_vararg) line += "...";
  for (std::size_t i = 0; i < method.arguments.size(); ++i) {
    if (i > 0) line += ", ";
    line += method.arguments[i].name.str() + ": " + type_text(method.arguments[i]);
    // Defaults belong to the last parameters: with 3 arguments and 1 default, first_default is 2
    // and argument 2 takes default 0. The subtraction is unsigned, so it relies on there being no
    // more defaults than arguments.
    const std::size_t first_default = method.arguments.size() - method.default_arguments.size();
    if (i >= first_default) line += " = " + method.default_arguments[i - first_default].stringify().str();
  }
  line += ")";
  // NIL with no class name means no return value and prints no arrow. NIL with a class name still
  // gets one, and type_text prints it as Variant.
  if (method.return_value.type != godot::Variant::NIL || !method.return_value.class_name.is_empty()) {
    line += " -> " + type_text(method.return_value);
  }
  if (method.is_const) line += " const";
  return line;
}

std::string signal_line(const std::string& class_name, const godot::MethodInfo& signal) {
  std::string line = class_name + " signal " + signal.name.str() + "(";
  for (std::size_t i = 0; i < signal.arguments.size(); ++i) {
    if (i > 0) line += ", ";
    // The plain Variant type name is used here, not type_text, so an object's class or a 32-bit
    // width does not show in signal lines.
    line += signal.arguments[i].name.str() + ": " + godot::Variant::get_type_name(signal.arguments[i].type);
  }
  return line + ")";
}

// The extension classes in ClassDB as sorted lines (engine classes are not the library's).
std::vector<std::string> registered_lines() {
  std::vector<std::string> lines;
  for (const godot::StringName& name : ClassDB::get_class_list()) {
    const godot::ClassInfo* info = ClassDB::get_class_info(name);
    if (info == nullptr || !info->is_extension) continue;
    const std::string class_name = name.str();
    lines.push_back(class_name + " class extends " + info->parent_name.str() + (info->create ? "" : " (abstract)"));
    for (const godot::MethodBind* method : ClassDB::class_get_method_list(name, true)) {
      lines.push_back(method_line(class_name, *method));
    }
    for (const godot::PropertyRecord& property : ClassDB::class_get_property_list(name, true)) {
      lines.push_back(class_name + " property " + property.info.name.str() + ": " +
                      godot::Variant::get_type_name(property.info.type) + " (" + property.setter.str() + ", " +
                      property.getter.str() + ")");
    }
    for (const godot::MethodInfo& signal : ClassDB::class_get_signal_list(name, true)) {
      lines.push_back(signal_line(class_name, signal));
    }
  }
  // Sorting makes the result independent of registration order, and differences needs sorted
  // input.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The list's lines without its comments.
std::vector<std::string> kept_lines(const std::string& path) {
  // The lines keep the file's order, so the file itself has to be sorted. A file that cannot be
  // opened gives an empty list, and each registered line then shows as added.
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  }
  return lines;
}

// Both lists must be sorted, because set_difference walks them in step. A changed line appears
// twice: with - as it was kept and with + as it is registered.
std::string differences(const std::vector<std::string>& kept, const std::vector<std::string>& actual) {
  std::vector<std::string> missing;
  std::vector<std::string> added;
  std::set_difference(kept.begin(), kept.end(), actual.begin(), actual.end(), std::back_inserter(missing));
  std::set_difference(actual.begin(), actual.end(), kept.begin(), kept.end(), std::back_inserter(added));
  std::ostringstream text;
  for (const std::string& line : missing) text << "  - " << line << "\n";
  for (const std::string& line : added) text << "  + " << line << "\n";
  return text.str();
}

TEST(RegisteredApi, TheShippedLibraryRegistersExactlyTheKeptList) {
  godot::internal::set_main_thread();
  auto loaded = godot::extension::LoadedExtension::load(KEST_CLIENT_LIBRARY, "kest_library_init");
  ASSERT_TRUE(loaded) << loaded.error();
  const std::vector<std::string> actual = registered_lines();
  const std::vector<std::string> kept = kept_lines(KEST_REGISTERED_API_KEPT);
  if (actual == kept) return;

  std::ofstream written(KEST_REGISTERED_API_ACTUAL);
  written << list_header;
  for (const std::string& line : actual) written << line << "\n";
  // Closing flushes the list to disk before the failure message names its path.
  written.close();
  ADD_FAILURE() << "the library's registered API differs from " << KEST_REGISTERED_API_KEPT << ":\n"
                << differences(kept, actual) << "the actual list is written to " << KEST_REGISTERED_API_ACTUAL;
}

}  // namespace
}  // namespace kest::client
