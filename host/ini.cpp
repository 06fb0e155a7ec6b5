/*
 * Parses INI text into sections of raw values and decodes quoted strings on request. The text is
 * split into lines, and each one is skipped, opens a section or starts an entry; a scan of
 * brackets and quotes decides whether an entry takes in further lines. An index kept in step with
 * the document finds sections and duplicate keys during the parse. Values stay raw in the
 * document, so a caller that wants a string passes the value through unquote afterwards. The first
 * error ends the parse and no partial document is returned.
 */
#include "host/ini.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "host/excerpt.h"

namespace kest::host {
namespace {

// Dropping "\r" here lets files with CRLF line ends parse like those with LF, since lines are
// split at "\n" alone.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string at_line(int line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

// How a value's text leaves the bracket and string state: the open bracket
// depth (negative when a closing bracket has no opener), an open string, and
// where a trailing comment starts.
struct ValueScan {
  int depth = 0;
  bool in_string = false;
  std::size_t comment = std::string_view::npos;
};

// Continues from the given state, so a value spread over lines is scanned one line at a time.
// Inside a string, brackets and comment signs are plain text: in "a;b" the semicolon starts no
// comment. The escape flag is local, so a backslash at the end of a line does not affect the next
// one.
ValueScan scan_value(std::string_view text, ValueScan state) {
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (state.in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        state.in_string = false;
      }
      continue;
    }
    if (c == '"') {
      state.in_string = true;
    } else if (c == '(' || c == '[' || c == '{') {
      ++state.depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // Stops at once with a depth of -1. The caller's loop needs a depth above zero or an open
      // string, so it takes no more lines and reports the stray bracket.
      if (--state.depth < 0) return state;
    } else if (c == ';' || c == '#') {
      state.comment = i;
      return state;
    }
  }
  return state;
}

// The document's sections by name and, per section, the keys it has, so that
// finding a section or a duplicate key takes constant time however many there are.
class DocumentIndex {
 public:
  // Holds a reference, so the document must outlive the index, and sections must be added through
  // section_named alone or the two fall out of step.
  explicit DocumentIndex(IniDocument& document) : document_(document) {}

  // The section of that name, added at the end when new.
  std::size_t section_named(std::string_view name) {
    // The size before the push is the index the new section is about to get. sections and keys_
    // grow together, so one index serves both.
    const auto [found, added] = sections_.try_emplace(std::string(name), document_.sections.size());
    if (added) {
      document_.sections.push_back(IniSection{std::string(name), {}});
      keys_.emplace_back();
    }
    return found->second;
  }

  // False when the section already has `key`.
  bool add_key(std::size_t section, std::string_view key) { return keys_[section].emplace(key).second; }

 private:
  IniDocument& document_;
  std::unordered_map<std::string, std::size_t> sections_;
  std::vector<std::unordered_set<std::string>> keys_;
};

// The views point into the given text, which must outlive them. A final newline adds no empty
// line: "a\nb\n" gives "a" and "b".
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

// The pointer leads into entries and is valid until that vector changes; null means the key is
// absent.
const IniEntry* IniSection::find(std::string_view key) const {
  auto found = std::find_if(entries.begin(), entries.end(), [&](const IniEntry& e) { return e.key == key; });
  return found == entries.end() ? nullptr : &*found;
}

const IniSection* IniDocument::section(std::string_view name) const {
  auto found = std::find_if(sections.begin(), sections.end(), [&](const IniSection& s) { return s.name == name; });
  return found == sections.end() ? nullptr : &*found;
}

