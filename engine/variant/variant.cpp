/*
 * Implements the engine's dynamic value: its type tag, lenient conversions, truth test, two kinds
 * of equality and the hashes that go with them. The type comes from the index of the held
 * std::variant alternative, and get_if then fetches the value. Objects sit in an ObjectSlot, which
 * pairs the pointer with an instance id, so a value can outlive an object it does not own.
 * Dictionary keys use same_key with key_hash, which are stricter about numbers than operator== is.
 */
#include "engine/variant/variant.h"

#include <cmath>
#include <limits>

#include "engine/object/object.h"
#include "engine/object/ref_counted.h"

namespace godot {

namespace internal {

// The object must not be null, as its id is read at once; Variant's constructor checks before
// coming here.
ObjectSlot::ObjectSlot(Object* object) : object_(object), id_(object->get_instance_id()) {
  if (object->is_ref_counted()) {
    static_cast<RefCounted*>(object)->reference();
    counted_ = true;
  }
}

ObjectSlot::ObjectSlot(const ObjectSlot& other) : object_(other.object_), id_(other.id_), counted_(other.counted_) {
  // Each counted slot owns one reference, so a copy takes its own for its destructor to give back.
  if (counted_) static_cast<RefCounted*>(object_)->reference();
}

// The reference moves along without touching the count. Clearing counted_ in the source keeps its
// destructor from releasing a reference it no longer owns.
ObjectSlot::ObjectSlot(ObjectSlot&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)), id_(std::exchange(other.id_, ObjectID())),
      counted_(std::exchange(other.counted_, false)) {}

// The parameter is already a copy or a moved value, so swapping is enough: it leaves with the old
// contents and its destructor drops the old reference. Self-assignment needs no check.
ObjectSlot& ObjectSlot::operator=(ObjectSlot other) noexcept {
  std::swap(object_, other.object_);
  std::swap(id_, other.id_);
  std::swap(counted_, other.counted_);
  return *this;
}

ObjectSlot::~ObjectSlot() {
  if (counted_) release_reference(static_cast<RefCounted*>(object_));
}

Object* ObjectSlot::get() const {
  if (counted_) return object_;  // kept alive by this slot
  // Without a reference the object may be gone and object_ dangling, so the id is looked up
  // instead of using the pointer.
  return id_.is_null() ? nullptr : ObjectDB::get_instance(id_);
}

}  // namespace internal

namespace {

// Must follow the order of the alternatives of data_, one entry for each. The enum has gaps, so
// the index cannot be cast: Rect2 is index 6 but type 7, and Color is index 7 but type 20.
constexpr Variant::Type type_of_index[] = {
    Variant::NIL,
    Variant::BOOL,
    Variant::INT,
    Variant::FLOAT,
    Variant::STRING,
    Variant::VECTOR2,
    Variant::RECT2,
    Variant::COLOR,
    Variant::STRING_NAME,
    Variant::NODE_PATH,
    Variant::OBJECT,
    Variant::CALLABLE,
    Variant::DICTIONARY,
    Variant::ARRAY,
    Variant::PACKED_BYTE_ARRAY,
    Variant::PACKED_INT64_ARRAY,
    Variant::PACKED_STRING_ARRAY,
};

// Converting an out-of-range double to an integer is undefined, so the limits are tested first.
// The bound is 2^63, which a double holds exactly, unlike the largest int64_t. -2.7 gives -2 and
// 1e19 gives the maximum.
int64_t saturating_trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

bool is_text(Variant::Type type) { return type == Variant::STRING || type == Variant::STRING_NAME; }

// Call only after is_text: for other types the second get_if is null. The view borrows its bytes,
// so it must not outlive the value.
std::string_view text_of(const Variant& value) {
  if (const String* s = value.get_if<String>()) return s->view();
  return value.get_if<StringName>()->view();
}

}  // namespace

