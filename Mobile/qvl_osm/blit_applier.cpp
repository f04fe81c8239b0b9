#include <stdlib.h>

#include <rop_classes.h>

#include "bitmap.h"
#include "caret_regions.h"
#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "damaged_region.h"
#include "model_root.h"
#include "model_status.h"
#include "pump_state.h"
#include "record_appliers.h"
#include "rect_intersection.h"

namespace {

constexpr BYTE ROP_NOTHING = 0xAA;
constexpr BYTE ROP_SOURCE_COPY_ALIAS = 0xC0;
constexpr BYTE ROP_SOURCE_COPY = 0xCC;
constexpr BYTE ROP_KEYED_PATTERN = 0xB8;   // pattern where the source is 0
constexpr BYTE ROP_KEYED_PATTERN_OR = 0xE2;
constexpr DWORD KEYED_COLOUR_TOP = 0x82000000;
constexpr DWORD KEYED_CARET_COLOUR = 0x8200000C;
constexpr BYTE ROP_CLASS_LOW_BITS = 0x0F;

BYTE top_byte(DWORD colour) { return static_cast<BYTE>(colour >> 24); }

// The shadow of an embossed image, one pixel up and left of its highlight, is drawn at the
// highlight's place, so that both give one image.
void merge_embossed_blit(OSM_BLIT_MSG& record, BYTE rop, BYTE rop_class) {
  if (pump.highlight_blit_saved && rop == ROP_KEYED_PATTERN &&
      record.colour == button_shadow_colour()) {
    const OSM_BLIT_MSG& saved = pump.highlight_blit;
    bool x_matches = (record.left + 1 == saved.left && record.source_x == saved.source_x) ||
                     (record.left == saved.left && record.source_x == saved.source_x + 1);
    bool y_matches = (record.top + 1 == saved.top && record.source_y == saved.source_y) ||
                     (record.top == saved.top && record.source_y == saved.source_y + 1);
    int grown_x = record.width - saved.width, grown_y = record.height - saved.height;
    bool size_matches = (grown_x == 0 || grown_x == 1) && (grown_y == 0 || grown_y == 1);
    if (x_matches && y_matches && size_matches && record.destination == saved.destination &&
        record.source == saved.source && record.rop4 == saved.rop4) {
      ++record.left;
      ++record.top;
    }
  }
  pump.highlight_blit_saved = false;
  if (record.colour == button_highlight_colour() && (rop_class & ROP_USES_SOURCE) != 0) {
    pump.highlight_blit = record;
    pump.highlight_blit_saved = true;
  }
}

void swap_mono_colours(Container* source) {
  DWORD held = source->mono_foreground;
  source->mono_foreground = source->mono_background;
  source->mono_background = held;
}

// The transfer class of a copy without pattern, from the raster operation's low four bits; 0
// for none.
int transfer_class_of(BYTE rop, DWORD colour, Container* source) {
  switch (rop & 0x0F) {
    case 3:
    case 11:
    case 13: return TRANSFER_COPY;
    case 12: return top_byte(colour) == top_byte(OSM_COLOUR_TRANSPARENT) ? TRANSFER_COPY_OVER
                                                                         : TRANSFER_COPY;
    case 6: return TRANSFER_IMAGES_OVER;
    case 14: return TRANSFER_COPY_WITH_CARETS;
    case 7:
      swap_mono_colours(source);
      return TRANSFER_COPY_WITH_CARETS;
    case 8: return TRANSFER_FROM_4_BITS;
    case 2:
      swap_mono_colours(source);
      return TRANSFER_FROM_4_BITS;
    default: return 0;
  }
}

// Erases the parts of `target` that `source` does not cover.
void erase_outside(Container* container, const RECT& target, const RECT& source) {
  RECT parts[4] = {
      {target.left, target.top, target.right, source.top},
      {target.left, source.bottom, target.right, target.bottom},
      {target.left, source.top, source.left, source.bottom},
      {source.right, source.top, target.right, source.bottom},
  };
  for (RECT& part : parts) {
    RECT inside;
    if (intersect_rects(&inside, &part, &target)) erase_rect(container, &inside, false);
  }
}

void copy_within(Container* container, const RECT& from, const RECT& to, int transfer_class) {
  if (transfer_class != TRANSFER_IMAGES_OVER && transfer_class != TRANSFER_MONO_IMAGES_OVER)
    erase_outside(container, to, from);
  split_objects_along(container, &from);
  if (transfer_class == TRANSFER_COPY || transfer_class == TRANSFER_COPY_WITH_CARETS)
    move_content(container, &from, POINT{to.left, to.top}, transfer_class);
}

struct BLIT {
  Container* target;
  Container* source;  // null without a source
  RECT to;
  RECT from;
  int mono_offset;
  BYTE rop;
  BYTE rop_class;
};

void transfer(const BLIT& blit, DWORD colour) {
  BYTE plain = blit.rop_class & ~ROP_XORS_DESTINATION;
  if (blit.source == nullptr || (plain != 2 && plain != 3)) return;
  int transfer_class = transfer_class_of(blit.rop, colour, blit.source);
  if (transfer_class == 0) return;
  transfer_class += blit.mono_offset;
  int dx = blit.to.left - blit.from.left, dy = blit.to.top - blit.from.top;
  int width = blit.to.right - blit.to.left, height = blit.to.bottom - blit.to.top;
  if (blit.source == blit.target && abs(dx) < width && abs(dy) < height)
    copy_within(blit.target, blit.from, blit.to, transfer_class);
  else
    transfer_content(blit.target, blit.source, &blit.from, &blit.to, transfer_class);
}

// An inverting drawing goes into the overlay list, where drawing it again cancels it out, and
// may be a caret.
void invert(const BLIT& blit, DWORD colour) {
  Container* target = blit.target;
  DWORD word = (blit.rop_class & ROP_USES_PATTERN) != 0 ? colour : CONTAINER_COLOUR_PLAIN;
  if (target == display) add_damaged_rect(&blit.to);
  DWORD flags = target->overlay.change_bits;
  Object* piece = new Bitmap(&blit.to, &target->overlay, nullptr, 0, 0, word, blit.rop);
  if (piece == nullptr) {
    note_model_out_of_memory();
    return;
  }
  int result = overlay_add(&target->overlay, piece);
  if (top_byte(colour) != top_byte(KEYED_COLOUR_TOP) || colour == KEYED_CARET_COLOUR)
    caret_from_inversion(target, result, &blit.to, blit.rop, word, flags);
}

// Finds the source and prepares its colours; false when the blit ends here.
bool take_source(OSM_BLIT_MSG& record, const RECORD_TARGET& target, BLIT* blit) {
  blit->from.left = record.source_x;
  blit->from.top = record.source_y;
  if (record.source == record.destination) {
    blit->source = target.container;
    blit->from.left += target.dx;
    blit->from.top += target.dy;
  } else {
    RECORD_TARGET source;
    if (!find_record_target(record.source, &source)) {
      RECT rect{blit->to.left, blit->to.top, blit->to.left + record.width,
                blit->to.top + record.height};
      fill_container_rect(target.container, rect, MODEL_NO_COLOUR);
      return false;
    }
    blit->source = source.container;
    blit->from.left += source.dx;
    blit->from.top += source.dy;
  }
  Container* source = blit->source;
  if (blit->rop == ROP_KEYED_PATTERN || blit->rop == ROP_KEYED_PATTERN_OR) {
    source->colour_word = record.colour;
    blit->mono_offset = TRANSFER_MONO_OFFSET;
    blit->rop_class = ROP_USES_DESTINATION | ROP_USES_SOURCE;
    blit->rop = blit->rop == ROP_KEYED_PATTERN ? 0x88 : 0xEE;
  }
  if (source->bits_per_pixel == 1) {
    source->mono_foreground = record.mono_foreground;
    source->mono_background = record.mono_background;
    blit->mono_offset = TRANSFER_MONO_OFFSET;
  } else {
    source->mono_foreground = 0;
    source->mono_background = 0xFFFFFF;
  }
  return true;
}

// Clips the blit to its record's size, to the target and to the source; false when empty.
bool clip_blit(const OSM_BLIT_MSG& record, BLIT* blit) {
  int width = record.width, height = record.height;
  // Parts left of or above either surface are dropped on both sides.
  int cut_x = blit->to.left < 0 ? -blit->to.left : 0;
  int cut_y = blit->to.top < 0 ? -blit->to.top : 0;
  if (blit->source != nullptr) {
    if (-blit->from.left > cut_x) cut_x = -blit->from.left;
    if (-blit->from.top > cut_y) cut_y = -blit->from.top;
  }
  blit->to.left += cut_x, blit->from.left += cut_x, width -= cut_x;
  blit->to.top += cut_y, blit->from.top += cut_y, height -= cut_y;
  int available_x = blit->target->width - blit->to.left;
  int available_y = blit->target->height - blit->to.top;
  if (blit->source != nullptr) {
    int source_x = blit->source->width - blit->from.left;
    int source_y = blit->source->height - blit->from.top;
    if (source_x < available_x) available_x = source_x;
    if (source_y < available_y) available_y = source_y;
  }
  if (available_x < width) width = available_x;
  if (available_y < height) height = available_y;
  if (width <= 0 || height <= 0) return false;
  blit->to.right = blit->to.left + width;
  blit->to.bottom = blit->to.top + height;
  blit->from.right = blit->from.left + width;
  blit->from.bottom = blit->from.top + height;
  return true;
}

}  // namespace

