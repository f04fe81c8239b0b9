// The tagged settings file format: after a 4-byte magic, a tree of numbered sections holding
// numbered, self-typed fields, so that a reader skips what it does not know and takes old
// files whose fields have grown. A record in memory is described by a table of ATLAS_LINE
// rows; one call writes or reads a whole record through its table. The writer replaces a
// file only when the new one is complete; the reader works on the file mapped read-only and
// can write a text dump of what it reads.
#pragma once

#include <stddef.h>
#include <windows.h>

// Item ids: 0 closes a section, 1..1099 open one, 1100 and above are fields.
constexpr WORD first_field_id = 1100;

// Type bytes of stored values; 0..191 are raw values of that many bytes.
enum StoredType : BYTE {
  stored_raw_limit = 192,
  stored_wide_string = 192,
  stored_narrow_string = 193,
  stored_null_wide_string = 194,
  stored_null_narrow_string = 195,
  stored_data_block = 196,
  stored_string32 = 197,
  stored_null_string32 = 198,
};

// Field types of a table row besides the raw sizes 1..191: pointers to heap strings.
constexpr int field_wide_string = -1;
constexpr int field_narrow_string = -2;
constexpr int field_string32 = -3;

// Flags of a table row.
constexpr DWORD accept_shorter_value = 1;
constexpr DWORD accept_four_byte_value = 2;

// One field of a record. An id of 0 is padding: it takes room but is never written or read.
struct ATLAS_LINE {
  WORD id;
  WORD reserved1;
  int type;
  WORD offset;  // set by SetupStructure
  WORD reserved2;
  int limit1;   // value limits, carried for the users of the tables
  int limit2;
  DWORD flags;
  const char* key;  // the field's name in dumps; may be null
};
static_assert(sizeof(ATLAS_LINE) == 28, "layout of the field table rows");
static_assert(offsetof(ATLAS_LINE, type) == 4 && offsetof(ATLAS_LINE, offset) == 8);
static_assert(offsetof(ATLAS_LINE, flags) == 20 && offsetof(ATLAS_LINE, key) == 24);

// The object behind a file handle of the functions below.
struct FAST_FILE {
  HANDLE file;
  HANDLE mapping;        // reading
  BYTE* data;            // the mapped view (reading) or the write buffer (writing)
  DWORD position;        // read position, or bytes buffered
  DWORD size;            // file size, or the buffer's capacity
  int error;
  WCHAR* temporary_name; // writing through a temporary; null otherwise
};
static_assert(sizeof(FAST_FILE) == 28, "layout of the file object");

// Handles that could not be opened: all bits set.
#define FAST_FILE_INVALID (reinterpret_cast<void*>(-1))

// The dump: a handle from FastOpenFileWrite while a text dump is written, else null;
// tabs before each line (at most 14 are written); when set, the next field's line ends with
// a space instead of a line break.
extern void* dump;
extern int dumpindent;
extern int dumpfollow;
// The byte length of the string, block or 32-bit string read by the last ReadData; 0 for a
// null one.
extern int DataBlock_len;

// Section names by section id; empty where no section has that id.
extern const WCHAR* section_names[];
extern int section_names_len;

// Opening and closing.
void* FastOpenFileRead(const WCHAR* path);
void FastCloseFile(void* handle);
// With direct 0 the file is written under path + ".tmp" and replaces path on closing.
void* FastOpenFileWrite(const WCHAR* path, int direct);
// 1 when the new content is in place under the final name.
int FastCloseFileWrite(void* handle);
int fileerror(void* handle);

// Writing; a failure sets the error flag and later writes do nothing.
int WriteToFile(void* handle, const void* data, DWORD count);
void WriteSection(void* handle, WORD id);
void WriteSectionEnd(void* handle);
void WriteString(void* handle, WORD id, const WCHAR* text);
void WriteString(void* handle, WORD id, const char* text);
void WriteString32(void* handle, WORD id, const DWORD* text);
void WriteDataBlock(void* handle, WORD id, int length, const void* data);
void WriteData(void* handle, WORD id, int type, const void* data);
void WriteSetData(void* handle, const ATLAS_LINE* table, int rows, const void* record);

// Reading; a read past the end sets the error flag and every later read gives 0.
int ReadFromFile(void* handle, void* data, DWORD count);
WORD ReadSection(void* handle);
void ReadSkipData(void* handle);
void ReadSkipSection(void* handle);
// Decodes the value of the field whose id was just read, when its stored type fits
// `expected`; a value that does not fit is skipped and the destination keeps its value.
// Returns 1 when the value was taken.
int ReadData(void* handle, void* destination, int expected, DWORD flags);
int ReadSectionData(void* handle, void* destination, int expected, DWORD flags, WORD id,
                    const char* key);
// 0 when the table has no row with that id (the caller skips the value), else 1.
int ReadSetData(void* handle, WORD id, const ATLAS_LINE* table, int rows, void* record);

// Sets each row's offset; returns the record size.
int SetupStructure(ATLAS_LINE* table, int rows);
