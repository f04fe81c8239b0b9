// Characters of the model: every drawn character at its place on a text row of its container,
// with a shared text style. A container's CharacterList keeps one chain per row (the baseline
// y), sorted by anchor x; the situation library walks them row by row to read text.
#pragma once

#include <windows.h>

#include <stddef.h>

class Base_text;
class CharacterList;
class Container;

class Character {
 public:
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block, size_t size) noexcept;

  // The character's box: left .. left + advance, from row - ascent + 1, height high.
  void Get(RECT* box) const;
  // The first character of the next row below this one that holds characters; null at the
  // bottom. GetNextLine is the same.
  Character* GetNextChar() const;
  Character* GetNextLine() const;
  // No phrase links are formed: null.
  Character* GetNextPhraseArea() const;

  Character* next;  // row neighbours
  Character* prev;
  CharacterList* list;
  int anchor_x;     // where the character counts as lying
  int row;          // baseline y
  int advance;
  int left;
  DWORD code;       // a 16-bit code
  DWORD drawn_code; // the code as the record gave it
  Base_text* style;
  Character* phrase_link;
};

constexpr DWORD CHARACTER_LIST_CHANGED = 7;

class CharacterList {
 public:
  CharacterList(Container* container, int width, int height);
  ~CharacterList();
  CharacterList(const CharacterList&) = delete;
  CharacterList& operator=(const CharacterList&) = delete;

  // The first character of the topmost row that holds characters, or null.
  Character* GetFirstChar() const;

  // The first character of the rows at or below `row`; null when none.
  Character* first_from_row(int row) const;
  bool has_rows() const { return rows != nullptr; }

  Character** rows;  // height + 1 chain heads, indexed by row
  int width;
  int height;
  DWORD change_bits;
  Container* container;
};

// The character just made by the current text record for a code whose advance was 0; the
// record pump sets it, the row insertion reads it.
extern Character* zero_advance_character;

// What a new character is made of.
struct NEW_CHARACTER {
  int anchor_x;
  int row;
  int left;
  int advance;
  DWORD code;
  DWORD drawn_code;
  Base_text* style;
};

// Makes a character in `list` and inserts it into its row (replacing what it redraws). Null
// when memory is out or the row lies outside the list (nothing is made then).
Character* add_character(CharacterList* list, const NEW_CHARACTER& wanted);
// Unlinks and frees a character, releasing its style; null is ignored.
void delete_Character(Character* character);
// Moves a character by (dx, dy) within its list; one that leaves the list's rows is deleted.
void move_character(Character* character, int dx, int dy);
// A copy of `character` in `list` anchored at (anchor_x, row): same left-to-anchor distance,
// style, codes and advance.
Character* copy_character(const Character* character, CharacterList* list, int anchor_x,
                          int row);
// Deletes every character of the list.
void clear_characters(CharacterList* list);

// The anchor lies in the rectangle (row top .. bottom - 1, anchor x left .. right - 1).
bool anchor_in_rect(const Character* character, const RECT* rect);
// The point lies in the character's box.
bool point_in_character(const Character* character, POINT point);
