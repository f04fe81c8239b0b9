// Reads the pieces of one line of the registry file: quoted strings with their escapes, hex
// bytes and numbers. Each read that fails leaves a message saying what was wrong.
#pragma once

#include "platform/types.h"
#include "winerror.h"
#include "winreg.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::registry {

class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool at_end() const { return pos_ >= line_.size(); }
  char peek() const { return at_end() ? '\0' : line_[pos_]; }
  // Consumes `c` when it comes next.
  bool take(char c);
  // The text up to (not including) the next `stop` or the end of the line.
  std::string_view read_until(char stop);
  // A type word: letters, digits, '_' and parentheses.
  std::string_view read_word();

  bool read_quoted(std::u16string& text);
  // Two-digit hex bytes separated by commas; none at all is an empty list.
  bool read_hex_bytes(std::vector<BYTE>& bytes);
  // One to eight hex digits.
  bool read_hex_number(std::string_view digits, DWORD& number);

  bool fail(std::string message);
  const std::string& error() const { return error_; }

 private:
  bool read_escape(std::u16string& text);

  std::string_view line_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace host::registry
