#include "character_areas.h"

#include "characters.h"

#include <stdlib.h>

#include "model_status.h"
#include "text_styles.h"

namespace {

// The rows of the list that the rectangle covers, as [first, end).
bool rows_of(const CharacterList* list, const RECT* rect, int& first, int& end) {
  if (list == nullptr || list->rows == nullptr || rect == nullptr) return false;
  first = rect->top < 0 ? 0 : rect->top;
  end = rect->bottom > list->height + 1 ? list->height + 1 : rect->bottom;
  return first < end;
}

Character* first_in_row(const CharacterList* list, int row, const RECT* rect) {
  for (Character* c = list->rows[row]; c != nullptr && c->anchor_x < rect->right; c = c->next)
    if (c->anchor_x >= rect->left) return c;
  return nullptr;
}

// Moves the characters of one row that lie in the rectangle, last first or first first.
void move_row(CharacterList* list, int row, const RECT* rect, int dx, int dy, bool forward) {
  Character* c = list->rows[row];
  if (!forward)
    while (c != nullptr && c->next != nullptr) c = c->next;
  while (c != nullptr) {
    Character* following = forward ? c->next : c->prev;
    if (anchor_in_rect(c, rect)) move_character(c, dx, dy);
    c = following;
  }
}

// Within one list the copies could replace characters still to be copied: the copies are
// taken as values first, their styles held meanwhile.
void copy_within_list(CharacterList* list, const RECT* rect, int first, int end, int dx, int dy) {
  int count = 0;
  for (int row = first; row < end; ++row)
    for (Character* c = first_in_row(list, row, rect); c != nullptr && c->anchor_x < rect->right;
         c = c->next)
      ++count;
  if (count == 0) return;
  auto* copies = static_cast<NEW_CHARACTER*>(malloc(count * sizeof(NEW_CHARACTER)));
  if (copies == nullptr) {
    note_model_out_of_memory();
    return;
  }
  int taken = 0;
  for (int row = first; row < end; ++row)
    for (Character* c = first_in_row(list, row, rect); c != nullptr && c->anchor_x < rect->right;
         c = c->next) {
      copies[taken++] = {c->anchor_x + dx, c->row + dy, c->left + dx, c->advance, c->code,
                         c->drawn_code, c->style};
      use_text_style(c->style);
    }
  for (int i = 0; i < taken; ++i) {
    add_character(list, copies[i]);
    release_text_style(copies[i].style);
  }
  free(copies);
}

}  // namespace

void delete_characters_in(CharacterList* list, const RECT* rect) {
  int first, end;
  if (!rows_of(list, rect, first, end)) return;
  for (int row = first; row < end; ++row) {
    Character* c = list->rows[row];
    while (c != nullptr && c->anchor_x < rect->right) {
      Character* following = c->next;
      if (c->anchor_x >= rect->left) delete_Character(c);
      c = following;
    }
  }
}

void copy_characters_in(const CharacterList* source, const RECT* rect, CharacterList* target,
                        int dx, int dy) {
  int first, end;
  if (target == nullptr || !rows_of(source, rect, first, end)) return;
  if (source == target) {
    copy_within_list(target, rect, first, end, dx, dy);
    return;
  }
  for (int row = first; row < end; ++row)
    for (Character* c = first_in_row(source, row, rect); c != nullptr; c = c->next) {
      if (c->anchor_x >= rect->right) break;
      copy_character(c, target, c->anchor_x + dx, c->row + dy);
    }
}

// Rows go from the top when moving up, or left on the same row; otherwise from the bottom,
// each row from its last character, so that no character is met again after its move.
void move_characters_in(CharacterList* list, const RECT* rect, int dx, int dy) {
  int first, end;
  if ((dx == 0 && dy == 0) || !rows_of(list, rect, first, end)) return;
  bool top_down = dy < 0 || (dy == 0 && dx < 0);
  if (top_down)
    for (int row = first; row < end; ++row) move_row(list, row, rect, dx, dy, true);
  else
    for (int row = end - 1; row >= first; --row) move_row(list, row, rect, dx, dy, false);
}

Character* first_character_in(const CharacterList* list, const RECT* rect) {
  int first, end;
  if (!rows_of(list, rect, first, end)) return nullptr;
  for (int row = first; row < end; ++row)
    if (Character* c = first_in_row(list, row, rect)) return c;
  return nullptr;
}

Character* next_character_in(const CharacterList* list, const RECT* rect, const Character* after) {
  if (after == nullptr) return first_character_in(list, rect);
  int first, end;
  if (!rows_of(list, rect, first, end)) return nullptr;
  if (after->next != nullptr && after->next->anchor_x < rect->right) return after->next;
  for (int row = after->row + 1; row < end; ++row)
    if (Character* c = first_in_row(list, row, rect)) return c;
  return nullptr;
}