void apply_blit(OSM_BLIT_MSG& record) {
  BLIT blit{};
  blit.rop = record.rop3;
  if (blit.rop == ROP_NOTHING) return;
  if (blit.rop == ROP_SOURCE_COPY_ALIAS) blit.rop = ROP_SOURCE_COPY;
  blit.rop_class = rop_class_of(blit.rop);
  if ((blit.rop_class & ROP_USES_PATTERN) != 0) record.colour = convert_colour(record.colour);
  merge_embossed_blit(record, blit.rop, blit.rop_class);
  RECORD_TARGET target;
  if (!find_record_target(record.destination, &target)) return;
  blit.target = target.container;
  blit.to.left = record.left + target.dx;
  blit.to.top = record.top + target.dy;
  if ((blit.rop_class & ROP_USES_SOURCE) != 0 && !take_source(record, target, &blit)) return;
  bool drawn = clip_blit(record, &blit);
  if (drawn) transfer(blit, record.colour);
  if (blit.source != nullptr) blit.source->colour_word = CONTAINER_COLOUR_PLAIN;
  if (!drawn) return;
  if ((blit.rop_class & ROP_XORS_DESTINATION) != 0) invert(blit, record.colour);
  if ((blit.rop_class & ROP_CLASS_LOW_BITS) == (ROP_USES_PATTERN | ROP_USES_DESTINATION) &&
      top_byte(record.colour) == top_byte(KEYED_COLOUR_TOP))
    fill_container_rect(blit.target, blit.to, record.colour);
}
