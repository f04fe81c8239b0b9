// The buffered writer of tagged files. Writing goes to a temporary beside the final file
// (unless asked to write directly); closing replaces the final file in one step, and only
// when every write succeeded.
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <new>

#include "heap_strings.h"
#include "string32.h"
#include "tagged_file_internal.h"

namespace {

constexpr DWORD initial_buffer_size = 1024;
constexpr DWORD largest_length = 0xFFFF;
constexpr WCHAR temporary_suffix[] = u".tmp";
constexpr int temporary_suffix_length = 4;

// Writes the buffered bytes and empties the buffer; a failed or short write sets the error.
bool write_buffer(FAST_FILE* file) {
  DWORD written = 0;
  bool complete = WriteFile(file->file, file->data, file->position, &written, nullptr) &&
                  written == file->position;
  file->position = 0;
  if (!complete) file->error = 1;
  return complete;
}

void write_word(void* handle, WORD value) { WriteToFile(handle, &value, sizeof value); }
void write_byte(void* handle, BYTE value) { WriteToFile(handle, &value, sizeof value); }

// Id, type byte, 16-bit length and the bytes; a length that does not fit its 16 bits is
// refused and marks the file as failed, so that the old file is kept.
void write_counted(void* handle, WORD id, BYTE type, const void* bytes, DWORD length) {
  FAST_FILE* file = fast_file_of(handle);
  if (file == nullptr) return;
  if (length > largest_length) {
    file->error = 1;
    return;
  }
  write_word(handle, id);
  write_byte(handle, type);
  write_word(handle, static_cast<WORD>(length));
  WriteToFile(handle, bytes, length);
}

void write_null(void* handle, WORD id, BYTE type) {
  write_word(handle, id);
  write_byte(handle, type);
}

WCHAR* temporary_name_of(const WCHAR* path) {
  size_t length = wcslen(path);
  WCHAR* name = new (std::nothrow) WCHAR[length + temporary_suffix_length + 1];
  if (name == nullptr) return nullptr;
  wcscpy(name, path);
  wcscpy(name + length, temporary_suffix);
  return name;
}

// Puts the complete temporary in place of the final file; on failure the final file is
// left as it was and the temporary removed.
bool replace_final_file(const WCHAR* temporary) {
  WCHAR* final_name = nullptr;
  NewString(&final_name, temporary);
  if (final_name == nullptr) {
    DeleteFileW(temporary);
    return false;
  }
  final_name[wcslen(final_name) - temporary_suffix_length] = 0;
  DWORD attributes = GetFileAttributesW(final_name);
  bool replaced;
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    replaced = MoveFileW(temporary, final_name);
  } else {
    if (attributes & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(final_name, attributes & ~FILE_ATTRIBUTE_READONLY);
    replaced = DeleteAndRenameFile(final_name, temporary);
    if (!replaced && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesW(final_name, attributes);
  }
  if (!replaced) DeleteFileW(temporary);
  DeleteString(&final_name);
  return replaced;
}

}  // namespace

void* FastOpenFileWrite(const WCHAR* path, int direct) {
  if (path == nullptr) return FAST_FILE_INVALID;
  FAST_FILE* file = new (std::nothrow) FAST_FILE{};
  if (file == nullptr) return FAST_FILE_INVALID;
  file->temporary_name = direct ? nullptr : temporary_name_of(path);
  file->data = static_cast<BYTE*>(malloc(initial_buffer_size));
  file->size = initial_buffer_size;
  file->file = INVALID_HANDLE_VALUE;
  if (file->data != nullptr && (direct || file->temporary_name != nullptr)) {
    file->file = CreateFileW(direct ? path : file->temporary_name, GENERIC_WRITE, 0, nullptr,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (file->file == INVALID_HANDLE_VALUE) {
    free(file->data);
    delete[] file->temporary_name;
    delete file;
    return FAST_FILE_INVALID;
  }
  return file;
}

int FastCloseFileWrite(void* handle) {
  FAST_FILE* file = fast_file_of(handle);
  if (file == nullptr) return 0;
  if (!file->error && file->position != 0) write_buffer(file);
  free(file->data);
  CloseHandle(file->file);
  bool in_place = !file->error;
  if (file->temporary_name != nullptr) {
    if (in_place)
      in_place = replace_final_file(file->temporary_name);
    else
      DeleteFileW(file->temporary_name);
  }
  delete[] file->temporary_name;
  delete file;
  return in_place ? 1 : 0;
}

int WriteToFile(void* handle, const void* data, DWORD count) {
  FAST_FILE* file = fast_file_of(handle);
  if (file == nullptr || file->error) return 0;
  if (count == 0) return 1;
  if (count <= file->size - file->position) {
    memcpy(file->data + file->position, data, count);
    file->position += count;
    return 1;
  }
  // The buffer grows to hold this write, then everything goes to the file at once.
  DWORD needed = file->position + count;
  BYTE* grown = needed < count ? nullptr : static_cast<BYTE*>(realloc(file->data, needed));
  if (grown == nullptr) {
    file->error = 1;
    return 0;
  }
  file->data = grown;
  file->size = needed;
  memcpy(file->data + file->position, data, count);
  file->position = needed;
  return write_buffer(file) ? 1 : 0;
}

void WriteSection(void* handle, WORD id) { write_word(handle, id); }

void WriteSectionEnd(void* handle) { write_word(handle, 0); }

void WriteString(void* handle, WORD id, const WCHAR* text) {
  if (text == nullptr)
    write_null(handle, id, stored_null_wide_string);
  else
    write_counted(handle, id, stored_wide_string, text, wcslen(text) * sizeof(WCHAR));
}

void WriteString(void* handle, WORD id, const char* text) {
  if (text == nullptr)
    write_null(handle, id, stored_null_narrow_string);
  else
    write_counted(handle, id, stored_narrow_string, text, strlen(text));
}

void WriteString32(void* handle, WORD id, const DWORD* text) {
  if (text == nullptr)
    write_null(handle, id, stored_null_string32);
  else
    write_counted(handle, id, stored_string32, text, strlen32(text) * sizeof(DWORD));
}

void WriteDataBlock(void* handle, WORD id, int length, const void* data) {
  FAST_FILE* file = fast_file_of(handle);
  if (file != nullptr && length < 0) {
    file->error = 1;
    return;
  }
  write_counted(handle, id, stored_data_block, data, static_cast<DWORD>(length));
}

void WriteData(void* handle, WORD id, int type, const void* data) {
  if (type >= 0 && type < stored_raw_limit) {
    write_word(handle, id);
    write_byte(handle, static_cast<BYTE>(type));
    WriteToFile(handle, data, static_cast<DWORD>(type));
  } else if (type == field_wide_string) {
    WriteString(handle, id, pointer_at<const WCHAR*>(data));
  } else if (type == field_narrow_string) {
    WriteString(handle, id, pointer_at<const char*>(data));
  } else if (type == field_string32) {
    WriteString32(handle, id, pointer_at<const DWORD*>(data));
  }
}

void WriteSetData(void* handle, const ATLAS_LINE* table, int rows, const void* record) {
  const BYTE* base = static_cast<const BYTE*>(record);
  for (int row = 0; row < rows; ++row) {
    const ATLAS_LINE& line = table[row];
    if (line.id != 0) WriteData(handle, line.id, line.type, base + line.offset);
  }
}
