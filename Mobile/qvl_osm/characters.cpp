#include "characters.h"

#include <stdlib.h>

#include "fonts.h"
#include "model_pools.h"
#include "model_status.h"
#include "text_styles.h"

Character* zero_advance_character = nullptr;

namespace {

constexpr DWORD SYMBOL_CHECKED = 0xF067;
constexpr DWORD SYMBOL_CHECK_BOX_A = 0xF061;
constexpr DWORD SYMBOL_CHECK_BOX_B = 0xF062;
constexpr DWORD SYMBOL_DOT = 0xF06E;
constexpr DWORD SYMBOL_RADIO_A = 0xF068;
constexpr DWORD SYMBOL_RADIO_B = 0xF069;
constexpr DWORD BACKGROUND_OF_GLYPH_PART = 0xFB000000;

bool same_style_shape(const Base_text* a, const Base_text* b) {
  return a->height == b->height && a->weight == b->weight && a->ascent == b->ascent;
}

// Whether P, drawn over Q at the same anchor of a symbol font, replaces it; -1 when the
// style rule decides.
int symbol_replaces(const Character* p, const Character* q) {
  if (p->code == SYMBOL_CHECKED &&
      (q->code == SYMBOL_CHECK_BOX_A || q->code == SYMBOL_CHECK_BOX_B) &&
      q->style->background != BACKGROUND_OF_GLYPH_PART)
    return 1;
  if (p->code == SYMBOL_DOT && (q->code == SYMBOL_RADIO_A || q->code == SYMBOL_RADIO_B))
    return 1;
  if (p->code != q->code) return 0;
  return -1;
}

// P follows the zero-advance character Q of its own record: P gives up its first pixel, Q
// keeps that one pixel.
void split_after_zero_advance(Character* p, Character* q) {
  if (p->advance <= 1) return;
  ++p->left;
  if (p->anchor_x < p->left) p->anchor_x = p->left;
  --p->advance;
  q->advance = 1;
  q->anchor_x = p->left;
}

// Whether P replaces Q at the same anchor.
bool replaces(Character* p, Character* q) {
  if (p->style == nullptr || q->style == nullptr || p->style->font != q->style->font) return false;
  const Base_font* font = p->style->font;
  if (font != nullptr && font->is_symbol()) {
    int verdict = symbol_replaces(p, q);
    if (verdict >= 0) return verdict == 1;
  } else if (q == zero_advance_character) {
    split_after_zero_advance(p, q);
    return false;
  }
  return same_style_shape(p->style, q->style);
}

void unlink(Character* c) {
  CharacterList* list = c->list;
  if (c->prev != nullptr)
    c->prev->next = c->next;
  else if (list->rows != nullptr && list->rows[c->row] == c)
    list->rows[c->row] = c->next;
  if (c->next != nullptr) c->next->prev = c->prev;
  c->next = c->prev = nullptr;
}

// The character inserted last and its anchor then: every character before it in its row lay
// at or left of that anchor. A text's characters come left to right, so the next one starts
// its walk there instead of at the row's start; a freed character is forgotten.
struct INSERT_HINT {
  Character* character = nullptr;
  int anchor_x = 0;
};
INSERT_HINT last_inserted;

void free_character(Character* c) {
  if (c == zero_advance_character) zero_advance_character = nullptr;
  if (c == last_inserted.character) last_inserted.character = nullptr;
  release_text_style(c->style);
  delete c;
}

// Whether the walk for C may start behind the hint: the hint and all before it lie left of
// C's anchor, so the walk from the row's start would pass them all and replace none.
bool starts_behind_hint(const Character* c) {
  const Character* hint = last_inserted.character;
  return hint != nullptr && hint->list == c->list && hint->row == c->row &&
         last_inserted.anchor_x < c->anchor_x && hint->anchor_x < c->anchor_x;
}

// Puts C into its row's chain, destroying the characters it replaces.
void insert_in_row(Character* c) {
  CharacterList* list = c->list;
  Character* passed = nullptr;
  Character* q = list->rows[c->row];
  if (starts_behind_hint(c)) {
    passed = last_inserted.character;
    q = passed->next;
  }
  while (q != nullptr && q->anchor_x <= c->anchor_x) {
    Character* following = q->next;
    if (q->anchor_x == c->anchor_x && replaces(c, q)) {
      unlink(q);
      free_character(q);
    } else {
      passed = q;
    }
    q = following;
  }
  c->prev = passed;
  c->next = passed != nullptr ? passed->next : list->rows[c->row];
  if (c->next != nullptr) c->next->prev = c;
  if (passed != nullptr)
    passed->next = c;
  else
    list->rows[c->row] = c;
  last_inserted = INSERT_HINT{c, c->anchor_x};
}

bool row_in_list(const CharacterList* list, int row) {
  return list != nullptr && list->rows != nullptr && row >= 0 && row <= list->height;
}

}  // namespace

