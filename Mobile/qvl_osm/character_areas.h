// The characters of a rectangle of a CharacterList: deleting, copying and moving those whose
// anchor lies in it, and walking them.
#pragma once

#include <windows.h>

class Character;
class CharacterList;

// Deletes the characters whose anchor lies in the rectangle.
void delete_characters_in(CharacterList* list, const RECT* rect);
// Copies the characters whose anchor lies in `rect` to `target`, displaced by (dx, dy).
void copy_characters_in(const CharacterList* source, const RECT* rect, CharacterList* target,
                        int dx, int dy);
// Moves the characters whose anchor lies in the rectangle by (dx, dy), each once.
void move_characters_in(CharacterList* list, const RECT* rect, int dx, int dy);

// The first character (top row first, then by anchor) whose anchor lies in the rectangle.
Character* first_character_in(const CharacterList* list, const RECT* rect);
// The next such character after `after`.
Character* next_character_in(const CharacterList* list, const RECT* rect, const Character* after);
