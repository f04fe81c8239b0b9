// An operation: one typed step of an action. Its kind (`id`) says which of its seven records
// are meaningful and stored; a reader accepts every field of every record. The field tables
// are shared with the map reader and the reader's settings files.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "class_pools.h"
#include "list2.h"
#include "tagged_files.h"

class Detect_Atlas;

struct OPERATION_BASE {
  DWORD id;  // the kind
  DWORD param;
  DWORD value;
  WCHAR* text;
  DWORD flags;
  DWORD max;
};

struct OPERATION_MULTIPLE {
  DWORD multcount;  // at most 8, the ids that multops holds
  DWORD multops[8];
};
constexpr DWORD MULTIPLE_OPERATIONS = 8;

struct OPERATION_ATTRIBUTES {
  DWORD flags;
  DWORD colour;
  DWORD bcolour;
  BYTE highlighted, underline, weight, italics, strikethrough, spell, grammar, script, heading,
      effect, animation, meaning, written, non_normal_colour;
  BYTE padding[2];
};

struct OPERATION_MARKER {
  WCHAR* marker_tag;
  WCHAR* name;
  DWORD area_type;  // the older coding of an area type
  DWORD state;
  DWORD value;
  DWORD scope;
  DWORD direction;
  DWORD type;  // the area type
};

struct OPERATION_AREA {
  DWORD direction;
  DWORD scope;
  DWORD create_new_vf;
  DWORD bitfield[2];  // one bit per stored area-type index
  DWORD size_type;
  DWORD size;
  DWORD line_chars;
  BYTE area_types[60];  // one byte per area type; not stored in files
};

struct OPERATION_KEYTEST {
  DWORD test;
  DWORD id;
  DWORD condition;
  DWORD value;
  WCHAR* text;
};

struct OPERATION_WAIT {
  DWORD min_wait;
  DWORD max_wait;
  BYTE wait_for_object;
  BYTE padding[3];
};

static_assert(sizeof(OPERATION_BASE) == 24 && sizeof(OPERATION_MULTIPLE) == 36);
static_assert(sizeof(OPERATION_ATTRIBUTES) == 28 && sizeof(OPERATION_MARKER) == 32);
static_assert(sizeof(OPERATION_AREA) == 92 && sizeof(OPERATION_KEYTEST) == 20);
static_assert(sizeof(OPERATION_WAIT) == 12);

// The field tables, in the order the library prepares them: base (6 rows), attributes (18),
// multiple (2), marker (8), area (9), key test (5), wait (4).
extern ATLAS_LINE operation_lines[6];
extern ATLAS_LINE operation_attribute_lines[18];
extern ATLAS_LINE operation_multiple_lines[2];
extern ATLAS_LINE operation_marker_lines[8];
extern ATLAS_LINE operation_area_lines[9];
extern ATLAS_LINE operation_keytest_lines[5];
extern ATLAS_LINE operation_wait_lines[4];

// Kinds whose records are stored, and the values the writer codes.
enum OPERATION_KIND : DWORD {
  OPERATION_CODED_VALUE = 8,
  OPERATION_MULTIPLE_KIND = 13,
  OPERATION_ATTRIBUTES_KIND = 15,
  OPERATION_OLD_PARAMETERS = 19,
  OPERATION_MARKER_BY_INDEX = 25,
  OPERATION_AREA_KIND = 27,
  OPERATION_KEYTEST_KIND = 30,
  OPERATION_WAIT_KIND = 34,
  OPERATION_MARKER_KIND = 43,
  OPERATION_ATTRIBUTES_KIND2 = 47,
  OPERATION_OLD_MOVE = 50,
};
constexpr DWORD TYPE_NOT_READ = 0xEEEEEEEE;
constexpr DWORD TYPE_ANY = 0xFFFFFFFF;

class Operation : public List2, public ClassPooled<Operation, POOL_OPERATION> {
 public:
  // Defaults, appended to the list (null addresses: in no list).
  Operation(List2** head, List2** tail);
  // A copy of `source`, appended.
  Operation(const Operation* source, List2** head, List2** tail);
  ~Operation() override;
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // A copy of this operation appended to the list; null when memory is out.
  Operation* copy(List2** head, List2** tail) const;
  // Section 25 with the records its kind stores.
  void Save(void* file);
  // 1 when every record is equal (texts by compare_string).
  int compare(const Operation* other) const;

  Operation* next_operation() const { return static_cast<Operation*>(next); }

  OPERATION_BASE op;
  OPERATION_MULTIPLE mult;
  OPERATION_ATTRIBUTES attr;
  OPERATION_MARKER marker;
  OPERATION_AREA area;
  OPERATION_KEYTEST keytest;
  OPERATION_WAIT wait;
  DWORD engine_words[2];  // for the reader's operations engine

 private:
  void set_defaults();
  void copy_records(const Operation* source);
  void free_texts();
};

// The conversions applied when a map file's operation section closes.
void fix_old_operation(Operation* operation, Detect_Atlas* map);
// The area type of the older coding of the marker record's `area_type`.
DWORD area_type_from_old_coding(DWORD old_type);
// The older attribute word (field 1620) and mask (field 1621) turned into attribute bytes.
void convert_old_attribute_word(OPERATION_ATTRIBUTES* attributes, DWORD word);
void convert_old_attribute_mask(OPERATION_ATTRIBUTES* attributes, DWORD mask);
// The kind 8 value as it is written for `param` 1837 or 1841, and as it is read back.
DWORD encode_operation_value(DWORD value);
DWORD decode_operation_value(DWORD stored);
