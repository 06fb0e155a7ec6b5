/*
 * Parses INI text held in string literals and checks the sections, entries, line numbers and error
 * texts that come out. parse_ini returns a document or an error; a section is looked up by name
 * and keeps its entries in written order, each with its raw value and the line it began on. Raw
 * values keep their quotes, and unquote is the separate step that turns such a value into plain
 * text.
 */
#include "host/ini.h"

#include <gtest/gtest.h>

namespace kest::host {
namespace {

TEST(IniTest, ReadsSectionsKeysAndCommentsInOrder) {
  const auto document = parse_ini(
      "; leading comment\n"
      "config_version=5\n"
      "\n"
      "[autoload]\n"
      "World=\"KestWorld\"   ; trailing comment\n"
      "  GameBridge = \"KestGameBridge\"\r\n"
      "# hash comment\n"
      "[application]\n"
      "run/main_scene=\"res://main.tscn\"\n");
  ASSERT_TRUE(document) << document.error();
  // Keys written before the first header belong to a section with an empty name.
  ASSERT_NE(document->section(""), nullptr);
  EXPECT_EQ(document->section("")->find("config_version")->value, "5");
  const IniSection* autoload = document->section("autoload");
  ASSERT_NE(autoload, nullptr);
  ASSERT_EQ(autoload->entries.size(), 2u);
  EXPECT_EQ(autoload->entries[0].key, "World");
  EXPECT_EQ(autoload->entries[0].value, "\"KestWorld\"");
  EXPECT_EQ(autoload->entries[1].key, "GameBridge");
  // Spaces around the key and the value are gone, and so is the carriage return of the Windows
  // line ending.
  EXPECT_EQ(autoload->entries[1].value, "\"KestGameBridge\"");
  EXPECT_EQ(autoload->entries[1].line, 6);
  EXPECT_EQ(document->section("application")->find("run/main_scene")->value, "\"res://main.tscn\"");
  EXPECT_EQ(document->section("input"), nullptr);
}

TEST(IniTest, ValuesWithOpenBracketsContinueAndKeepCommentMarksInStrings) {
  const auto document = parse_ini(
      "[input]\n"
      "dock={\n"
      "\"deadzone\": 0.5, ; a comment inside\n"
      "\"events\": [\"#not a comment;\"]\n"
      "}\n"
      "after=1\n");
  ASSERT_TRUE(document) << document.error();
  const IniSection* input = document->section("input");
  ASSERT_EQ(input->entries.size(), 2u);
  // Inside brackets the value keeps its line breaks. The comment is cut out, but the space before
  // it stays, while the marks within the quoted string survive.
  EXPECT_EQ(input->entries[0].value, "{\n\"deadzone\": 0.5, \n\"events\": [\"#not a comment;\"]\n}");
  EXPECT_EQ(input->entries[1].key, "after");
  EXPECT_EQ(input->entries[1].line, 6);
}

TEST(IniTest, SectionsWrittenTwiceAreMerged) {
  const auto document = parse_ini("[a]\nx=1\n[b]\n[a]\ny=2\n");
  ASSERT_TRUE(document) << document.error();
  EXPECT_EQ(document->section("a")->entries.size(), 2u);
}

TEST(IniTest, BadLinesAreErrorsNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[autoload\n", "line 1: section header without a closing ']'"},
      {"[]\n", "line 1: empty section name"},
      {"[a] x\n", "line 1: unexpected text after the section header"},
      {"[a]\njust words\n", "line 2: expected [section], key=value or a comment"},
      {"[a]\n=1\n", "line 2: empty key"},
      {"[a]\nx=1\nx=2\n", "line 3: duplicate key \"x\" in [a]"},
      {"x=\"open\n", "line 1: unterminated string"},
      {"x={ 1,\n2\n", "line 1: unclosed bracket"},
      {"x=1)\n", "line 1: closing bracket without an opening one"},
  };
  for (const auto& c : cases) {
    const auto document = parse_ini(c.text);
    ASSERT_FALSE(document) << c.text;
    EXPECT_EQ(document.error(), c.error) << c.text;
  }
}

TEST(IniTest, ADuplicateAmongManyKeysIsFoundWithTheLineOfItsSecondWriting) {
  // With this many keys, comparing each new key with all earlier ones would take about 20 billion
  // comparisons, so a slow duplicate check shows up as a very long test.
  constexpr int keys = 200000;
  std::string text = "[many]\n";
  for (int i = 0; i < keys; ++i) text += "key" + std::to_string(i) + "=1\n";
  const auto whole = parse_ini(text);
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(whole->section("many")->entries.size(), static_cast<std::size_t>(keys));
  // key7 in [other] is no duplicate, because keys are compared within their section; reopening
  // [many] brings back its earlier keys.
  text += "[other]\nkey7=1\n[many]\nkey7=2\n";
  const auto repeated = parse_ini(text);
  ASSERT_FALSE(repeated);
  EXPECT_EQ(repeated.error(), "line " + std::to_string(keys + 5) + ": duplicate key \"key7\" in [many]");
}

TEST(IniTest, UnquoteReadsQuotedStringsOnly) {
  // No text means that unquote must fail. A lone quote cannot both open and close, and in "a\" the
  // backslash takes the last quote, leaving the string open.
  const struct {
    const char* value;
    std::optional<std::string> text;
  } cases[] = {
      {R"("KestWorld")", "KestWorld"},
      {R"("")", ""},
      {R"("a\"b\\c\nd\te")", "a\"b\\c\nd\te"},
      {R"(KestWorld)", std::nullopt},
      {R"(")", std::nullopt},
      {R"("a"b")", std::nullopt},
      {R"("a\")", std::nullopt},
      {R"("\q")", std::nullopt},
      {R"(5)", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto text = unquote(c.value);
    if (c.text) {
      ASSERT_TRUE(text) << c.value << ": " << text.error();
      EXPECT_EQ(*text, *c.text);
    } else {
      EXPECT_FALSE(text) << c.value;
    }
  }
}

}  // namespace
}  // namespace kest::host
