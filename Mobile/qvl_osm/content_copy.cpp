// Copying content from one container to another by the class of the blit's raster operation.
#include <limits.h>

#include "caret_regions.h"
#include "character_areas.h"
#include "characters.h"
#include "container.h"
#include "content_operations.h"
#include "model_status.h"
#include "bitmap.h"
#include "rect_intersection.h"
#include "solid.h"
#include "text_styles.h"

namespace {

constexpr DWORD CHANNEL_HIGH_BITS = 0xF8F8F8;
constexpr DWORD DROPPED_BLACK_OR_WHITE = 0x70707;
constexpr DWORD DROPPED_WHITE = 0xFFFFFF;
constexpr DWORD FIRST_NON_PLAIN_COLOUR = 0x1000000;

// One copy in progress: where from, where to and by how much everything moves.
struct Copy {
  Container* target;
  Container* source;
  RECT from;  // in the source
  int dx, dy;
};

bool is_black_or_white(DWORD colour) {
  DWORD high = colour & CHANNEL_HIGH_BITS;
  return high == 0 || high == CHANNEL_HIGH_BITS;
}

bool is_plain(DWORD colour) { return colour < FIRST_NON_PLAIN_COLOUR; }

bool is_image_piece(const Object* object) {
  int kind = object->kind();
  return kind == OBJECT_KIND_BLIT || kind == OBJECT_KIND_IMAGE;
}

// The part of the object inside the copied rectangle, in source coordinates.
RECT part_in(const Object* object, const RECT* from) {
  RECT own = object->rect(), part{};
  intersect_rects(&part, &own, from);
  return part;
}

RECT displaced(const RECT& rect, const Copy& copy) {
  RECT moved = rect;
  OffsetRect(&moved, copy.dx, copy.dy);
  return moved;
}

// Cuts the main list where the copy lands, so that its objects never overlap.
void clear_main_list_under(ObjectList* list, const RECT* rect) {
  for (Object* object = list->first; object != nullptr;) {
    Object* following = object->next;
    if (object_overlaps(object, rect) && cut_object(object, rect)) break;
    object = following;
  }
}

Object* place_copy(Object* object, const RECT& part, const Copy& copy, ObjectList* to) {
  RECT placed = displaced(part, copy);
  POINT corner{part.left, part.top};
  if (to == &copy.target->objects) clear_main_list_under(to, &placed);
  Object* made = object->copy_to(&placed, to, &corner);
  if (made == nullptr && object->kind() != OBJECT_KIND_MARKER) note_model_out_of_memory();
  return made;
}

// Copies the objects of `from` that meet the rectangle and pass `keep` into `to`.
template <class Keep>
void copy_objects(const Copy& copy, ObjectList* from, ObjectList* to, Keep keep) {
  Object* object = from->first;
  while (object != nullptr && object->next != nullptr) object = object->next;
  for (; object != nullptr; object = object->prev)
    if (object_overlaps(object, &copy.from) && keep(object))
      place_copy(object, part_in(object, &copy.from), copy, to);
}

void copy_main_objects(const Copy& copy) {
  copy_objects(copy, &copy.source->objects, &copy.target->objects, [](Object*) { return true; });
}

void copy_overlay_objects(const Copy& copy) {
  copy_objects(copy, &copy.source->overlay, &copy.target->overlay, [](Object*) { return true; });
}

void copy_characters(const Copy& copy) {
  copy_characters_in(&copy.source->characters, &copy.from, &copy.target->characters, copy.dx,
                     copy.dy);
}

void copy_carets_of(const Copy& copy) {
  copy_carets(copy.target, copy.source, &copy.from, POINT{copy.from.left + copy.dx,
                                                         copy.from.top + copy.dy});
}

void erase_target(const Copy& copy) {
  RECT to = displaced(copy.from, copy);
  erase_rect(copy.target, &to, false);
}

void copy_all(const Copy& copy, bool with_carets) {
  erase_target(copy);
  copy_main_objects(copy);
  copy_characters(copy);
  copy_overlay_objects(copy);
  if (with_carets) copy_carets_of(copy);
}

// A piece that shows the whole source surface with a checked image lands in the target's main
// list; other image pieces go over the target.
bool shows_whole_surface(const Object* object, const Container* source) {
  if (object->kind() != OBJECT_KIND_BLIT && object->kind() != OBJECT_KIND_IMAGE) return false;
  auto* piece = static_cast<const Bitmap*>(object);
  return object->right - object->left == source->width &&
         object->bottom - object->top == source->height && piece->image != nullptr &&
         piece->image->second_checksum != 0;
}

void copy_images_over_from(const Copy& copy, ObjectList* from) {
  Object* object = from->first;
  while (object != nullptr && object->next != nullptr) object = object->next;
  for (; object != nullptr; object = object->prev) {
    if (!object_overlaps(object, &copy.from) || !is_image_piece(object)) continue;
    RECT part = part_in(object, &copy.from);
    if (shows_whole_surface(object, copy.source)) {
      RECT placed = displaced(part, copy);
      erase_rect(copy.target, &placed, false);
      place_copy(object, part, copy, &copy.target->objects);
    } else if (Object* made = place_copy(object, part, copy, &copy.target->overlay)) {
      overlay_add(&copy.target->overlay, made);
    }
  }
}

void copy_images_over(const Copy& copy) {
  copy_images_over_from(copy, &copy.source->objects);
  copy_images_over_from(copy, &copy.source->overlay);
  copy_characters(copy);
}

void copy_over(const Copy& copy) {
  copy_main_objects(copy);
  RECT to = displaced(copy.from, copy);
  delete_characters_in(&copy.target->characters, &to);
  copy_characters(copy);
  copy_overlay_objects(copy);
}

// Of the solids and characters only the black and white ones.
void copy_mono(const Copy& copy) {
  erase_target(copy);
  copy_objects(copy, &copy.source->objects, &copy.target->objects, [](Object* object) {
    return object->kind() != OBJECT_KIND_SOLID ||
           is_black_or_white(static_cast<Solid*>(object)->colour);
  });
  for (Character* c = first_character_in(&copy.source->characters, &copy.from); c != nullptr;
       c = next_character_in(&copy.source->characters, &copy.from, c))
    if (c->style != nullptr && is_black_or_white(c->style->colour))
      copy_character(c, &copy.target->characters, c->anchor_x + copy.dx, c->row + copy.dy);
  copy_overlay_objects(copy);
  copy_carets_of(copy);
}

// The colour a mono-source copy gives a solid or character of `colour`, or false when the
// copy drops it.
bool recoloured(DWORD colour, DWORD source_word, DWORD dropped, DWORD& out) {
  if (!is_black_or_white(colour)) {
    if (!is_plain(source_word)) return false;
    out = source_word;
    return true;
  }
  if (colour == dropped) return false;
  out = is_plain(source_word) ? source_word : colour;
  return true;
}

void copy_coloured_character(const Copy& copy, Character* c, DWORD colour) {
  RECT box;
  c->Get(&box);
  RECT at = displaced(box, copy);
  erase_rect(copy.target, &at, false);
  Base_text* style = c->style;
  if (style->colour != colour) {
    TEXT_STYLE wanted{style->style_bits, style->weight,   style->points, style->height,
                      style->ascent,     style->font,     colour,        style->background};
    style = find_text_style(wanted);
    if (style == nullptr) return;
  }
  use_text_style(style);
  add_character(&copy.target->characters,
                {c->anchor_x + copy.dx, c->row + copy.dy, c->left + copy.dx, c->advance, c->code,
                 c->drawn_code, style});
  release_text_style(style);
}

void copy_coloured(const Copy& copy, DWORD dropped, bool with_overlay) {
  DWORD word = copy.source->colour_word;
  Object* object = copy.source->objects.first;
  while (object != nullptr && object->next != nullptr) object = object->next;
  for (; object != nullptr; object = object->prev) {
    if (!object_overlaps(object, &copy.from)) continue;
    DWORD colour = 0;
    bool solid = object->kind() == OBJECT_KIND_SOLID;
    if (solid && !recoloured(static_cast<Solid*>(object)->colour, word, dropped, colour)) continue;
    RECT part = part_in(object, &copy.from);
    RECT placed = displaced(part, copy);
    erase_rect(copy.target, &placed, false);
    Object* made = place_copy(object, part, copy, &copy.target->objects);
    if (solid && made != nullptr) static_cast<Solid*>(made)->colour = colour;
  }
  for (Character* c = first_character_in(&copy.source->characters, &copy.from); c != nullptr;
       c = next_character_in(&copy.source->characters, &copy.from, c)) {
    DWORD colour = 0;
    if (c->style != nullptr && recoloured(c->style->colour, word, dropped, colour))
      copy_coloured_character(copy, c, colour);
  }
  if (!with_overlay) return;
  copy_overlay_objects(copy);
  copy_carets_of(copy);
}

// Whole copies of the objects of `from` that meet the rectangle, in the same order.
void snapshot_objects(ObjectList* from, const RECT& rect, ObjectList* to) {
  Object* object = from->first;
  while (object != nullptr && object->next != nullptr) object = object->next;
  for (; object != nullptr; object = object->prev) {
    if (!object_overlaps(object, &rect)) continue;
    RECT whole = object->rect();
    POINT corner{whole.left, whole.top};
    if (object->copy_to(&whole, to, &corner) == nullptr && object->kind() != OBJECT_KIND_MARKER)
      note_model_out_of_memory();
  }
}

// A container apart from the model holding what `source` has at the rectangle: a copy within
// one container reads from it, so that pieces the copy cuts or places are never read again.
Container* snapshot_of(Container* source, const RECT& rect, OsmList** holder) {
  auto* snapshot = new Container(holder, source->surface, 0, source->width, source->height,
                                 source->bits_per_pixel);
  if (snapshot == nullptr) {
    note_model_out_of_memory();
    return nullptr;
  }
  snapshot->mono_foreground = source->mono_foreground;
  snapshot->mono_background = source->mono_background;
  snapshot->colour_word = source->colour_word;
  snapshot_objects(&source->objects, rect, &snapshot->objects);
  snapshot_objects(&source->overlay, rect, &snapshot->overlay);
  copy_characters_in(&source->characters, &rect, &snapshot->characters, 0, 0);
  copy_carets(snapshot, source, &rect, POINT{rect.left, rect.top});
  return snapshot;
}

void copy_by_class(const Copy& copy, int transfer_class) {
  switch (transfer_class) {
    case TRANSFER_COPY: copy_all(copy, false); break;
    case TRANSFER_IMAGES_OVER:
    case TRANSFER_MONO_IMAGES_OVER: copy_images_over(copy); break;
    case TRANSFER_COPY_WITH_CARETS: copy_all(copy, true); break;
    case TRANSFER_FROM_4_BITS:
      if (copy.source->bits_per_pixel == 4) copy_all(copy, true);
      break;
    case TRANSFER_COPY_OVER: copy_over(copy); break;
    case TRANSFER_MONO_COPY: copy_mono(copy); break;
    case TRANSFER_MONO_COLOURED: copy_coloured(copy, DROPPED_BLACK_OR_WHITE, true); break;
    case TRANSFER_MONO_COLOURED_PLAIN: copy_coloured(copy, DROPPED_WHITE, false); break;
    default: break;
  }
}

}  // namespace

void transfer_content(Container* target, Container* source, const RECT* source_rect,
                      const RECT* target_rect, int transfer_class) {
  if (target == nullptr || source == nullptr || source_rect == nullptr || target_rect == nullptr)
    return;
  flush_pending_fills(source);
  flush_pending_fills(target);
  OsmList* snapshots = nullptr;
  Container* from = source;
  if (source == target) {
    from = snapshot_of(source, *source_rect, &snapshots);
    if (from == nullptr) return;
  }
  const Copy copy{target, from, *source_rect, target_rect->left - source_rect->left,
                  target_rect->top - source_rect->top};
  copy_by_class(copy, transfer_class);
  if (from != source) delete from;
}
