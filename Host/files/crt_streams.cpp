// The C runtime's file calls on device paths: opens resolve inside the device root, and the
// wide line calls read and write the device's 16-bit text. Everything else on a stream is
// the C library's own.
#define HOST_STDIO_KEEP_NAMES
#include "files/internal/platform.h"

#include <stdio.h>

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "files/internal/code_pages.h"
#include "files/internal/device_paths.h"
#include "kernel/internal/call_trace.h"
#include "files/internal/file_errors.h"
#include "files/internal/file_store.h"
#include "files/internal/unicode_text.h"

using namespace host;
using namespace host::files;

namespace {

// How a stream opened through the host takes wide text.
struct StreamMode {
  bool writes_utf16 = false;  // binary or ccs=UNICODE
  bool reads_utf16 = false;   // ccs=UNICODE (else decided by the file's byte-order mark)
};

struct Streams {
  std::mutex lock;
  std::unordered_map<FILE*, StreamMode> modes;
};

Streams& streams() {
  static auto* state = new Streams;
  return *state;
}

StreamMode mode_of(FILE* stream) {
  std::lock_guard guard(streams().lock);
  auto found = streams().modes.find(stream);
  return found == streams().modes.end() ? StreamMode{} : found->second;
}

void set_mode(FILE* stream, std::optional<StreamMode> mode) {
  std::lock_guard guard(streams().lock);
  if (mode) {
    streams().modes[stream] = *mode;
  } else {
    streams().modes.erase(stream);
  }
}

int errno_from_error(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_INVALID_NAME: case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EIO;
  }
}

// The failure of a C runtime call: errno from the platform error, which stays set too.
template <class T>
T fail_crt(DWORD error, T result) {
  SetLastError(error);
  errno = errno_from_error(error);
  return result;
}

template <class T>
T fail_crt_with_last_error(T result) {
  errno = errno_from_error(GetLastError());
  return result;
}

struct ParsedMode {
  char access = 0;      // 'r', 'w' or 'a'
  bool update = false;  // '+'
  bool binary = false;
  bool unicode = false;  // ccs=UNICODE or ccs=UTF-16LE
  bool valid = false;
};

ParsedMode parse_mode(std::u16string_view mode) {
  ParsedMode parsed;
  size_t comma = mode.find(u',');
  std::u16string_view flags = mode.substr(0, comma);
  if (flags.empty() || (flags[0] != u'r' && flags[0] != u'w' && flags[0] != u'a')) return parsed;
  parsed.access = static_cast<char>(flags[0]);
  for (char16_t c : flags.substr(1)) {
    if (c == u'+') parsed.update = true;
    else if (c == u'b') parsed.binary = true;
    else if (c != u't' && c != u' ') return parsed;
  }
  if (comma != std::u16string_view::npos) {
    std::u16string option;
    for (char16_t c : mode.substr(comma + 1)) {
      if (c != u' ') option += fold_case(c);
    }
    if (option != u"CCS=UNICODE" && option != u"CCS=UTF-16LE") return parsed;
    parsed.unicode = true;
  }
  parsed.valid = true;
  return parsed;
}

// Opens the resolved file as the C library's stream. Lock held.
FILE* open_stream(const ResolvedPath& path, const ParsedMode& mode) {
  bool writes = mode.access != 'r' || mode.update;
  if (path.exists) {
    struct stat64 info;
    if (stat64(path.linux_path.c_str(), &info) != 0) return fail_crt(ERROR_FILE_NOT_FOUND, nullptr);
    if (S_ISDIR(info.st_mode)) return fail_crt(ERROR_ACCESS_DENIED, nullptr);
    if (writes && (attributes_of(info) & FILE_ATTRIBUTE_READONLY))
      return fail_crt(ERROR_ACCESS_DENIED, nullptr);
    bool reads = mode.access == 'r' || mode.update;
    if (reads && !readable(info)) return fail_crt(ERROR_ACCESS_DENIED, nullptr);
    if (writes && is_mapped_module(key_of(info))) return fail_crt(ERROR_SHARING_VIOLATION, nullptr);
  } else if (mode.access == 'r') {
    return fail_crt(ERROR_FILE_NOT_FOUND, nullptr);
  }
  std::string linux_mode(1, mode.access);
  if (mode.update) linux_mode += '+';
  linux_mode += "be";
  FILE* stream = fopen(path.linux_path.c_str(), linux_mode.c_str());
  if (!stream) return fail_crt(error_from_errno(errno), nullptr);
  if (!path.exists) {
    struct stat64 info;
    if (fstat64(fileno(stream), &info) == 0) forget_file(key_of(info));
  }
  return stream;
}