void Character::Get(RECT* box) const {
  if (box == nullptr) return;
  int ascent = style != nullptr ? style->ascent : 0;
  int height = style != nullptr ? style->height : 0;
  box->left = left;
  box->right = left + advance;
  box->top = row - ascent + 1;
  box->bottom = box->top + height;
}

Character* Character::GetNextChar() const {
  return list != nullptr ? list->first_from_row(row + 1) : nullptr;
}

Character* Character::GetNextLine() const { return GetNextChar(); }

Character* Character::GetNextPhraseArea() const { return nullptr; }

CharacterList::CharacterList(Container* owner, int list_width, int list_height)
    : rows(nullptr), width(list_width), height(list_height), change_bits(0), container(owner) {
  if (height >= 0) rows = static_cast<Character**>(calloc(height + 1, sizeof(Character*)));
  if (rows == nullptr) note_model_out_of_memory();
}

CharacterList::~CharacterList() {
  clear_characters(this);
  free(rows);
}

Character* CharacterList::first_from_row(int row) const {
  if (rows == nullptr) return nullptr;
  for (int y = row < 0 ? 0 : row; y <= height; ++y)
    if (rows[y] != nullptr) return rows[y];
  return nullptr;
}

Character* CharacterList::GetFirstChar() const { return first_from_row(0); }

Character* add_character(CharacterList* list, const NEW_CHARACTER& wanted) {
  if (!row_in_list(list, wanted.row)) return nullptr;
  auto* c = new Character;
  if (c == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  *c = Character{nullptr, nullptr, list,
                 wanted.anchor_x, wanted.row, wanted.advance,
                 wanted.left, wanted.code & 0xFFFF, wanted.drawn_code,
                 wanted.style, nullptr};
  use_text_style(wanted.style);
  list->change_bits = CHARACTER_LIST_CHANGED;
  insert_in_row(c);
  return c;
}

void delete_Character(Character* character) {
  if (character == nullptr) return;
  unlink(character);
  character->list->change_bits = CHARACTER_LIST_CHANGED;
  free_character(character);
}

void move_character(Character* c, int dx, int dy) {
  CharacterList* list = c->list;
  unlink(c);
  list->change_bits = CHARACTER_LIST_CHANGED;
  c->left += dx;
  c->anchor_x += dx;
  c->row += dy;
  if (!row_in_list(list, c->row)) {
    free_character(c);
    return;
  }
  insert_in_row(c);
}

Character* copy_character(const Character* c, CharacterList* list, int anchor_x, int row) {
  return add_character(list, {anchor_x, row, anchor_x - (c->anchor_x - c->left), c->advance,
                              c->code, c->drawn_code, c->style});
}

void clear_characters(CharacterList* list) {
  if (list == nullptr || list->rows == nullptr) return;
  for (int y = 0; y <= list->height; ++y)
    while (list->rows[y] != nullptr) delete_Character(list->rows[y]);
}

bool anchor_in_rect(const Character* c, const RECT* rect) {
  return c->row >= rect->top && c->row < rect->bottom && c->anchor_x >= rect->left &&
         c->anchor_x < rect->right;
}

bool point_in_character(const Character* c, POINT point) {
  RECT box;
  c->Get(&box);
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

void* Character::operator new(size_t size) noexcept {
  static_assert(sizeof(Character) <= 44, "a character fits its pool's blocks");
  return model_pool_new(MODEL_POOL_CHARACTER, size);
}

void Character::operator delete(void* block, size_t) noexcept {
  model_pool_delete(MODEL_POOL_CHARACTER, block);
}
