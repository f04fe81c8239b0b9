// The dump line of one field read. Pieces go to the dump handle as UTF-16 text; each is
// formatted into a buffer of 1500 characters, and a longer value is cut there.
#include "tagged_file_dump.h"

#include <stdarg.h>
#include <wchar.h>

#include "tagged_file_internal.h"

const char* (*dump_area_type_name)(DWORD index) = nullptr;
const WCHAR* (*dump_prompt_text)(unsigned long number) = nullptr;

namespace {

constexpr int dump_buffer_size = 1500;
constexpr int most_tabs = 14;
constexpr DWORD area_type_rows = 61;
constexpr DWORD first_named_prompt = 5745;
constexpr DWORD prompt_limit = 5883;
constexpr WCHAR skipped_prefix[] = u"**ERROR** Data Skipped! Default = ";
constexpr const WCHAR* position_words[] = {u"Off", u"Before", u"Between", u"After"};
constexpr const WCHAR* description_words[] = {u"Default Description", u"Off", u"Specify"};

// A bounded text buffer that pieces are formatted into.
struct DumpBuffer {
  WCHAR text[dump_buffer_size];
  int length = 0;

  void append(WCHAR c) {
    if (length < dump_buffer_size - 1) text[length++] = c;
  }
  void write() {
    WriteToFile(dump, text, static_cast<DWORD>(length) * sizeof(WCHAR));
    length = 0;
  }
};

void write_text(const WCHAR* text) { WriteToFile(dump, text, wcslen(text) * sizeof(WCHAR)); }

void write_piece_list(const WCHAR* format, va_list args) {
  WCHAR buffer[dump_buffer_size];
  _vsnwprintf(buffer, dump_buffer_size - 1, format, args);
  buffer[dump_buffer_size - 1] = 0;
  write_text(buffer);
}

void write_piece(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  write_piece_list(format, args);
  va_end(args);
}

void write_tabs_of(int indent) {
  int tabs = indent < 0 ? 0 : indent > most_tabs ? most_tabs : indent;
  for (int tab = 0; tab < tabs; ++tab) write_text(u"\t");
}

void write_tabs() { write_tabs_of(dumpindent); }

void append_hex(DumpBuffer& buffer, BYTE value) {
  static constexpr char digits[] = "0123456789abcdef";
  buffer.append(digits[value >> 4]);
  buffer.append(digits[value & 0xF]);
}

// Raw bytes from the last to the first, with a space before each byte whose index leaves 3
// when divided by 4 (a 4-byte value 10 shows as " 0000000a").
void write_raw(const BYTE* bytes, int count) {
  DumpBuffer buffer;
  for (int index = count - 1; index >= 0; --index) {
    if (index % 4 == 3) buffer.append(u' ');
    append_hex(buffer, bytes[index]);
  }
  buffer.write();
}

void write_block(const BYTE* bytes, int count) {
  DumpBuffer buffer;
  for (int index = 0; index < count; ++index) append_hex(buffer, bytes[index]);
  buffer.write();
}

void write_quoted(const WCHAR* format, const void* text) {
  if (text == nullptr) {
    write_text(u"NULL");
    return;
  }
  write_text(u"\"");
  write_piece(format, text);
  write_text(u"\"");
}

void write_codes(const DWORD* text) {
  if (text == nullptr) {
    write_text(u"NULL");
    return;
  }
  DumpBuffer buffer;
  for (const DWORD* code = text; static_cast<WCHAR>(*code) != 0; ++code)
    buffer.append(static_cast<WCHAR>(*code));
  buffer.text[buffer.length] = 0;
  write_quoted(u"%s", buffer.text);
}

DWORD value_of(const BYTE* bytes, int size) {
  DWORD value = 0;
  for (int index = size < 4 ? size - 1 : 3; index >= 0; --index) value = value << 8 | bytes[index];
  return value;
}

// The readable name that some field ids add after their value.
void write_value_name(WORD id, const BYTE* bytes, int size) {
  DWORD value = value_of(bytes, size);
  switch (id) {
    case 1276:
    case 1570:
    case 1633:
    case 1727:
      if (dump_area_type_name != nullptr) {
        const char* name = dump_area_type_name(value < area_type_rows ? value : 0);
        if (name != nullptr) write_piece(u" (%S)", name);
      }
      break;
    case 1825:
      if (value < 4) write_piece(u" (%s)", position_words[value]);
      break;
    case 1827:
      if (value < 4) write_piece(u" (%s Focus)", position_words[value]);
      break;
    case 1830:
      if (value < 3) write_piece(u" (%s)", description_words[value]);
      break;
    case 2021:
      if (bytes[0] != 0) write_text(u" (When moving within same container only speak change)");
      break;
    case 2748:
      if (dump_prompt_text != nullptr && value < prompt_limit - first_named_prompt) {
        const WCHAR* text = dump_prompt_text(value + first_named_prompt);
        if (text != nullptr) write_piece(u" (%s)", text);
      }
      break;
  }
}

void write_narrow(const void* destination, int expected, bool taken, BYTE stored) {
  const char* text = pointer_at<const char*>(destination);
  if (taken && stored == stored_data_block && text != nullptr) {
    int count = expected > 0 && expected < DataBlock_len ? expected : DataBlock_len;
    write_block(reinterpret_cast<const BYTE*>(text), count);
  } else {
    write_quoted(u"%S", text);
  }
}

void write_value(WORD id, const void* destination, int expected, bool taken, BYTE stored) {
  if (!taken) write_text(skipped_prefix);
  switch (destination_of(expected)) {
    case FieldDestination::raw:
      write_raw(static_cast<const BYTE*>(destination), expected);
      write_value_name(id, static_cast<const BYTE*>(destination), expected);
      break;
    case FieldDestination::wide:
      write_quoted(u"%s", pointer_at<const WCHAR*>(destination));
      break;
    case FieldDestination::narrow:
      write_narrow(destination, expected, taken, stored);
      break;
    case FieldDestination::codes:
      write_codes(pointer_at<const DWORD*>(destination));
      break;
    case FieldDestination::none:
      break;
  }
}

}  // namespace

void dump_text_line(int indent, const WCHAR* format, ...) {
  if (dump == nullptr) return;
  write_tabs_of(indent);
  va_list args;
  va_start(args, format);
  write_piece_list(format, args);
  va_end(args);
}

void dump_field(WORD id, const char* key, const void* destination, int expected, bool taken,
                BYTE stored) {
  write_tabs();
  if (key != nullptr)
    write_piece(u"%04d %S = ", id, key);
  else
    write_piece(u"%04d = ", id);
  write_value(id, destination, expected, taken, stored);
  if (dumpfollow) {
    dumpfollow = 0;
    write_text(u" ");
  } else {
    write_tabs();
    write_text(u"\r\n");
  }
}