Variant::Variant(Object* object) {
  // A null pointer leaves data_ at its first alternative, which is nil.
  if (object != nullptr) data_ = internal::ObjectSlot(object);
}

Variant::Type Variant::get_type() const { return type_of_index[data_.index()]; }

// Numbers in the gaps of the enum, such as 6, match no case and reach the fallback.
const char* Variant::get_type_name(Type type) {
  switch (type) {
    case NIL: return "Nil";
    case BOOL: return "bool";
    case INT: return "int";
    case FLOAT: return "float";
    case STRING: return "String";
    case VECTOR2: return "Vector2";
    case RECT2: return "Rect2";
    case COLOR: return "Color";
    case STRING_NAME: return "StringName";
    case NODE_PATH: return "NodePath";
    case OBJECT: return "Object";
    case CALLABLE: return "Callable";
    case DICTIONARY: return "Dictionary";
    case ARRAY: return "Array";
    case PACKED_BYTE_ARRAY: return "PackedByteArray";
    case PACKED_INT64_ARRAY: return "PackedInt64Array";
    case PACKED_STRING_ARRAY: return "PackedStringArray";
    case VARIANT_MAX: break;
  }
  return "<unknown type>";
}

// Text is not parsed: a String "12" gives 0.
Variant::operator int64_t() const {
  if (const int64_t* v = get_if<int64_t>()) return *v;
  if (const double* v = get_if<double>()) return saturating_trunc(*v);
  if (const bool* v = get_if<bool>()) return *v ? 1 : 0;
  return 0;
}

Variant::operator double() const {
  if (const double* v = get_if<double>()) return *v;
  if (const int64_t* v = get_if<int64_t>()) return static_cast<double>(*v);
  if (const bool* v = get_if<bool>()) return *v ? 1.0 : 0.0;
  return 0.0;
}

// Goes beyond the text kinds: other values give their stringify form, so nil becomes "<null>".
Variant::operator String() const {
  if (const String* v = get_if<String>()) return *v;
  if (const StringName* v = get_if<StringName>()) return String(*v);
  if (const NodePath* v = get_if<NodePath>()) return String(*v);
  return stringify();
}

Variant::operator StringName() const {
  if (const StringName* v = get_if<StringName>()) return *v;
  // Without this, nil would pass through the String conversion and become a name spelled "<null>".
  if (get_type() == NIL) return StringName();
  return StringName(operator String());
}

Variant::operator NodePath() const {
  if (const NodePath* v = get_if<NodePath>()) return *v;
  if (is_text(get_type())) return NodePath(String(text_of(*this)));
  return NodePath();
}

Object* Variant::get_validated_object() const {
  const internal::ObjectSlot* slot = get_if<internal::ObjectSlot>();
  return slot == nullptr ? nullptr : slot->get();
}

// Still gives the id after the object was freed, whereas get_validated_object then gives null.
ObjectID Variant::get_object_id() const {
  const internal::ObjectSlot* slot = get_if<internal::ObjectSlot>();
  return slot == nullptr ? ObjectID() : slot->id();
}

bool Variant::booleanize() const {
  switch (get_type()) {
    case NIL: return false;
    case BOOL: return *get_if<bool>();
    case INT: return *get_if<int64_t>() != 0;
    // NaN differs from 0.0 and so counts as true.
    case FLOAT: return *get_if<double>() != 0.0;
    case STRING: return !get_if<String>()->is_empty();
    case STRING_NAME: return !get_if<StringName>()->is_empty();
    case NODE_PATH: return !get_if<NodePath>()->is_empty();
    case VECTOR2: return *get_if<Vector2>() != Vector2();
    case RECT2: return *get_if<Rect2>() != Rect2();
    // The false colour has 1 as its last component, so a colour of four zeros is true.
    case COLOR: return *get_if<Color>() != Color(0, 0, 0, 1);
    case OBJECT: return get_validated_object() != nullptr;
    case CALLABLE: return !get_if<Callable>()->is_null();
    case DICTIONARY: return !get_if<Dictionary>()->is_empty();
    case ARRAY: return !get_if<Array>()->is_empty();
    case PACKED_BYTE_ARRAY: return !get_if<PackedByteArray>()->is_empty();
    case PACKED_INT64_ARRAY: return !get_if<PackedInt64Array>()->is_empty();
    case PACKED_STRING_ARRAY: return !get_if<PackedStringArray>()->is_empty();
    case VARIANT_MAX: break;
  }
  return false;
}

