// The identity of an application that application rules match: the version resource of its
// program file and the command line it was started with.
#include <new>

#include <stdio.h>
#include <string.h>

#include "applications_internal.h"
#include "heap_strings.h"

namespace {

// One buffer for every read, grown as needed.
struct VersionBuffer {
  BYTE* data = nullptr;
  DWORD size = 0;
};
VersionBuffer version_buffer;

bool grow_buffer(DWORD size) {
  if (size <= version_buffer.size) return true;
  BYTE* grown = new (std::nothrow) BYTE[size];
  if (grown == nullptr) return false;
  delete[] version_buffer.data;
  version_buffer = {grown, size};
  return true;
}

// The three texts and the names that fill them; a later hit of a pair overwrites an earlier.
struct VersionText {
  const char16_t* name;
  int field;  // 0 company, 1 description, 2 product
};
constexpr VersionText version_texts[] = {
    {u"CompanyName", 0}, {u"Company Name", 0},    {u"FileDescription", 1},
    {u"File Description", 1}, {u"ProductName", 2}, {u"Product Name", 2},
};

WCHAR** field_of(Applic* application, int field) {
  WCHAR** fields[] = {&application->company, &application->description, &application->product};
  return fields[field];
}

// Queries the six names for one translation; true when one of them answered.
bool read_texts(Applic* application, DWORD language, DWORD code_page) {
  bool yielded = false;
  for (const VersionText& text : version_texts) {
    WCHAR query[80];
    wsprintfW(query, u"\\StringFileInfo\\%04x%04x\\%s", language, code_page, text.name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(version_buffer.data, query, &value, &length) || value == nullptr) continue;
    SetString(field_of(application, text.field), static_cast<const WCHAR*>(value));
    yielded = true;
  }
  return yielded;
}

void read_translations(Applic* application) {
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValueW(version_buffer.data, u"\\VarFileInfo\\Translation", &value, &length) && value != nullptr) {
    const WORD* pairs = static_cast<const WORD*>(value);
    for (UINT index = 0; index + 1 < length / 2; index += 2)
      if (read_texts(application, pairs[index], pairs[index + 1])) return;
  }
  read_texts(application, 0x0409, 1252);
}

void read_fixed_part(Applic* application) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(version_buffer.data, u"\\", &value, &length) || value == nullptr) return;
  VS_FIXEDFILEINFO fixed{};
  memcpy(&fixed, value, length < sizeof fixed ? length : sizeof fixed);
  application->file_version[0] = fixed.dwFileVersionLS;
  application->file_version[1] = fixed.dwFileVersionMS;
}

bool read_resource(const char* module_path) {
  WCHAR path[MODULE_PATH_LENGTH] = {};
  MultiByteToWideChar(CP_ACP, 0, module_path, -1, path, MODULE_PATH_LENGTH - 1);
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0 || !grow_buffer(size)) return false;
  return GetFileVersionInfoW(path, handle, size, version_buffer.data) != FALSE;
}

void fill_empty(WCHAR** text) {
  if (*text == nullptr) NewString(text, u"");
}

}  // namespace

void free_version_buffer() {
  delete[] version_buffer.data;
  version_buffer = {};
}

void Applic::read_version_info() {
  detect_atlas = nullptr;
  output_atlas = nullptr;
  file_version[0] = file_version[1] = 0;
  DeleteString(&company);
  DeleteString(&description);
  DeleteString(&product);
  if (read_resource(module_path)) {
    read_fixed_part(this);
    read_translations(this);
  }
  fill_empty(&company);
  fill_empty(&description);
  fill_empty(&product);
}

WCHAR* applic_command_line(const char* file_name, const char* command_line) {
  if (command_line == nullptr || command_line[0] == 0 || file_name == nullptr) return nullptr;
  const char* dot = strrchr(file_name, '.');
  if (dot == nullptr) return nullptr;
  char* lowered = nullptr;
  NewString(&lowered, command_line);
  if (lowered == nullptr) return nullptr;
  for (char* c = lowered; *c != 0; ++c) *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
  char base[MODULE_PATH_LENGTH] = {};
  size_t base_length = static_cast<size_t>(dot - file_name);
  if (base_length >= sizeof base) base_length = sizeof base - 1;
  memcpy(base, file_name, base_length);
  const char* start = base_length != 0 ? strstr(lowered, base) : nullptr;
  WCHAR* kept = nullptr;
  NewString(&kept, start != nullptr ? start : lowered);
  DeleteString(&lowered);
  return kept;
}