bool starts_with_byte_order_mark(FILE* stream) {
  unsigned char mark[2];
  return pread(fileno(stream), mark, 2, 0) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

// One character of 8-bit text in the ANSI code page (two bytes for a double-byte one).
bool read_ansi_char(FILE* stream, char16_t& out) {
  int lead = getc(stream);
  if (lead == EOF) return false;
  char bytes[2] = {static_cast<char>(lead), 0};
  int length = 1;
  if (IsDBCSLeadByte(static_cast<BYTE>(lead))) {
    int trail = getc(stream);
    if (trail != EOF) bytes[length++] = static_cast<char>(trail);
  }
  char16_t wide[2];
  int converted = MultiByteToWideChar(CP_ACP, 0, bytes, length, wide, 2);
  out = converted > 0 ? wide[0] : u'?';
  return true;
}

// The same through the ANSI code page's table, looked up once for a whole line: the character
// that MultiByteToWideChar gives for the byte or the byte pair.
bool read_ansi_char(FILE* stream, const host::nls::CodePage& table, char16_t& out) {
  int lead = getc(stream);
  if (lead == EOF) return false;
  uint16_t code = static_cast<uint16_t>(lead);
  if (table.is_lead_byte(static_cast<uint8_t>(lead))) {
    int trail = getc(stream);
    // A zero trail byte is read but not joined: the lead byte stands alone.
    if (trail != EOF && trail != 0) code = static_cast<uint16_t>((lead << 8) | trail);
  }
  char16_t wide = table.to_wide(code);
  out = wide == host::nls::CodePage::no_char ? table.unicode_default : wide;
  return true;
}

bool read_utf16_char(FILE* stream, char16_t& out) {
  int low = getc(stream);
  if (low == EOF) return false;
  int high = getc(stream);
  if (high == EOF) return false;
  out = static_cast<char16_t>(low | (high << 8));
  return true;
}

std::string encode_text(std::u16string_view text, bool utf16) {
  std::string bytes;
  if (utf16) {
    for (char16_t c : text) {
      bytes += static_cast<char>(c & 0xFF);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  }
  if (text.empty()) return bytes;
  int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                 0, nullptr, nullptr);
  bytes.resize(size);
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

}  // namespace

extern "C" FILE* _wfopen(const char16_t* path, const char16_t* mode) {
  trace_call("_wfopen", [&] { return trace_text(path); });
  if (!path || !mode) return fail_crt(ERROR_INVALID_PARAMETER, nullptr);
  if (take_injected_failure()) return fail_crt_with_last_error(nullptr);
  ParsedMode parsed = parse_mode(mode);
  if (!parsed.valid) return fail_crt(ERROR_INVALID_PARAMETER, nullptr);
  FILE* stream;
  {
    std::lock_guard guard(file_system_lock());
    ResolvedPath resolved;
    if (!resolve(path, resolved)) return fail_crt_with_last_error(nullptr);
    if (resolved.is_root) return fail_crt(ERROR_ACCESS_DENIED, nullptr);
    stream = open_stream(resolved, parsed);
  }
  if (stream) set_mode(stream, StreamMode{parsed.binary || parsed.unicode, parsed.unicode});
  return stream;
}

extern "C" FILE* host_fopen(const char* path, const char* mode) {
  if (path && mode && path[0] == '\\') {
    // A device path, in the ANSI code page.
    std::u16string wide_path(MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0), u'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide_path.data(), static_cast<int>(wide_path.size()));
    std::u16string wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(wide_path.c_str(), wide_mode.c_str());
  }
  FILE* stream = fopen(path, mode);
  if (stream) set_mode(stream, std::nullopt);
  return stream;
}

extern "C" int host_fclose(FILE* stream) {
  if (!stream) {
    errno = EINVAL;
    return EOF;
  }
  set_mode(stream, std::nullopt);
  return fclose(stream);
}

extern "C" int _wremove(const char16_t* path) {
  return DeleteFileW(path) ? 0 : fail_crt_with_last_error(-1);
}

extern "C" int _wrename(const char16_t* old_path, const char16_t* new_path) {
  return MoveFileW(old_path, new_path) ? 0 : fail_crt_with_last_error(-1);
}

char16_t* fgetws(char16_t* buffer, int count, FILE* stream) {
  if (!buffer || count <= 0 || !stream) return fail_crt(ERROR_INVALID_PARAMETER, nullptr);
  if (take_injected_failure()) return fail_crt_with_last_error(nullptr);
  bool marked = starts_with_byte_order_mark(stream);
  bool utf16 = marked || mode_of(stream).reads_utf16;
  if (marked && ftell(stream) == 0) fseek(stream, 2, SEEK_SET);  // the mark is not text
  // 8-bit text goes through the ANSI code page's table when the host has one (not UTF-8).
  const host::nls::CodePage* table = utf16 ? nullptr : host::nls::code_page_table(GetACP());
  int length = 0;
  while (length < count - 1) {
    char16_t c;
    bool read = utf16 ? read_utf16_char(stream, c)
                : table != nullptr ? read_ansi_char(stream, *table, c)
                                   : read_ansi_char(stream, c);
    if (!read) break;
    buffer[length++] = c;
    if (c == u'\n') break;
  }
  if (length == 0) return nullptr;
  buffer[length] = u'\0';
  return buffer;
}

int fputws(const char16_t* text, FILE* stream) {
  if (!text || !stream) return fail_crt(ERROR_INVALID_PARAMETER, EOF);
  if (take_injected_failure()) return fail_crt_with_last_error(EOF);
  std::string bytes = encode_text(text, mode_of(stream).writes_utf16);
  size_t wanted = bytes.size();
  if (std::optional<DWORD> cut = take_short_write()) wanted = std::min<size_t>(wanted, *cut);
  size_t written = fwrite(bytes.data(), 1, wanted, stream);
  if (written != bytes.size()) return fail_crt(ERROR_WRITE_FAULT, EOF);
  return 0;
}
