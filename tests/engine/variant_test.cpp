/*
 * Checks the engine's value types: which type a Variant takes on, how it compares, converts and
 * prints, then container sharing, node path splitting, colour parsing and transform inversion.
 * Several tests walk a local table of inputs and expected results and print the input on failure,
 * so a broken row can be told apart. The tests share no state. Only the freed-object test creates
 * a node, and it marks the main thread first.
 */
#include "engine/variant/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/node.h"
#include "engine/variant/color.h"
#include "engine/variant/transform2d.h"

using namespace godot;

namespace {

TEST(Variant, ConstructedValuesHaveTheirEngineType) {
  struct Case {
    Variant value;
    Variant::Type type;
  };
  // Both integer widths become INT, and 1 << 40 shows that values beyond 32 bits are accepted. A
  // null object pointer becomes NIL rather than an empty OBJECT.
  const Case cases[] = {
      {Variant(), Variant::NIL},
      {Variant(true), Variant::BOOL},
      {Variant(int32_t(3)), Variant::INT},
      {Variant(int64_t(1) << 40), Variant::INT},
      {Variant(2.5f), Variant::FLOAT},
      {Variant("text"), Variant::STRING},
      {Variant(StringName("name")), Variant::STRING_NAME},
      {Variant(NodePath("A/B")), Variant::NODE_PATH},
      {Variant(Vector2(1, 2)), Variant::VECTOR2},
      {Variant(Rect2(1, 2, 3, 4)), Variant::RECT2},
      {Variant(Color(1, 0, 0)), Variant::COLOR},
      {Variant(Dictionary()), Variant::DICTIONARY},
      {Variant(Array()), Variant::ARRAY},
      {Variant(PackedByteArray{1, 2}), Variant::PACKED_BYTE_ARRAY},
      {Variant(PackedInt64Array{1}), Variant::PACKED_INT64_ARRAY},
      {Variant(PackedStringArray{"a"}), Variant::PACKED_STRING_ARRAY},
      {Variant(static_cast<Object*>(nullptr)), Variant::NIL},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.get_type(), c.type) << c.value.stringify().str();
}

TEST(Variant, NumbersAndTextsCompareEqualAcrossKindsOthersDoNot) {
  EXPECT_TRUE(Variant(1) == Variant(1.0));
  EXPECT_FALSE(Variant(1) == Variant(1.5));
  EXPECT_TRUE(Variant("a") == Variant(StringName("a")));
  EXPECT_FALSE(Variant("a") == Variant(NodePath("a")));
  // A bool does not count as a number and nil does not count as zero, so neither equals the
  // integer it resembles.
  EXPECT_FALSE(Variant(true) == Variant(1));
  EXPECT_FALSE(Variant() == Variant(0));
  EXPECT_TRUE(Variant(Array{1, "x"}) == Variant(Array{1, "x"}));
  // A plain integer may stand on either side of the comparison.
  EXPECT_TRUE(Variant(5) == 5);
  EXPECT_TRUE(5 == Variant(5));
}

TEST(Variant, StringNameIsNotAString) {
  const Variant name(StringName("source"));
  EXPECT_EQ(name.get_type(), Variant::STRING_NAME);
  // get_if asks for the exact stored type and gives null otherwise. The conversion on the next
  // line does turn the name into text.
  EXPECT_EQ(name.get_if<String>(), nullptr);
  EXPECT_EQ(String(name), String("source"));
}

TEST(Variant, LenientConversionsGiveNeutralValues) {
  // Fractions are cut towards zero, so -3.9 gives -3 and not -4.
  EXPECT_EQ(int64_t(Variant(3.9)), 3);
  EXPECT_EQ(int64_t(Variant(-3.9)), -3);
  // NaN becomes 0 and 1e300 is held at the largest int64_t. A bare C++ cast of either value would
  // be undefined behaviour.
  EXPECT_EQ(int64_t(Variant(std::nan(""))), 0);
  EXPECT_EQ(int64_t(Variant(1e300)), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(double(Variant(int64_t(7))), 7.0);
  // Text is not parsed as a number: "12" gives the neutral 0, just as an integer gives a zero
  // vector below.
  EXPECT_EQ(int64_t(Variant("12")), 0);
  EXPECT_EQ(Vector2(Variant(5)), Vector2());
  // Strings and arrays convert to bool by whether they hold anything.
  EXPECT_FALSE(bool(Variant(String())));
  EXPECT_TRUE(bool(Variant(Array{1})));
}

TEST(Variant, StringifiesAsTheEngineWritesValues) {
  EXPECT_EQ(Variant().stringify(), String("<null>"));
  // A whole float keeps its ".0", which tells it apart from the integer 1 in text.
  EXPECT_EQ(Variant(1.0).stringify(), String("1.0"));
  EXPECT_EQ(Variant(0.25).stringify(), String("0.25"));
  EXPECT_EQ(Variant(-7).stringify(), String("-7"));
  EXPECT_EQ(Variant(Vector2(1, 2.5)).stringify(), String("(1.0, 2.5)"));
  Dictionary d;
  d["a"] = 1;
  // Entries print in insertion order. Strings inside a container are quoted, while the number key
  // 2 is not.
  d[2] = Array{"x", 3};
  EXPECT_EQ(Variant(d).stringify(), String("{ \"a\": 1, 2: [\"x\", 3] }"));
}

TEST(Variant, FreedObjectValueIsDetected) {
  internal::set_main_thread();
  Node* node = memnew(Node);
  const Variant held(node);
  EXPECT_TRUE(is_instance_valid(held));
  memdelete(node);
  EXPECT_FALSE(is_instance_valid(held));
  EXPECT_EQ(held.get_validated_object(), nullptr);
  // The type stays OBJECT after the node is freed, so checking the type alone does not show
  // whether the object still exists.
  EXPECT_EQ(held.get_type(), Variant::OBJECT);
}

TEST(Dictionary, KeepsInsertionOrderAndSharesContent) {
  Dictionary d;
  d["source"] = "cargo";
  d["slot_index"] = 3;
  d["item_id"] = "ore";
  d["slot_index"] = 4;  // replacing keeps the place
  EXPECT_EQ(d.keys(), (Array{"source", "slot_index", "item_id"}));
  EXPECT_EQ(int64_t(d.get("slot_index", 0)), 4);
  // A plain copy refers to the same content, so adding "quantity" through it brings d to four
  // entries. duplicate makes separate content, and the erase below leaves d alone.
  Dictionary shared = d;
  shared["quantity"] = 1;
  EXPECT_EQ(d.size(), 4);
  Dictionary copy = d.duplicate();
  copy.erase("source");
  EXPECT_TRUE(d.has("source"));
  EXPECT_EQ(copy.keys(), (Array{"slot_index", "item_id", "quantity"}));
  EXPECT_EQ(int64_t(copy["quantity"]), 1);
}

TEST(Dictionary, StringAndStringNameKeysMatchButNumbersKeepTheirType) {
  Dictionary d;
  d["key"] = 1;
  EXPECT_TRUE(d.has(StringName("key")));
  // Variants 1 and 1.0 compare equal, yet as keys they stay apart. With "key" that makes three
  // entries.
  d[1] = "int";
  d[1.0] = "float";
  EXPECT_EQ(d.size(), 3);
  EXPECT_EQ(String(d.get(1, "")), String("int"));
  EXPECT_EQ(d.get("missing", 9), Variant(9));
}

TEST(Array, OutOfRangeIndexIsFatal) {
  Array a{1, 2};
  EXPECT_THROW(a[2], FatalError);
  // A negative index does not count from the end; it fails like one past the end.
  EXPECT_THROW(a[-1], FatalError);
  EXPECT_EQ(a.pop_back(), Variant(2));
  // After the pop one element is left. The push through b brings it back to two, seen through a as
  // well.
  Array b = a;
  b.push_back(5);
  EXPECT_EQ(a.size(), 2);  // shared
}

TEST(NodePath, SplitsIntoNamesAndSubnames) {
  struct Case {
    const char* text;
    bool absolute;
    std::vector<const char*> names;
    std::vector<const char*> subnames;
  };
  // A leading slash only marks the path absolute and yields no name, while "%" and ".." stay part
  // of the names. Everything after the first colon is subnames, so ":modulate:a" names no node at
  // all.
  const Case cases[] = {
      {"Sprite/Shield", false, {"Sprite", "Shield"}, {}},
      {"/root/World", true, {"root", "World"}, {}},
      {"%Field", false, {"%Field"}, {}},
      {"../Ships", false, {"..", "Ships"}, {}},
      {"Bullet:scale", false, {"Bullet"}, {"scale"}},
      {":modulate:a", false, {}, {"modulate", "a"}},
      {"", false, {}, {}},
  };
  for (const Case& c : cases) {
    const NodePath path(c.text);
    EXPECT_EQ(path.is_absolute(), c.absolute) << c.text;
    // A wrong count ends the test here, before the loop asks for an index the path does not have.
    ASSERT_EQ(path.get_name_count(), static_cast<int64_t>(c.names.size())) << c.text;
    for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(path.get_name(i), StringName(c.names[i]));
    ASSERT_EQ(path.get_subname_count(), static_cast<int64_t>(c.subnames.size())) << c.text;
    for (std::size_t i = 0; i < c.subnames.size(); ++i) EXPECT_EQ(path.get_subname(i), StringName(c.subnames[i]));
    EXPECT_EQ(String(path), String(c.text));
  }
}

TEST(Color, ParsesHexWithAndWithoutAlpha) {
  struct Case {
    const char* text;
    std::optional<Color> expected;
  };
  // Six digits imply full alpha, and in the three-digit form each digit stands for a doubled pair,
  // so "f00" is pure red. Five digits or a non-hex character give no colour.
  const Case cases[] = {
      {"ffbf6bff", Color(1, 191 / 255.0f, 107 / 255.0f, 1)},
      {"ffe9d1", Color(1, 233 / 255.0f, 209 / 255.0f, 1)},
      {"#fff06b", Color(1, 240 / 255.0f, 107 / 255.0f, 1)},
      {"00000080", Color(0, 0, 0, 128 / 255.0f)},
      {"f00", Color(1, 0, 0, 1)},
      {"ffe9d", std::nullopt},
      {"gge9d1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Color::parse_html(c.text), c.expected) << c.text;
    EXPECT_EQ(Color::html_is_valid(c.text), c.expected.has_value()) << c.text;
  }
  EXPECT_EQ(Color::from_string("nope", Color(0, 1, 0)), Color(0, 1, 0));
  // The written form includes alpha even when it is full, and leaves out the "#".
  EXPECT_EQ(Color(1, 191 / 255.0f, 107 / 255.0f).to_html(), String("ffbf6bff"));
}

TEST(Transform2D, InverseUndoesRotationScaleAndTranslation) {
  // Unequal scales of 2 and 3 matter here: an inverse that merely transposed the rotation part
  // would not bring the point back.
  const Transform2D t(0.7f, Vector2(2, 3), 0, Vector2(10, -4));
  const Vector2 p(3, 5);
  const Vector2 back = t.affine_inverse().xform(t.xform(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  // A degenerate transform has no inverse: identity, never infinities.
  const Transform2D flat(Vector2(0, 0), Vector2(0, 0), Vector2(1, 1));
  EXPECT_EQ(flat.affine_inverse(), Transform2D());
}

}  // namespace
