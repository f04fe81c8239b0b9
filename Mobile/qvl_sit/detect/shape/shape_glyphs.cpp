// Glyph shapes: the characters of the symbol font that draw window buttons, arrows, check
// boxes and radio buttons. A window button glyph drawn on a raised button makes that button a
// symbol button; check boxes and radio buttons are drawn as several layers at one place.
#include "characters.h"
#include "fonts.h"
#include "shape_info.h"
#include "shape_probes.h"
#include "shape_text_pass.h"
#include "shape_tree.h"
#include "text_styles.h"
#include "wininfo.h"

using shape_probes::same_colour;

namespace text_pass {
namespace {

constexpr DWORD SYMBOL_BASE = 0xF000;
constexpr int BUTTON_MARGIN = 6;
constexpr int LAYERS_OF_A_BOX = 4;

struct GLYPH_VALUES {
  BYTE symbol;
  BYTE button;
};

// The symbol and button values of a glyph; both 0 for a glyph that makes no shape.
GLYPH_VALUES glyph_values(DWORD code) {
  switch (code) {
    case 0xF030: return {6, 4};   // minimise
    case 0xF031: return {9, 7};   // maximise
    case 0xF032: return {7, 5};   // restore
    case 0xF033: return {5, 2};   // left
    case 0xF034: return {1, 3};   // right
    case 0xF035: return {11, 9};  // up
    case 0xF036: return {4, 10};  // down
    case 0xF038: return {1, 0};
    case 0xF061:
    case 0xF062: return {2, 0};  // check marks
    case 0xF068:
    case 0xF069: return {3, 0};  // radio dots
    case 0xF072: return {10, 8};  // close
    case 0xF073: return {8, 6};   // help
    default: return {0, 0};
  }
}

bool is_check_layer(DWORD code) { return code >= 0xF063 && code <= 0xF067; }
bool is_radio_layer(DWORD code) { return code >= 0xF06A && code <= 0xF06E; }
bool is_check_mark(DWORD code) { return code == 0xF061 || code == 0xF062; }
bool is_radio_dot(DWORD code) { return code == 0xF068 || code == 0xF069; }
constexpr DWORD CHECK_TOP_LAYER = 0xF067;
constexpr DWORD RADIO_TOP_LAYER = 0xF06E;

// The glyph's code: the font's character above the symbol base.
DWORD glyph_code(const Character* c) {
  DWORD code = c->code & 0xFFFF;
  return code < 0x100 ? SYMBOL_BASE + code : code;
}

bool is_layer(const Character* c, DWORD top_layer) { return c != nullptr && glyph_code(c) == top_layer; }

RECT box_of(const Character* c) {
  RECT box;
  c->Get(&box);
  return box;
}

bool same_position(const Character* a, const Character* b) {
  return a->anchor_x == b->anchor_x && a->row == b->row;
}

// The first shape window that holds the point; the last one when no other does.
WININFO* window_at(POINT point) {
  WININFO* root = shape_state.handle != nullptr ? shape_state.handle->root : nullptr;
  if (root == nullptr) return nullptr;
  for (WININFO* w = root->first_child_window(); w != nullptr; w = w->next_window())
    if (w->next_window() == nullptr || pointin_loc(&point, &w->loc)) return w;
  return nullptr;
}

// The raised button under the glyph that takes it; null when there is none.
SHAPEINFO* button_taking(const Character* c) {
  POINT point = position_of(c);
  WININFO* window = window_at(point);
  if (window == nullptr) return nullptr;
  DETINFO* record = innermost_record_at(window, nullptr, point);
  if (record == nullptr || record->detector() != DETECTOR_SHAPE) return nullptr;
  auto* button = static_cast<SHAPEINFO*>(record);
  if (button->kind != SHAPE_BUTTON) return nullptr;
  RECT grown = button->loc.rectangle;
  InflateRect(&grown, BUTTON_MARGIN, BUTTON_MARGIN);
  RECT box = box_of(c);
  RECT meet;
  IntersectRect(&meet, &box, &grown);
  return EqualRect(&meet, &box) ? button : nullptr;
}

void set_greyed_by(SHAPEINFO* shape, const Character* c) {
  BYTE& greyed = shape->values.states[SHAPE_STATE_GREYED];
  if (greyed == 2) return;
  greyed = same_colour(colour_of_character(c), shape_state.colours.grey_text) ? 2 : 1;
}

void make_glyph_shape(const Character* c, GLYPH_VALUES values) {
  SHAPEINFO* shape = nullptr;
  if (values.button != 0) shape = button_taking(c);
  if (shape != nullptr) {
    shape->kind = SHAPE_SYMBOL_BUTTON;
    shape->values.states[SHAPE_STATE_BUTTON] = values.button;
  } else {
    RECT box = box_of(c);
    POINT point = position_of(c);
    if (values.symbol != 0) shape = add_shape(&box, SHAPE_SYMBOL, 0, 0, values.symbol, &point);
    else shape = add_shape(&box, SHAPE_SYMBOL_BUTTON, values.button, 0, 0, &point);
  }
  if (shape != nullptr) set_greyed_by(shape, c);
}

// The mark candidate of a box of `layers` layers at c: the next character at the same place
// when it is of the symbol font, else c itself. Null while more layers are to come; *taken
// tells that the candidate is consumed.
const Character* mark_candidate(Character* c, int layers, bool (*is_mark)(DWORD), bool always_mark,
                                bool* taken) {
  *taken = false;
  Character* next = c->next;
  if (next == nullptr || !is_symbol_character(next) || !same_position(next, c)) return c;
  if (layers == LAYERS_OF_A_BOX || always_mark) {
    if (!is_mark(glyph_code(next))) return nullptr;
    *taken = true;
  }
  return next;
}

SHAPEINFO* add_box_shape(const Character* c, DWORD kind) {
  RECT box = box_of(c);
  POINT point = position_of(c);
  return add_shape(&box, kind, 0, 0, 0, &point);
}

void check_mark_states(BYTE* states, const Character* mark) {
  states[SHAPE_STATE_CHECKED] = same_colour(colour_of_character(mark), shape_state.colours.grey_text) ? 2 : 3;
}

void radio_dot_states(BYTE* states, const Character* dot) {
  states[SHAPE_STATE_CHECKED] = 3;
  states[SHAPE_STATE_GREYED] = same_colour(colour_of_character(dot), shape_state.colours.window_text) ? 1 : 2;
}

// A check box or a radio button drawn in layers.
struct BOX {
  DWORD kind;
  bool (*is_mark)(DWORD code);
  bool always_mark;  // a symbol character at the box's place must be its mark
  DWORD top_layer;   // the layer whose face colour greys an unmarked box
  void (*marked_states)(BYTE* states, const Character* mark);
};
constexpr BOX CHECK_BOX = {SHAPE_CHECKBOX, is_check_mark, false, CHECK_TOP_LAYER, check_mark_states};
constexpr BOX RADIO_BUTTON = {SHAPE_RADIO, is_radio_dot, true, RADIO_TOP_LAYER, radio_dot_states};

// Four or more layers of the box counted in *counter; returns the character the walk goes on
// after.
Character* finish_box(Character* c, GLYPH_LAYERS* layers, int* counter, const BOX& kind) {
  bool taken = false;
  const Character* candidate = mark_candidate(c, *counter, kind.is_mark, kind.always_mark, &taken);
  if (candidate == nullptr) return c;
  SHAPEINFO* box = add_box_shape(c, kind.kind);
  const Character* remembered = layers->remembered;
  *counter = 0;
  layers->remembered = nullptr;
  if (box == nullptr) return taken ? c->next : c;
  BYTE* states = box->values.states;
  if (kind.is_mark(glyph_code(candidate))) {
    kind.marked_states(states, candidate);
  } else {
    states[SHAPE_STATE_CHECKED] = 1;
    if (is_layer(remembered, kind.top_layer) && states[SHAPE_STATE_GREYED] != 2)
      states[SHAPE_STATE_GREYED] = same_colour(colour_of_character(remembered), shape_state.colours.face) ? 2 : 1;
  }
  return taken ? c->next : c;
}

}  // namespace

bool is_symbol_character(const Character* c) {
  return c->style != nullptr && c->style->font != nullptr && c->style->font->is_symbol();
}

DWORD colour_of_character(const Character* c) {
  return c->style != nullptr ? c->style->colour : shape_probes::NO_COLOUR;
}

POINT position_of(const Character* c) { return POINT{c->anchor_x, c->row}; }

Character* take_glyph(Character* c, GLYPH_LAYERS* layers) {
  DWORD code = glyph_code(c);
  GLYPH_VALUES values = glyph_values(code);
  if (values.symbol != 0 || values.button != 0) {
    make_glyph_shape(c, values);
    layers->clear();
  }
  if (is_radio_layer(code)) {
    ++layers->radio_layers;
    if (code == RADIO_TOP_LAYER) layers->remembered = c;
  } else if (is_check_layer(code)) {
    ++layers->check_layers;
    if (code == CHECK_TOP_LAYER) layers->remembered = c;
  }
  if (layers->check_layers >= LAYERS_OF_A_BOX) return finish_box(c, layers, &layers->check_layers, CHECK_BOX);
  if (layers->radio_layers >= LAYERS_OF_A_BOX) return finish_box(c, layers, &layers->radio_layers, RADIO_BUTTON);
  return c;
}

}  // namespace text_pass
