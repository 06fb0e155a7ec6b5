/*
 * Runs a bound method from a list of Variants: checks the argument count, fills in defaults,
 * converts values to the declared types and then calls the bind's function. A failed check is
 * reported with its cause and gives a nil Variant, and the method is not run. Conversion results
 * live in the dispatch's own frame, while values that already fit are passed by pointer to the
 * original. The typed readers behind the bind rely on this, since they read Variants without
 * checking the type.
 */
#include "engine/object/method_dispatch.h"

#include <array>
#include <cmath>
#include <string>

namespace godot::internal {

namespace {

// SAME leaves `out` unwritten and the source is used directly; CONVERTED means `out` holds the
// value; FAILED means `cause` says why.
enum class Conversion { SAME, CONVERTED, FAILED };

// Counts from one for the reader: index 1 named "salvo" gives "argument 2 (salvo)".
std::string describe_argument(std::size_t index, const ArgumentInfo& argument) {
  std::string text = "argument " + std::to_string(index + 1);
  if (!argument.name.is_empty()) text += " (" + argument.name.str() + ")";
  return text;
}

std::string expected_type(const ArgumentInfo& argument) {
  if (argument.type == Variant::OBJECT && !argument.class_name.is_empty()) return argument.class_name.str();
  return Variant::get_type_name(argument.type);
}

// `ok` is both the result on success and the sign whether `out` is needed: an INT source stays
// where it is, a truncated float has to be stored. For limits 0..255, 300 fails with "300 is out
// of range (0..255)".
Conversion check_int_range(int64_t value, const ArgumentInfo& argument, Variant& out, Conversion ok,
                           std::string& cause) {
  if (value < argument.int_min || value > argument.int_max) {
    cause = std::to_string(value) + " is out of range (" +
            (argument.is_int32() ? "32-bit integer"
                                 : std::to_string(argument.int_min) + ".." + std::to_string(argument.int_max)) +
            ")";
    return Conversion::FAILED;
  }
  if (ok == Conversion::CONVERTED) out = Variant(value);
  return ok;
}

// Conversions of calls by name: exact type; int to float; float to int
// (truncating); String and StringName both ways; either text to NodePath;
// nil to an object parameter.
Conversion convert(const Variant& in, const ArgumentInfo& argument, Variant& out, std::string& cause) {
  const Variant::Type from = in.get_type();
  const Variant::Type to = argument.type;
  // Must precede the type comparison, since NIL here means any type and not a nil value.
  if (to == Variant::NIL) return Conversion::SAME;
  if (from == to) {
    if (to == Variant::INT) return check_int_range(*in.get_if<int64_t>(), argument, out, Conversion::SAME, cause);
    if (to == Variant::OBJECT) {
      // Liveness comes first because the class check below calls into the object. Without a
      // declared class name, any live object passes.
      const Object* object = in.get_validated_object();
      if (object == nullptr) {
        cause = "the object was freed";
        return Conversion::FAILED;
      }
      if (!argument.class_name.is_empty() && !object->_is_class_name(argument.class_name)) {
        cause = "expected " + argument.class_name.str() + ", got " + object->get_class().str();
        return Conversion::FAILED;
      }
    }
    return Conversion::SAME;
  }
  switch (to) {
    case Variant::FLOAT:
      if (from == Variant::INT) {
        out = Variant(static_cast<double>(*in.get_if<int64_t>()));
        return Conversion::CONVERTED;
      }
      break;
    case Variant::INT:
      if (from == Variant::FLOAT) {
        // Truncates toward zero, so -3.7 becomes -3. The bounds are -2^63, which fits int64_t, and
        // 2^63, which does not, hence `<` on one side and `>=` on the other. Casting a NaN, an
        // infinity or a value beyond them would be undefined behaviour.
        const double value = std::trunc(*in.get_if<double>());
        if (!std::isfinite(value) || value < -9.2233720368547758e18 || value >= 9.2233720368547758e18) {
          cause = "float " + in.stringify().str() + " has no integer value";
          return Conversion::FAILED;
        }
        // The narrower limits apply after truncation: 255.9 fits a 0..255 parameter as 255, 256.0
        // does not.
        return check_int_range(static_cast<int64_t>(value), argument, out, Conversion::CONVERTED, cause);
      }
      break;
    case Variant::STRING:
      if (from == Variant::STRING_NAME) {
        out = Variant(String(*in.get_if<StringName>()));
        return Conversion::CONVERTED;
      }
      break;
    case Variant::STRING_NAME:
      if (from == Variant::STRING) {
        out = Variant(StringName(*in.get_if<String>()));
        return Conversion::CONVERTED;
      }
      break;
    case Variant::NODE_PATH:
      if (from == Variant::STRING || from == Variant::STRING_NAME) {
        out = Variant(NodePath(String(in)));
        return Conversion::CONVERTED;
      }
      break;
    case Variant::OBJECT:
      // Nil is handed on as nil, not turned into an object Variant.
      if (from == Variant::NIL) return Conversion::SAME;
      break;
    // Other pairs, such as INT to BOOL, are refused by the message below.
    default: break;
  }
  cause = std::string("cannot convert ") + Variant::get_type_name(from) + " to " + expected_type(argument);
  return Conversion::FAILED;
}

constexpr std::size_t inline_arguments = 8;

}  // namespace

Variant dispatch_call(Object& self, const MethodBind& method, std::span<const Variant* const> args) {
  const auto fail = [&](const std::string& cause) {
    report_failed_call(self.get_class().view(), method.name.view(), cause);
    return Variant();
  };
  // `result` starts as nil and stays so unless the call completes its assignment. The name is
  // built in a lambda, leaving it to `guarded_call` when to build it.
  const auto run = [&](std::span<const Variant* const> converted) {
    Variant result;
    guarded_call([&] { result = method.call(self, converted); },
                 [&] { return self.get_class().str() + "::" + method.name.str(); });
    return result;
  };
  // Comes before the count check and the conversion, neither of which applies to a vararg method.
  if (method.is_vararg) return run(args);

  const std::size_t declared = method.arguments.size();
  // With three parameters and one default, two or three arguments pass and any other count reports
  // "expected 2..3 arguments".
  if (args.size() > declared || args.size() < method.required_argument_count()) {
    std::string expected = std::to_string(method.required_argument_count());
    if (declared != method.required_argument_count()) expected += ".." + std::to_string(declared);
    return fail("expected " + expected + " arguments, got " + std::to_string(args.size()));
  }

  // Up to eight parameters need no heap storage for these arrays. The vectors are sized once
  // before any address is taken, so the pointers stay valid through the call.
  std::array<Variant, inline_arguments> inline_converted;
  std::array<const Variant*, inline_arguments> inline_pointers;
  std::vector<Variant> heap_converted;
  std::vector<const Variant*> heap_pointers;
  Variant* converted = inline_converted.data();
  const Variant** pointers = inline_pointers.data();
  if (declared > inline_arguments) {
    heap_converted.resize(declared);
    heap_pointers.resize(declared);
    converted = heap_converted.data();
    pointers = heap_pointers.data();
  }

  // Defaults belong to the last parameters: with three declared and one default this is 2, so a
  // missing third argument reads default 0. The count check ensures that a missing argument has a
  // default.
  const std::size_t first_default = declared - method.default_arguments.size();
  for (std::size_t i = 0; i < declared; ++i) {
    const Variant* source = i < args.size() ? args[i] : &method.default_arguments[i - first_default];
    std::string cause;
    // Defaults are converted like passed values, so an integer default suits a float parameter.
    // The first failure returns before the method has run.
    switch (convert(*source, method.arguments[i], converted[i], cause)) {
      case Conversion::SAME: pointers[i] = source; break;
      case Conversion::CONVERTED: pointers[i] = &converted[i]; break;
      case Conversion::FAILED: return fail(describe_argument(i, method.arguments[i]) + ": " + cause);
    }
  }
  return run(std::span<const Variant* const>(pointers, declared));
}

}  // namespace godot::internal
