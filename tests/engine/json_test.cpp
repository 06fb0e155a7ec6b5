/*
 * Checks the JSON parser from both entrances: the static call, which returns a value and logs a
 * failure, and a JSON object, which keeps the error's line and message. Tables of short texts
 * cover values, nesting and malformed input.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/logging.h"
#include "engine/variant/array.h"
#include "engine/variant/dictionary.h"

using namespace godot;

namespace {

class JsonTest : public ::testing::Test {
 protected:
  void SetUp() override { internal::set_main_thread(); }
  LogCapture capture;
};

TEST_F(JsonTest, ValuesTakeTheirVariantTypesWithEveryNumberAFloat) {
  struct Case {
    const char* text;
    Variant value;
  };
  for (const Case& c : {
           // In the last row the raw literal passes its escapes to the parser untouched. The
           // surrogate pair d83d de00 joins into 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, four
           // bytes in UTF-8. A number too large for a double becomes infinity and is not an error.
           Case{"3", Variant(3.0)},
           Case{" -2.5e2 ", Variant(-250.0)},
           Case{"1e999", Variant(std::numeric_limits<double>::infinity())},
           Case{"true", Variant(true)},
           Case{"false", Variant(false)},
           Case{"null", Variant()},
           Case{R"("a\"b\\c\/\n\u00e9\ud83d\ude00")", Variant(String("a\"b\\c/\n\xc3\xa9\xf0\x9f\x98\x80"))},
       }) {
    EXPECT_EQ(JSON::parse_string(c.text), c.value) << c.text;
  }
  EXPECT_EQ(capture.count(LogKind::ERROR), 0u);
}

TEST_F(JsonTest, ObjectsKeepTheirKeysInTextOrderAndNest) {
  const Variant parsed = JSON::parse_string(R"({"zone": 7, "steps": [{"wait": 1.5}, []], "name": "x", "zone": 8})");
  ASSERT_EQ(parsed.get_type(), Variant::DICTIONARY);
  const Dictionary scenario(parsed);
  const Array keys = scenario.keys();
  ASSERT_EQ(keys.size(), 3);
  EXPECT_EQ(keys[0], Variant(String("zone")));
  EXPECT_EQ(keys[1], Variant(String("steps")));
  EXPECT_EQ(keys[2], Variant(String("name")));
  EXPECT_EQ(scenario["zone"], Variant(8.0));  // a repeated key keeps its place, takes the last value
  const Array steps(scenario["steps"]);
  ASSERT_EQ(steps.size(), 2);
  EXPECT_EQ(Dictionary(steps[0])["wait"], Variant(1.5));
  EXPECT_EQ(Array(steps[1]).size(), 0);
}

TEST_F(JsonTest, BadTextGivesNilWithTheLineOfTheError) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  for (const Case& c : {
           Case{"", 1, "Expected value"},
           Case{"{\n\"a\": 1,\n}", 3, "Expected key"},
           Case{"[1 2]", 1, "Expected ',' or ']'"},
           Case{"{\"a\" 1}", 1, "Expected ':'"},
           Case{"\"open", 1, "Unterminated string"},
           Case{"\"\\x\"", 1, "Invalid escape"},
           Case{"\"\\ud83d\"", 1, "unpaired lead surrogate"},
           Case{"01", 1, "Expected 'EOF'"},
           Case{"-", 1, "Malformed number"},
           Case{"1.", 1, "Malformed number"},
           Case{"nul", 1, "Expected value"},
           Case{"{} {}", 1, "Expected 'EOF'"},
       }) {
    Ref<JSON> json(memnew(JSON));
    EXPECT_EQ(json->parse(c.text), ERR_PARSE_ERROR) << c.text;
    EXPECT_EQ(json->get_error_line(), c.line) << c.text;
    EXPECT_NE(json->get_error_message().str().find(c.message), std::string::npos)
        << c.text << ": " << json->get_error_message().str();
    // Emptied so that the message looked for below must come from this case's parse_string. Nil
    // alone would prove little, since valid "null" gives it too.
    capture.clear();
    EXPECT_EQ(JSON::parse_string(c.text), Variant()) << c.text;
    EXPECT_TRUE(capture.contains(LogKind::ERROR, "Parse JSON failed")) << c.text;
  }
}

TEST_F(JsonTest, NestingBeyondTheLimitIsAParseErrorNotACrash) {
  // The brackets balance in both texts, so depth is the one thing that can fail. One level above
  // the limit is refused and the limit itself is accepted.
  const std::string deep = std::string(JSON::MAX_DEPTH + 1, '[') + std::string(JSON::MAX_DEPTH + 1, ']');
  Ref<JSON> json(memnew(JSON));
  EXPECT_EQ(json->parse(String(deep)), ERR_PARSE_ERROR);
  EXPECT_NE(json->get_error_message().str().find("too deep"), std::string::npos);
  const std::string at_limit = std::string(JSON::MAX_DEPTH, '[') + std::string(JSON::MAX_DEPTH, ']');
  EXPECT_EQ(json->parse(String(at_limit)), OK);
}

}  // namespace