std::expected<IniDocument, std::string> parse_ini(std::string_view text) {
  IniDocument document;
  DocumentIndex index_of(document);
  // The unnamed section is created first, so entries before any header have a place. Headers with
  // an empty name are refused below, so no later line can return to it.
  std::size_t current = index_of.section_named("");
  const auto lines = split_lines(text);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // Taken before continuation lines advance the index, so errors and the stored entry give the
    // line where a value starts.
    const int number = static_cast<int>(index) + 1;
    const std::string_view line = trim(lines[index]);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      if (close == std::string_view::npos) {
        return std::unexpected(at_line(number, "section header without a closing ']'"));
      }
      const std::string_view rest = trim(line.substr(close + 1));
      if (!rest.empty() && rest.front() != ';' && rest.front() != '#') {
        return std::unexpected(at_line(number, "unexpected text after the section header"));
      }
      // For "[ab]" close is 3, so two characters from position 1 are taken, which leaves out both
      // brackets.
      const std::string_view name = trim(line.substr(1, close - 1));
      if (name.empty()) return std::unexpected(at_line(number, "empty section name"));
      // A repeated header reopens the earlier section, so its entries join the existing ones and a
      // key given in both places counts as a duplicate.
      current = index_of.section_named(name);
      continue;
    }
    // The first equals sign splits the line: "a=b=c" has the key "a" and the value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      return std::unexpected(at_line(number, "expected [section], key=value or a comment"));
    }
    const std::string_view key = trim(line.substr(0, equals));
    if (key.empty()) return std::unexpected(at_line(number, "empty key"));
    if (!index_of.add_key(current, key)) {
      return std::unexpected(at_line(
          number, "duplicate key \"" + excerpt(key) + "\" in [" + excerpt(document.sections[current].name) + "]"));
    }
    const std::string_view first = line.substr(equals + 1);
    ValueScan scan = scan_value(first, {});
    std::string value(first.substr(0, scan.comment));
    // A value with open brackets or an open string continues on the next lines.
    while ((scan.depth > 0 || scan.in_string) && index + 1 < lines.size()) {
      const std::string_view next = lines[++index];
      // Depth and string state carry over, but the comment position is reset because it is an
      // offset into one line. The raw line is used, so indentation inside a multi-line value
      // survives.
      scan = scan_value(next, {scan.depth, scan.in_string, std::string_view::npos});
      value += '\n';
      value += next.substr(0, scan.comment);
    }
    if (scan.depth < 0) return std::unexpected(at_line(number, "closing bracket without an opening one"));
    if (scan.in_string) return std::unexpected(at_line(number, "unterminated string"));
    if (scan.depth > 0) return std::unexpected(at_line(number, "unclosed bracket"));
    document.sections[current].entries.push_back(IniEntry{std::string(key), std::string(trim(value)), number});
  }
  return document;
}

std::expected<IniDocument, std::string> read_ini_file(const std::filesystem::path& path) {
  // A directory opens as a stream that reads as empty: refuse anything but a file.
  std::error_code error;
  // With an error_code the call answers false for a missing path instead of throwing, which leaves
  // the report to the check after opening.
  if (std::filesystem::is_directory(path, error))
    return std::unexpected(path.string() + ": is a directory, not a file");
  std::ifstream file(path, std::ios::binary);
  if (!file || !std::filesystem::is_regular_file(path, error))
    return std::unexpected(path.string() + ": cannot be read");
  std::ostringstream content;
  content << file.rdbuf();
  // The entries own copies of their text, so the temporary string may go once this statement ends.
  auto document = parse_ini(content.str());
  if (!document) return std::unexpected(path.string() + ": " + document.error());
  return document;
}

std::expected<std::string, std::string> unquote(std::string_view value) {
  // The size check rejects a lone quote, which would otherwise count as both the opening and the
  // closing one.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
    return std::unexpected("expected a quoted string, found " + excerpt(value));
  }
  std::string text;
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    char c = value[i];
    if (c == '"') return std::unexpected("unexpected '\"' inside " + excerpt(value));
    if (c == '\\') {
      // The last character is the closing quote and cannot serve as the escaped one. In the four
      // characters "a\" the backslash is at 2, and 2 + 2 reaches the size, so the value is
      // refused.
      if (i + 2 >= value.size()) return std::unexpected("dangling escape in " + excerpt(value));
      switch (value[++i]) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        default: return std::unexpected("unknown escape in " + excerpt(value));
      }
    }
    text += c;
  }
  return text;
}

}  // namespace kest::host
