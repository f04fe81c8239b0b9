#include <string.h>

#include "base_bitmap.h"
#include "bitmap.h"
#include "characters.h"
#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "model_root.h"
#include "model_status.h"
#include "pump_state.h"
#include "record_appliers.h"
#include "rect_intersection.h"
#include "solid.h"
#include "text_styles.h"

namespace {

// Checksum records whose raster operation draws over what is there go into the overlay list.
bool draws_over(BYTE rop) { return rop == 7 || rop == 11 || rop == 13; }

void add_underline(Character* character) {
  Base_text* old = character->style;
  TEXT_STYLE wanted{old->style_bits | OSM_TEXT_UNDERLINED, old->weight, old->points, old->height,
                    old->ascent, old->font, old->colour, old->background};
  Base_text* style = find_text_style(wanted);
  if (style == nullptr) {
    note_model_out_of_memory();
    return;
  }
  use_text_style(style);
  character->style = style;
  release_text_style(old);
}

// Whether the fill just below a text's characters in their colour underlines them.
bool underlines(const Character* character, const RECT& fill, DWORD colour) {
  if (character->anchor_x < fill.left || character->anchor_x >= fill.right) return false;
  if (character->row >= fill.top) return false;
  RECT box;
  character->Get(&box);
  if (box.bottom < fill.bottom) return false;
  return character->style != nullptr && character->style->colour == colour &&
         (character->style->style_bits & OSM_TEXT_UNDERLINED) == 0;
}

// A fill in the text colour under the text just drawn underlines those characters.
void underline_text(Container* container, const RECT& fill, DWORD colour) {
  RECT overlap;
  if (!pump.text_box_valid || pump.text_container != container ||
      !intersect_rects(&overlap, &pump.text_box, &fill))
    return;
  pump.text_box_valid = false;
  CharacterList& list = container->characters;
  if (!list.has_rows()) return;
  const RECT& box = pump.text_box;
  bool changed = false;
  for (int row = box.top < 0 ? 0 : box.top; row < box.bottom && row <= list.height; ++row)
    for (Character* c = list.rows[row]; c != nullptr; c = c->next) {
      if (c->anchor_x < box.left || c->anchor_x >= box.right) continue;
      if (!underlines(c, fill, colour)) continue;
      add_underline(c);
      changed = true;
    }
  if (changed) pump.text_box_valid = true;
}

}  // namespace

bool find_record_target(DWORD surface, RECORD_TARGET* target) {
  Container* container = find_container(surface);
  if (container == nullptr) return false;
  if (container->kind != CONTAINER_ON_DISPLAY) {
    *target = RECORD_TARGET{container, 0, 0};
    return true;
  }
  if (display == nullptr) return false;
  *target = RECORD_TARGET{display, container->offset_x, container->offset_y};
  return true;
}

bool clip_to_container(const Container* container, RECT* rect) {
  RECT whole{0, 0, container->width, container->height};
  if (!intersect_rects(rect, rect, &whole)) return false;
  return rect->right - rect->left >= 1 && rect->bottom - rect->top >= 1;
}

void fill_container_rect(Container* container, RECT rect, DWORD colour) {
  if (!clip_to_container(container, &rect)) return;
  clear_above_fill(container, &rect);
  DWORD converted = convert_colour(colour);
  if (fill_rect(container, &rect, converted) != nullptr) underline_text(container, rect, converted);
}

void apply_fill(OSM_FILL_MSG& record) {
  RECORD_TARGET target;
  if (!find_record_target(record.destination, &target)) return;
  RECT rect{record.left + target.dx, record.top + target.dy,
            record.left + target.dx + record.width, record.top + target.dy + record.height};
  record.colour = convert_colour(record.colour);
  fill_container_rect(target.container, rect, record.colour);
}

void apply_checksum(const OSM_CHECKSUM_MSG& record) {
  RECORD_TARGET target;
  if (!find_record_target(record.surface, &target)) return;
  Container* container = target.container;
  flush_pending_fills(container);
  RECT rect{record.left + target.dx, record.top + target.dy,
            record.left + target.dx + record.width, record.top + target.dy + record.height};
  if (!clip_to_container(container, &rect)) return;
  BYTE rop = static_cast<BYTE>(record.rop >> 16);
  auto* image = new Base_bitmap(OSM_SURFACE_IMAGE, record.bitmap_width, record.bitmap_height, 0,
                                record.first_checksum, record.second_checksum);
  if (image == nullptr) {
    note_model_out_of_memory();
    return;
  }
  int source_x = record.left + target.dx - record.source_x;
  int source_y = record.top + target.dy - record.source_y;
  ObjectList* list = &container->objects;
  if (draws_over(rop))
    list = &container->overlay;
  else
    erase_rect(container, &rect, false);
  if (new Bitmap(&rect, list, image, source_x, source_y, BITMAP_IMAGE_COLOUR, rop) == nullptr) {
    delete image;
    note_model_out_of_memory();
  }
}

void apply_palette(const OSM_PALETTE_MSG& record, const DWORD* entries) {
  if (display == nullptr || display->palette == nullptr || record.count <= 0) return;
  int first = record.first_index;
  if (first < 0 || first >= display->palette_count) return;
  int count = record.count;
  if (count > display->palette_count - first) count = display->palette_count - first;
  memcpy(display->palette + first, entries, static_cast<size_t>(count) * sizeof(DWORD));
}
