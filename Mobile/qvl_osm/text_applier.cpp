#include <stdlib.h>
#include <string.h>

#include "characters.h"
#include "colour_conversion.h"
#include "container.h"
#include "damaged_region.h"
#include "fonts.h"
#include "model_root.h"
#include "model_status.h"
#include "pump_state.h"
#include "record_appliers.h"
#include "rect_intersection.h"
#include "text_styles.h"

namespace {

constexpr int LONGEST_ANCHOR_STEP = 3;
constexpr WCHAR SPACE = u' ';

// The shadow of embossed text, one pixel up and left of its highlight, is moved onto the
// highlight so that both make one set of characters.
void merge_embossed_text(OSM_TEXT_MSG& record, const WCHAR* string, int count) {
  if (pump.highlight_text_saved) {
    const OSM_TEXT_MSG& saved = pump.highlight_text;
    bool moved_by_one = record.left + 1 == saved.left && record.top + 1 == saved.top &&
                        record.clip_left + 1 == saved.clip_left &&
                        record.visible_right + 1 == saved.visible_right &&
                        record.baseline + 1 == saved.baseline;
    bool same_text = count == pump.highlight_string.count &&
                     memcmp(string, pump.highlight_string.data, count * sizeof(WCHAR)) == 0;
    bool same_style = record.destination == saved.destination && record.style == saved.style &&
                      record.weight == saved.weight && record.points == saved.points &&
                      record.height == saved.height && record.ascent == saved.ascent &&
                      record.font_number == saved.font_number;
    if (record.text_colour == button_shadow_colour() && moved_by_one && same_text && same_style) {
      ++record.left, ++record.top, ++record.clip_left, ++record.visible_right, ++record.baseline;
    }
  }
  pump.highlight_text_saved = false;
  if (count > 0 && record.text_colour == button_highlight_colour() &&
      keep_payload(&pump.highlight_string, string, count, sizeof(WCHAR))) {
    pump.highlight_text = record;
    pump.highlight_text_saved = true;
  }
}

// An 8-bit string becomes UTF-16 in `wide` (count units at most); false when memory is out.
bool widen(OSM_TEXT_MSG& record, const WCHAR* string, int* count, WCHAR** wide) {
  record.style = static_cast<uint16_t>((record.style & 0x7F7F) | OSM_TEXT_MARKER);
  *wide = static_cast<WCHAR*>(malloc((*count > 0 ? *count : 1) * sizeof(WCHAR)));
  if (*wide == nullptr) {
    note_model_out_of_memory();
    return false;
  }
  int made = *count > 0 ? MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED,
                                              reinterpret_cast<const char*>(string), *count,
                                              *wide, *count)
                        : 0;
  *count = made > 0 ? made : 0;
  return true;
}

struct TEXT_RUN {
  Container* container;
  RECT row;      // the visible part of the baseline
  int baseline;
  int x;
  TEXT_STYLE wanted;
  Base_text* style;  // found with the first character made
};

