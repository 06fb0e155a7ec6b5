/*
 * Turns JSON text into a Variant with a hand-written recursive parser. JSON::parse runs a
 * JsonReader over the text and then stores either the value or the error line and message in the
 * JSON object, where the getters read them. Inside the reader one position and one line counter
 * move forward through the text, and the first method that fails makes its callers return false at
 * once. The reader only views the text, so the text must outlive it.
 */
#include "engine/core/json.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/object/class_db.h"
#include "engine/variant/array.h"
#include "engine/variant/dictionary.h"

namespace godot {

namespace {

// A recursive-descent reader of one JSON value and nothing after it.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Trailing whitespace is allowed but other text is not: "1 2" reads the 1 and then fails at the
  // 2.
  bool read_document(Variant& out) {
    if (!read_value(out, 0)) return false;
    skip_space();
    if (at_ < text_.size()) return fail("Expected 'EOF'");
    return true;
  }

  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  // Returns false so that callers can write "return fail(...)". A later call replaces the message
  // of an earlier one.
  bool fail(std::string message) {
    message_ = std::move(message);
    return false;
  }

  void skip_space() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++at_;
    }
  }

  // Skips whitespace even when the expected character is missing; only the character itself is
  // left unread.
  bool take(char expected) {
    skip_space();
    if (at_ >= text_.size() || text_[at_] != expected) return false;
    ++at_;
    return true;
  }

  // Skips no whitespace and does not check what follows the word, so "truefalse" reads as true and
  // the caller fails on the rest. The position never passes the end of the text, which substr
  // needs in order not to throw.
  bool take_word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool read_value(Variant& out, int depth) {
    skip_space();
    if (at_ >= text_.size()) return fail("Expected value, got EOF.");
    const char c = text_[at_];
    if (c == '{' || c == '[') {
      // Bounds the recursion and so the stack use. The outermost container arrives with depth 0,
      // so 1024 nested containers are read and the 1025th is refused.
      if (depth >= JSON::MAX_DEPTH) return fail("JSON structure is too deep.");
      return c == '{' ? read_object(out, depth + 1) : read_array(out, depth + 1);
    }
    if (c == '"') {
      String text;
      if (!read_string(text)) return false;
      out = Variant(text);
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return read_number(out);
    if (take_word("true")) {
      out = Variant(true);
    } else if (take_word("false")) {
      out = Variant(false);
    } else if (take_word("null")) {
      out = Variant();
    } else {
      return fail(std::string("Expected value, got '") + c + "'.");
    }
    return true;
  }

  // Expects the position on the opening brace, and sets the output only when the whole object was
  // read.
  bool read_object(Variant& out, int depth) {
    ++at_;  // '{'
    Dictionary object;
    if (take('}')) {
      out = Variant(object);
      return true;
    }
    do {
      skip_space();
      String key;
      // A key is required after each comma, so a trailing comma as in {"a":1,} fails here.
      if (at_ >= text_.size() || text_[at_] != '"') return fail("Expected key");
      if (!read_string(key)) return false;
      if (!take(':')) return fail("Expected ':'");
      Variant value;
      if (!read_value(value, depth)) return false;
      object.set(Variant(key), value);
    } while (take(','));
    if (!take('}')) return fail("Expected ',' or '}'");
    out = Variant(object);
    return true;
  }

  bool read_array(Variant& out, int depth) {
    ++at_;  // '['
    Array array;
    if (take(']')) {
      out = Variant(array);
      return true;
    }
    do {
      Variant value;
      // After a comma this must find a value, so "[1,]" fails on the closing bracket.
      if (!read_value(value, depth)) return false;
      array.push_back(value);
    } while (take(','));
    if (!take(']')) return fail("Expected ',' or ']'");
    out = Variant(array);
    return true;
  }

  bool read_number(Variant& out) {
    const std::size_t start = at_;
    if (text_[at_] == '-') ++at_;
    // Consumes a run of digits and returns false when there is none, which makes "-", "1." and
    // "1e" malformed.
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    // No leading zeros: "01" is the number 0 followed by more text.
    bool valid = true;
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else {
      valid = digits();
    }
    if (valid && at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      valid = digits();
    }
    if (valid && at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      valid = digits();
    }
    if (!valid) return fail("Malformed number");
    // strtod saturates out-of-range values (to infinity or zero) where from_chars gives none.
    const std::string token(text_.substr(start, at_ - start));
    // The token is copied because strtod needs a terminating null, which a view into the text does
    // not give.
    out = Variant(std::strtod(token.c_str(), nullptr));
    return true;
  }

  // Splits the code point into six-bit groups behind a lead byte that tells the length. 0x20AC
  // takes the three-byte branch and gives 0xE2, 0x82, 0xAC. Surrogates do not get here, as
  // read_escape rejects or combines them.
  static void append_utf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool read_hex4(uint32_t& code) {
    if (at_ + 4 > text_.size()) return fail("Malformed hex constant in string");
    const auto result = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
    // from_chars stops at the first character that is not a hex digit, so the end pointer shows
    // whether all four were used: "12G4" stops after two and fails.
    if (result.ptr != text_.data() + at_ + 4) return fail("Malformed hex constant in string");
    at_ += 4;
    return true;
  }

  bool read_escape(std::string& out) {
    if (at_ >= text_.size()) return fail("Unterminated string");
    const char c = text_[at_++];
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return fail(std::string("Invalid escape sequence '\\") + c + "'");
    }
    uint32_t code = 0;
    if (!read_hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return fail("Invalid UTF-16 sequence in string, unpaired trail surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t trail = 0;
      if (!take_word("\\u") || !read_hex4(trail) || trail < 0xDC00 || trail > 0xDFFF) {
        return fail("Invalid UTF-16 sequence in string, unpaired lead surrogate");
      }
      // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (trail - 0xDC00);
    }
    append_utf8(out, code);
    return true;
  }

  // Bytes other than quotes and backslashes are copied as they are, so UTF-8 text passes through.
  // A raw newline is accepted and counted, which keeps later error lines right.
  bool read_string(String& out) {
    ++at_;  // '"'
    std::string text;
    while (true) {
      if (at_ >= text_.size()) return fail("Unterminated string");
      const char c = text_[at_++];
      if (c == '"') break;
      if (c == '\n') ++line_;
      if (c != '\\') {
        text += c;
      } else if (!read_escape(text)) {
        return false;
      }
    }
    out = String(std::move(text));
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::string message_;
};

}  // namespace

