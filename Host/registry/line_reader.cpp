#include "registry/internal/line_reader.h"
#include "registry/internal/utf8.h"

#include <cctype>

namespace host::registry {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool LineReader::take(char c) {
  if (at_end() || line_[pos_] != c) return false;
  ++pos_;
  return true;
}

std::string_view LineReader::read_until(char stop) {
  size_t end = line_.find(stop, pos_);
  if (end == std::string_view::npos) end = line_.size();
  std::string_view text = line_.substr(pos_, end - pos_);
  pos_ = end;
  return text;
}

std::string_view LineReader::read_word() {
  size_t start = pos_;
  while (!at_end() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_' ||
                       peek() == '(' || peek() == ')')) {
    ++pos_;
  }
  return line_.substr(start, pos_ - start);
}

bool LineReader::read_quoted(std::u16string& text) {
  if (!take('"')) return fail("expected a quoted string");
  while (!at_end()) {
    char c = line_[pos_];
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c == '\\') {
      if (!read_escape(text)) return false;
      continue;
    }
    char32_t code_point;
    if (!next_utf8(line_, pos_, code_point)) return fail("text that is not UTF-8");
    append_utf16(code_point, text);
  }
  return fail("a string without its closing quote (line cut short?)");
}

bool LineReader::read_escape(std::u16string& text) {
  ++pos_;
  if (at_end()) return fail("a string cut short after a backslash");
  char c = line_[pos_++];
  switch (c) {
    case '\\': text += u'\\'; return true;
    case '"': text += u'"'; return true;
    case 'n': text += u'\n'; return true;
    case 'r': text += u'\r'; return true;
    case 't': text += u'\t'; return true;
    case 'u': {
      DWORD unit;
      if (pos_ + 4 > line_.size() || !read_hex_number(line_.substr(pos_, 4), unit)) {
        return fail("\\u needs four hex digits");
      }
      pos_ += 4;
      text += char16_t(unit);
      return true;
    }
  }
  return fail(std::string("unknown escape \\") + c);
}

bool LineReader::read_hex_bytes(std::vector<BYTE>& bytes) {
  if (at_end()) return true;
  do {
    std::string_view pair = line_.substr(pos_, 2);
    int high = pair.size() == 2 ? hex_digit(pair[0]) : -1;
    int low = pair.size() == 2 ? hex_digit(pair[1]) : -1;
    if (high < 0 || low < 0) return fail("bad hex byte '" + std::string(read_until(',')) + "'");
    bytes.push_back(BYTE(high << 4 | low));
    pos_ += 2;
  } while (take(','));
  if (!at_end()) return fail("bad hex byte '" + std::string(read_until(',')) + "'");
  return true;
}

bool LineReader::read_hex_number(std::string_view digits, DWORD& number) {
  if (digits.empty() || digits.size() > 8) return fail("bad hex number '" + std::string(digits) + "'");
  number = 0;
  for (char c : digits) {
    int digit = hex_digit(c);
    if (digit < 0) return fail("bad hex number '" + std::string(digits) + "'");
    number = number << 4 | DWORD(digit);
  }
  return true;
}

bool LineReader::fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

}  // namespace host::registry