// INT 1 equals FLOAT 1.0 here, the integer being converted to double. Mixed numbers and mixed text
// kinds must be handled before the type check, which would make them unequal.
bool operator==(const Variant& a, const Variant& b) {
  const Variant::Type ta = a.get_type();
  const Variant::Type tb = b.get_type();
  if (ta == Variant::INT && tb == Variant::FLOAT)
    return static_cast<double>(*a.get_if<int64_t>()) == *b.get_if<double>();
  if (ta == Variant::FLOAT && tb == Variant::INT)
    return *a.get_if<double>() == static_cast<double>(*b.get_if<int64_t>());
  if (is_text(ta) && is_text(tb)) return text_of(a) == text_of(b);
  if (ta != tb) return false;
  // Ids are compared without a lookup, so two values of one object stay equal after it is freed.
  if (ta == Variant::OBJECT) return a.get_object_id() == b.get_object_id();
  return a.data_ == b.data_;
}

// Keeps INT 1 and FLOAT 1.0 as separate keys. Any pair that matches here must also agree in
// key_hash, so change the two together.
bool Variant::same_key(const Variant& other) const {
  const Type ta = get_type();
  const Type tb = other.get_type();
  if (is_text(ta) && is_text(tb)) return text_of(*this) == text_of(other);
  if (ta != tb) return false;
  if (ta == FLOAT) {
    const double x = *get_if<double>();
    const double y = *other.get_if<double>();
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  return *this == other;
}

std::size_t Variant::key_hash() const {
  if (is_text(get_type())) return std::hash<std::string_view>{}(text_of(*this));
  // NaN has many bit patterns, yet same_key treats them as one key, so they share one fixed hash.
  if (const double* v = get_if<double>()) return std::isnan(*v) ? 0x7ff8 : std::hash<double>{}(*v);
  return hash();
}

std::size_t Variant::hash() const {
  switch (get_type()) {
    case NIL: return 0;
    case BOOL: return *get_if<bool>() ? 1 : 2;
    case INT: return std::hash<int64_t>{}(*get_if<int64_t>());
    case FLOAT: return std::hash<double>{}(*get_if<double>());
    case STRING: return get_if<String>()->hash();
    case STRING_NAME: return std::hash<std::string_view>{}(get_if<StringName>()->view());
    case NODE_PATH: return get_if<NodePath>()->hash();
    case VECTOR2: {
      const Vector2& v = *get_if<Vector2>();
      return std::hash<float>{}(v.x) * 31 + std::hash<float>{}(v.y);
    }
    // Hashing the id keeps the result unchanged when the object is freed.
    case OBJECT: return std::hash<ObjectID>{}(get_object_id());
    case CALLABLE:
      return get_if<Callable>()->get_method().hash() ^ std::hash<ObjectID>{}(get_if<Callable>()->get_object_id());
    case ARRAY: {
      // Order counts, as the running hash is multiplied before each element is added: an empty
      // array gives 17, [nil] gives 17 * 31 + 0 = 527 and [true] gives 528.
      std::size_t h = 17;
      for (const Variant& v : *get_if<Array>()) h = h * 31 + v.hash();
      return h;
    }
    default:
      // Values of the other types hash by type only; equality still decides.
      return static_cast<std::size_t>(get_type()) * 0x9E3779B9u;
  }
}

}  // namespace godot
