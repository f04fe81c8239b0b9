// MSTRING: a text of attributed characters, built from the off-screen model's characters or
// from plain text. Texts of fewer than 20 characters live inside the object; longer ones move
// to a heap array that grows in steps of 16. Right-to-left texts are read from the last stored
// character.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "location.h"
#include "mchar.h"

class Character;
struct COLOUR_RULE;

// What a text needs of one character of the off-screen model and its text style.
struct MODEL_CHARACTER {
  POINT position;  // anchor x and baseline row
  DWORD code;
  DWORD drawn_code;
  RECT box;        // the character's box
  BOOL has_style;
  Base_font* font;
  int points;
  int style_bits;
  DWORD colour;
  DWORD background;
};

// The off-screen model reads its characters for this library, which does not link it. Without
// a reader, model characters are refused.
using ReadModelCharacter = BOOL (*)(const Character* character, MODEL_CHARACTER* out);
void set_model_character_reader(ReadModelCharacter reader);

// The test of a normal-colour rule (whether the rule holds a colour) comes from the detection
// filters. Without it no character is marked.
using InColourRule = bool (*)(const COLOUR_RULE* rule, unsigned long colour);
void set_in_colourrule(InColourRule test);

// A colour list of a detection filter: count and colours, stored unaligned.
#pragma pack(push, 1)
struct COLOUR_RULE {
  DWORD count;
  DWORD* colours;
};
#pragma pack(pop)

constexpr int MSTRING_INLINE_CHARACTERS = 20;
constexpr int MSTRING_RIGHT_TO_LEFT = 1;

// Objects come from the library's MSTRING pool, also when other modules create them.
class MSTRING {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  explicit MSTRING(int direction);
  // A copy with its own array and its own copy of the location's region; empty when the
  // array cannot be had (use copy_of to be told).
  MSTRING(const MSTRING& other);
  // A new copy of `other`; null when the object or its array cannot be had.
  static MSTRING* copy_of(const MSTRING& other);
  MSTRING& operator=(const MSTRING&) = delete;
  ~MSTRING();

  // Makes room for n characters (new heap slots cleared); 0 when memory runs out.
  int set_length(int n);
  // Becomes a copy of n characters in stored order (the slots after them cleared); 0 when
  // memory runs out, the text unchanged.
  int set_characters(const MCHAR* characters, int n);
  void set_direction(int d) { direction = d; }

  // The character at reading index i, or at stored index i; null outside.
  MCHAR* Get(int i) const;
  MCHAR* GetPhysChar(int i) const;
  // The character at a reading index known to lie inside the text (0 <= i < length): Get
  // without its checks, for walks along a text.
  MCHAR* inside(int i) const { return &text[direction == MSTRING_RIGHT_TO_LEFT ? length - 1 - i : i]; }
  // The code at reading index i, 0 outside.
  DWORD code_at(int i) const;
  // Replace *target by the plain text in reading order / stored order (codes above the
  // plane as "?"), or in reading order through display_char.
  void Get(WCHAR** target) const;
  void GetPhys(WCHAR** target) const;
  void GetString(WCHAR** target) const;

  // Plain-text characters with default attributes; refused (0) when the text is not empty and
  // has a font or a point size.
  int Append(WCHAR c);
  int Append(const WCHAR* text);
  // A copy of the character; the first one gives the text its font and size.
  int Append(const MCHAR* c);
  // A character of the model; refused (0) when its font or size differ from the text's.
  int append_character(const Character* character, int adjust);
  // Fills the character at a stored index from a model character.
  int set_char(int index, const Character* character, int adjust);
  // Appends count characters of other from stored index first; refused (0) when font, size
  // or direction differ, or the part lies outside other.
  int append_part(const MSTRING* other, int first, int count);
  int append_mstring(const MSTRING* other);

  // Reference y = rectangle top - 10000 for stored indexes first..end - 1.
  void displace_range(int first, int end);
  void set_link(int n);
  // Each returns 1 when any character was marked.
  int make_verbose(const WCHAR* class_list);
  int mark_colour_mismatch(const COLOUR_RULE* rule);
  int mark_in_loc(const location* loc);
  void mark_all();
  // 1 when empty or every character is a space or no-break space without the content mark.
  int is_blank() const;
  // Attributes present in the text, as the test-flag bits of a pattern.
  DWORD T_MSTRING_flags() const;
  // Appends the text in double quotes to *target (when not empty); string_gap becomes 1.
  void add_text(WCHAR** target) const;

  int compare(const MSTRING* other) const;
  int equal(const MSTRING* other) const;
  // The width of other's characters in front of the first place where this text occurs in
  // other; 0 when it does not, or occurs at the start.
  int find_run(const MSTRING* other) const;

  MCHAR* text;  // inline_text, a heap array, or null before the first character
  MCHAR inline_text[MSTRING_INLINE_CHARACTERS];
  int length;
  int capacity;
  int direction;  // MSTRING_RIGHT_TO_LEFT, else left to right
  location loc;
  Base_font* font;
  int pointsize;
  DWORD tag;
  DWORD language;  // reserved for the readers: the text's language number
  BYTE origin;
  BYTE text_attribute;

 private:
  int stored_index(int i) const { return direction == MSTRING_RIGHT_TO_LEFT ? length - 1 - i : i; }
  MCHAR* append_slot();
  // Room for n characters, the slots beyond the old room left as they are; 0 when memory runs out.
  int make_room(int n);
  // Fills c from a model character already read, and grows the text's place over it.
  void fill_char(MCHAR& c, const MODEL_CHARACTER& model, int adjust);
  void plain_text(WCHAR** target, bool reading_order, bool display) const;
};

static_assert(sizeof(MSTRING) <= class_pool_table[POOL_MSTRING].block_size);
static_assert(offsetof(MSTRING, inline_text) == 4 && offsetof(MSTRING, length) == 1764);
static_assert(offsetof(MSTRING, loc) == 1776 && offsetof(MSTRING, origin) == 1812);

// Deletes the text *holder holds (null afterwards) and stores a copy of other when not null.
void set_mstring(MSTRING** holder, const MSTRING* other);
// Deletes the text *holder holds; for a non-empty text makes a new left-to-right text of it
// with the location (when given), origin, tag and text attribute.
void create_mstring(MSTRING** holder, const WCHAR* text, const location* loc, int origin,
                    DWORD tag, int text_attribute);