Character* make_character(TEXT_RUN& run, int anchor, int left, int advance, WCHAR code) {
  if (run.style == nullptr) run.style = find_text_style(run.wanted);
  if (run.style == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  return add_character(&run.container->characters,
                       NEW_CHARACTER{anchor, run.baseline, left, advance, code, code, run.style});
}

// The first character from which no advance steps back and the last advance is not 0 (n when
// there is none). A long line is scanned two advances at a time: a step back sets the sign bit
// of either half of the pair.
int forward_from(const int16_t* advances, int n) {
  if (n == 0 || advances[n - 1] == 0) return n;
  int first = n;
  for (; first >= 2; first -= 2) {
    uint32_t pair;
    memcpy(&pair, advances + first - 2, sizeof pair);
    if ((pair & 0x80008000u) != 0) break;
  }
  while (first > 0 && advances[first - 1] >= 0) --first;
  return first;
}

// Makes the characters of the string; the last one made, or null. Once the walk is past the
// row's right end with no step back to come, no later character can be visible: a line far
// wider than its window is not walked to its end.
Character* make_characters(TEXT_RUN& run, const WCHAR* string, const int16_t* advances, int n) {
  Character* last_made = nullptr;
  int p = run.x;
  const int forward = forward_from(advances, n);
  for (int i = 0; i < n; ++i) {
    if (i >= forward && p >= run.row.right) break;
    int a = advances[i];
    bool zero_advance = false;
    if (a == 0 && i + 1 < n) {
      a = advances[i + 1];
      zero_advance = true;
    } else if (a == 0 && last_made != nullptr && last_made->advance > 1) {
      --last_made->advance;
      if (last_made->anchor_x >= last_made->left + last_made->advance) --last_made->anchor_x;
      --p;
      a = 1;
    }
    int anchor = p + (a / 2 < LONGEST_ANCHOR_STEP ? a / 2 : LONGEST_ANCHOR_STEP);
    bool visible = anchor >= run.row.left && anchor < run.row.right;
    if (visible && a != 0 && !(zero_advance && string[i] == SPACE)) {
      Character* made = make_character(run, anchor, p, a, string[i]);
      if (made != nullptr) last_made = made;
      zero_advance_character = zero_advance ? made : nullptr;
    }
    p += advances[i];
  }
  zero_advance_character = nullptr;
  return last_made;
}

void remember_text_box(Container* container, const TEXT_RUN& run, const OSM_TEXT_MSG& record) {
  int top = run.baseline - record.ascent;
  RECT box{run.row.left, top, run.row.right, top + record.height + 1};
  RECT whole{0, 0, container->width, container->height};
  intersect_rects(&box, &box, &whole);
  if (pump.text_box_valid && pump.text_container == container)
    UnionRect(&pump.text_box, &pump.text_box, &box);
  else
    pump.text_box = box;
  pump.text_box_valid = true;
  pump.text_container = container;
}

}  // namespace

void apply_text(OSM_TEXT_MSG& record, const WCHAR* string, int count, const int16_t* advances,
                int advance_count) {
  RECORD_TARGET target;
  if (!find_record_target(record.destination, &target)) return;
  Container* container = target.container;
  record.text_colour = convert_colour(record.text_colour);
  merge_embossed_text(record, string, count);
  WCHAR* wide = nullptr;
  if ((record.style & OSM_TEXT_8BIT) != 0) {
    if (!widen(record, string, &count, &wide)) return;
    string = wide;
  }
  record.style = static_cast<uint16_t>(record.style & ~OSM_TEXT_MARKER);
  TEXT_RUN run{container, {}, record.baseline + target.dy, record.left + target.dx, {}, nullptr};
  run.row = RECT{record.clip_left + target.dx, run.baseline, record.visible_right + target.dx,
                 run.baseline + 1};
  RECT whole{0, 0, container->width, container->height};
  if (intersect_rects(&run.row, &run.row, &whole)) {
    RECT box;
    if (pump.lone_space != nullptr) {
      pump.lone_space->Get(&box);
      if (intersect_rects(&box, &box, &run.row)) delete_Character(pump.lone_space);
    }
    pump.lone_space = nullptr;
    if (container == display) add_damaged_rect(&run.row);
    Base_font* font = font_by_number(record.font_number);
    record.background_colour = convert_colour(record.background_colour);
    // A string and its advances that disagree are read as far as both go.
    int n = count < advance_count ? count : advance_count;
    if (font != nullptr) {
      run.wanted = TEXT_STYLE{record.style, record.weight, record.points, record.height,
                              record.ascent, font, record.text_colour, record.background_colour};
      Character* last = make_characters(run, string, advances, n);
      if (n == 1 && last != nullptr && last->code == SPACE) pump.lone_space = last;
    }
    remember_text_box(container, run, record);
  }
  free(wide);
}