// Nil is also the result for the text "null"; a caller who must tell that from an error uses
// parse.
Variant JSON::parse_string(const String& json_string) {
  Ref<JSON> json(memnew(JSON));
  const Error error = json->parse(json_string);
  ERR_FAIL_COND_V_MSG(error != OK, Variant(),
                      "Parse JSON failed. Error at line " + std::to_string(json->get_error_line()) + ": " +
                          json->get_error_message().str());
  return json->get_data();
}

Error JSON::parse(const String& json_text, bool) {
  internal::ensure_main_thread();
  JsonReader reader(json_text.view());
  Variant data;
  if (!reader.read_document(data)) {
    // Clears the value of an earlier parse, so get_data gives nil after a failure.
    data_ = Variant();
    error_line_ = reader.line();
    error_message_ = String(reader.message());
    return ERR_PARSE_ERROR;
  }
  data_ = data;
  error_line_ = 0;
  error_message_ = String();
  return OK;
}

Variant JSON::get_data() const {
  internal::ensure_main_thread();
  return data_;
}

int JSON::get_error_line() const {
  internal::ensure_main_thread();
  return error_line_;
}

String JSON::get_error_message() const {
  internal::ensure_main_thread();
  return error_message_;
}

void JSON::_bind_methods() {
  ClassDB::bind_method(D_METHOD("parse", "json_text", "keep_text"), &JSON::parse, DEFVAL(false));
  ClassDB::bind_method(D_METHOD("get_data"), &JSON::get_data);
  ClassDB::bind_method(D_METHOD("get_error_line"), &JSON::get_error_line);
  ClassDB::bind_method(D_METHOD("get_error_message"), &JSON::get_error_message);
}

}  // namespace godot
