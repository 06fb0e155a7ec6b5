// The text form of Variants, as print and str give it.
#include <charconv>
#include <cmath>
#include <string>

#include "engine/object/object.h"
#include "engine/variant/variant.h"

namespace godot {

namespace {

// Shortest round-trip digits, with ".0" on whole numbers: 1.0, 0.5, 1e+20.
std::string number_text(double value) {
  // Handled before the digits, or the ".0" step would turn "inf" into "inf.0".
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[32];
  // With no precision given, to_chars picks the fewest digits that read back as the same double,
  // at most 24 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  std::string text(buffer, result.ptr);
  // Keeps floats distinct from integers in the output: 3 becomes "3.0", while "0.5" and "1e+20"
  // already show it.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string vector_text(const Vector2& v) { return "(" + number_text(v.x) + ", " + number_text(v.y) + ")"; }

// Strings inside containers are quoted.
std::string element_text(const Variant& value) {
  const Variant::Type type = value.get_type();
  if (type == Variant::STRING) return "\"" + value.get_if<String>()->str() + "\"";
  if (type == Variant::STRING_NAME) return "&\"" + value.get_if<StringName>()->str() + "\"";
  return value.stringify().str();
}

// The caller's text function formats one element, so arrays and packed arrays share the brackets
// and separators. An empty list gives "[]".
template <class Values, class Text>
std::string list_text(const Values& values, Text text) {
  std::string out = "[";
  bool first = true;
  for (const auto& value : values) {
    if (!first) out += ", ";
    first = false;
    out += text(value);
  }
  return out + "]";
}

}  // namespace

// Shared by print-style output and by the String conversion, so a change here also alters what
// non-text values convert to.
String Variant::stringify() const {
  switch (get_type()) {
    case NIL: return String("<null>");
    case BOOL: return String(*get_if<bool>() ? "true" : "false");
    case INT: return String::num_int64(*get_if<int64_t>());
    case FLOAT: return String(number_text(*get_if<double>()));
    // Top-level text is returned bare; quotes appear only inside containers.
    case STRING: return *get_if<String>();
    case STRING_NAME: return String(*get_if<StringName>());
    case NODE_PATH: return String(*get_if<NodePath>());
    case VECTOR2: return String(vector_text(*get_if<Vector2>()));
    case RECT2: {
      const Rect2& r = *get_if<Rect2>();
      return String("[P: " + vector_text(r.position) + ", S: " + vector_text(r.size) + "]");
    }
    case COLOR: {
      const Color& c = *get_if<Color>();
      return String("(" + number_text(c.r) + ", " + number_text(c.g) + ", " + number_text(c.b) + ", " +
                    number_text(c.a) + ")");
    }
    case OBJECT: {
      const Object* object = get_validated_object();
      // A null pointer became nil when the Variant was built, so a failed lookup here points to an
      // object freed since.
      if (object == nullptr) return String("<Freed Object>");
      return String("<" + object->get_class().str() + "#" +
                    std::to_string(static_cast<uint64_t>(object->get_instance_id())) + ">");
    }
    case CALLABLE: {
      const Callable& callable = *get_if<Callable>();
      const Object* object = callable.get_object();
      // The callable may outlive its object; the method name is still printed, as in "null::jump".
      const std::string owner = object == nullptr ? "null" : object->get_class().str();
      return String(owner + "::" + callable.get_method().str());
    }
    case DICTIONARY: {
      const Dictionary& dictionary = *get_if<Dictionary>();
      // The empty form has two spaces, the same text the opening and closing pieces below would
      // join to.
      if (dictionary.is_empty()) return String("{  }");
      std::string out = "{ ";
      bool first = true;
      for (const auto& [key, value] : dictionary) {
        if (!first) out += ", ";
        first = false;
        // Keys are quoted like values, so the String key a with INT 1 prints { "a": 1 }, and an
        // INT key 1 stays distinguishable from a String key "1".
        out += element_text(key) + ": " + element_text(value);
      }
      return String(out + " }");
    }
    case ARRAY: return String(list_text(*get_if<Array>(), element_text));
    case PACKED_BYTE_ARRAY:
      // to_string takes the byte as a number: 65 prints as 65, not as the letter A.
      return String(list_text(*get_if<PackedByteArray>(), [](uint8_t b) { return std::to_string(b); }));
    case PACKED_INT64_ARRAY:
      return String(list_text(*get_if<PackedInt64Array>(), [](int64_t i) { return std::to_string(i); }));
    case PACKED_STRING_ARRAY:
      return String(list_text(*get_if<PackedStringArray>(), [](const String& s) { return "\"" + s.str() + "\""; }));
    case VARIANT_MAX: break;
  }
  return String();
}

}  // namespace godot
