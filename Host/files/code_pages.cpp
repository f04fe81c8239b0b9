// Code page tables from iconv ("CP<n>"), built on first use.
#include "files/internal/platform.h"

#include <errno.h>
#include <iconv.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "files/internal/code_pages.h"

namespace host::nls {

namespace {

// Bytes that iconv leaves undefined but the platform maps (on its double-byte Japanese
// page, the single bytes 0x80, 0xA0 and 0xFD-0xFF).
struct Patch {
  UINT code_page;
  uint16_t code;
  char16_t wide;
};
constexpr Patch patches[] = {
    {932, 0x80, 0x0080}, {932, 0xA0, 0xF8F0}, {932, 0xFD, 0xF8F1},
    {932, 0xFE, 0xF8F2}, {932, 0xFF, 0xF8F3},
};

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts one whole sequence; -1 when invalid, -2 when incomplete, else output bytes.
  int convert(const char* in, size_t in_length, char* out, size_t out_size) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in_ptr = const_cast<char*>(in);
    char* out_ptr = out;
    size_t out_left = out_size;
    if (iconv(cd_, &in_ptr, &in_length, &out_ptr, &out_left) == static_cast<size_t>(-1))
      return errno == EINVAL ? -2 : -1;
    return static_cast<int>(out_size - out_left);
  }

 private:
  iconv_t cd_;
};

// One byte sequence to its single UTF-16 unit; no_char when it has none.
char16_t decode(Converter& decoder, const char* bytes, size_t length) {
  char out[8];
  int produced = decoder.convert(bytes, length, out, sizeof out);
  if (produced != 2) return CodePage::no_char;
  return static_cast<char16_t>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
}

void fill_decoding(CodePage& table, Converter& decoder) {
  table.wide_of_code.assign(256, CodePage::no_char);
  for (int byte = 0; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    char out[8];
    int produced = decoder.convert(&in, 1, out, sizeof out);
    if (produced == -2) table.lead_bytes[byte] = true;
    table.wide_of_code[byte] = decode(decoder, &in, 1);
  }
  for (bool lead : table.lead_bytes) table.double_byte = table.double_byte || lead;
  if (!table.double_byte) return;
  table.wide_of_code.resize(65536, CodePage::no_char);
  for (int lead = 0; lead < 256; ++lead) {
    if (!table.lead_bytes[lead]) continue;
    for (int trail = 1; trail < 256; ++trail) {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      table.wide_of_code[(lead << 8) | trail] = decode(decoder, in, 2);
    }
  }
}

// The reverse table: from iconv for double-byte pages (which pick one of several byte forms
// of a character), by inverting the decoding for 8-bit ones.
void fill_encoding(CodePage& table, const std::string& name) {
  if (table.double_byte) {
    Converter encoder(name.c_str(), "UTF-16LE");
    for (uint32_t c = 1; c < 65536; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      char out[8];
      int produced = encoder.convert(in, 2, out, sizeof out);
      if (produced == 1) table.code_of_wide[c] = static_cast<uint8_t>(out[0]);
      if (produced == 2)
        table.code_of_wide[c] = (static_cast<uint8_t>(out[0]) << 8) | static_cast<uint8_t>(out[1]);
    }
  }
  for (uint32_t code = 0; code < table.wide_of_code.size(); ++code) {
    char16_t wide = table.wide_of_code[code];
    if (wide != CodePage::no_char && table.code_of_wide[wide] == CodePage::no_code)
      table.code_of_wide[wide] = static_cast<uint16_t>(code);
  }
}

std::unique_ptr<CodePage> build(UINT code_page) {
  std::string name = "CP" + std::to_string(code_page);
  Converter decoder("UTF-16LE", name.c_str());
  if (!decoder.ok()) return nullptr;
  auto table = std::make_unique<CodePage>();
  table->id = code_page;
  fill_decoding(*table, decoder);
  for (int byte = 0x80; byte < 0xA0 && !table->double_byte; ++byte) {
    // An 8-bit page leaves its unassigned bytes as the control characters of that value.
    if (table->wide_of_code[byte] == CodePage::no_char) table->wide_of_code[byte] = byte;
  }
  for (const Patch& patch : patches) {
    if (patch.code_page == code_page) table->wide_of_code[patch.code] = patch.wide;
  }
  if (code_page == 932) table->unicode_default = 0x30FB;
  fill_encoding(*table, name);
  return table;
}

}  // namespace

UINT actual_code_page(UINT code_page) {
  switch (code_page) {
    case CP_ACP: case CP_THREAD_ACP: return GetACP();
    case CP_OEMCP: return GetOEMCP();
    default: return code_page;
  }
}

const CodePage* code_page_table(UINT code_page) {
  if (code_page == CP_UTF8 || code_page == CP_UTF7 || code_page == CP_SYMBOL) return nullptr;
  // Text is converted a character at a time (the stream readers), nearly always in one code
  // page: each thread keeps the last table it was given. Tables live as long as the process,
  // so the kept pointer stays valid.
  thread_local UINT last_code_page = 0;
  thread_local const CodePage* last_table = nullptr;
  if (last_table != nullptr && last_code_page == code_page) return last_table;
  static std::mutex lock;
  static auto* tables = new std::map<UINT, std::unique_ptr<CodePage>>;
  std::lock_guard guard(lock);
  auto found = tables->find(code_page);
  if (found == tables->end()) found = tables->emplace(code_page, build(code_page)).first;
  last_code_page = code_page;
  last_table = found->second.get();
  return last_table;
}

}  // namespace host::nls
