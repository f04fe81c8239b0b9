// The structure stream's records of the window-record tree and of the display container's model:
// caret regions, object lists with their solids and image pieces, characters with their styles
// and fonts, each image, style and font once per stream.
#include <cstring>

#include "base_bitmap.h"
#include "bitmap.h"
#include "caret_regions.h"
#include "container.h"
#include "detinfo.h"
#include "fonts.h"
#include "solid.h"
#include "structure_stream.h"
#include "text_styles.h"
#include "wininfo.h"

namespace {

constexpr DWORD WINDOW_DETECTOR = 0;

void stream_location(void* stream, const location& where) {
  stream_rect(stream, where.rectangle);
  stream_region(stream, where.region);
}

void stream_detinfo_part(void* stream, DETINFO* record) {
  record->StreamSave(stream);
  stream_location(stream, record->loc);
  stream_location(stream, record->visible_loc);
  stream_word(stream, record->visibility);
  stream_write(stream, record->values.value_struct, sizeof record->values.value_struct);
  BYTE copy_byte = static_cast<BYTE>(record->values.copy_byte);
  stream_write(stream, &copy_byte, 1);
  stream_wide_text(stream, record->values.label);
  stream_write(stream, record->values.states, sizeof record->values.states);
  stream_word(stream, record->flags);
  stream_word(stream, record->inherited);
  stream_link(stream, record->process);
  stream_word(stream, record->map_count);
}

// The part record data of a window record are its side lists; the first and the third word
// are written as they stand.
void stream_window_record(void* stream, WININFO* record) {
  stream_header(stream, STREAM_WINDOW_RECORD, record);
  stream_detinfo_part(stream, record);
  stream_link(stream, record->window);
  stream_word(stream, record->window_flags);
  stream_word(stream, static_cast<DWORD>(record->client_origin.x));
  stream_word(stream, static_cast<DWORD>(record->client_origin.y));
  stream_word(stream, static_cast<DWORD>(record->dialog_units[0]));
  stream_word(stream, static_cast<DWORD>(record->dialog_units[1]));
  stream_rect(stream, record->window_rect);
  stream_link(stream, record->application);
  stream_word(stream, record->style);
  stream_word(stream, record->ex_style);
  stream_word(stream, record->control_id);
  stream_word(stream, static_cast<DWORD>(record->default_type));
  stream_wide_text(stream, record->class_name);
  stream_wide_text(stream, record->window_text);
  stream_word(stream, record->window_kind);
  stream_word(stream, record->relation);
  stream_link(stream, record->side_lists[0]);
  stream_link(stream, record->side_lists[2]);
  stream_location(stream, record->visible_part);
}

void stream_object_part(void* stream, const Object* object) {
  stream_link(stream, object->list);
  RECT rect = {object->left, object->top, object->right, object->bottom};
  stream_rect(stream, rect);
  stream_link(stream, object->next);
  stream_link(stream, object->prev);
}

void stream_image(void* stream, const Base_bitmap* image) {
  stream_header(stream, STREAM_IMAGE, image);
  stream_word(stream, static_cast<DWORD>(image->kind));
  stream_word(stream, static_cast<DWORD>(image->width));
  stream_word(stream, static_cast<DWORD>(image->height));
  stream_word(stream, static_cast<DWORD>(image->bits_per_pixel));
  stream_word(stream, image->first_checksum);
}

void stream_image_piece(void* stream, Bitmap* piece) {
  stream_header(stream, STREAM_IMAGE_PIECE, piece);
  stream_object_part(stream, piece);
  stream_link(stream, piece->image);
  stream_word(stream, static_cast<DWORD>(piece->source_x));
  stream_word(stream, static_cast<DWORD>(piece->source_y));
  stream_word(stream, piece->colour);
  BYTE rop = static_cast<BYTE>(piece->rop);
  stream_write(stream, &rop, 1);
  if (piece->image != nullptr && stream_first_time(stream, piece->image))
    stream_image(stream, piece->image);
}

void stream_solid(void* stream, Solid* solid) {
  stream_header(stream, STREAM_SOLID, solid);
  stream_object_part(stream, solid);
  stream_word(stream, solid->colour);
}

void stream_object_list(void* stream, ObjectList* list) {
  stream_header(stream, STREAM_OBJECT_LIST, list);
  stream_link(stream, list->first);
  stream_word(stream, static_cast<DWORD>(list->width));
  stream_word(stream, static_cast<DWORD>(list->height));
  stream_link(stream, list->container);
  for (Object* object = list->first; object != nullptr; object = object->next) {
    int kind = object->kind();
    if (kind == OBJECT_KIND_BLIT || kind == OBJECT_KIND_IMAGE)
      stream_image_piece(stream, static_cast<Bitmap*>(object));
    else if (kind == OBJECT_KIND_SOLID)
      stream_solid(stream, static_cast<Solid*>(object));
  }
}

void stream_font(void* stream, const Base_font* font) {
  stream_header(stream, STREAM_FONT, font);
  stream_wide_text(stream, font->name);
  stream_write(stream, &font->logical.elfLogFont, sizeof font->logical.elfLogFont);
  stream_write(stream, font->logical.elfFullName, sizeof font->logical.elfFullName);
  stream_write(stream, font->logical.elfStyle, sizeof font->logical.elfStyle);
  stream_word(stream, static_cast<DWORD>(font->font_type));
  stream_word(stream, static_cast<DWORD>(font->flags));
  const BYTE reserved[2] = {};  // the model keeps nothing after the flags
  stream_write(stream, reserved, sizeof reserved);
}

void stream_style(void* stream, const Base_text* style) {
  stream_header(stream, STREAM_TEXT_STYLE, style);
  stream_word(stream, static_cast<DWORD>(style->points));
  stream_word(stream, static_cast<DWORD>(style->style_bits));
  stream_word(stream, static_cast<DWORD>(style->weight));
  stream_word(stream, static_cast<DWORD>(style->height));
  stream_word(stream, static_cast<DWORD>(style->ascent));
  stream_word(stream, style->colour);
  stream_word(stream, style->background);
  stream_link(stream, style->font);
  if (style->font != nullptr && stream_first_time(stream, style->font)) stream_font(stream, style->font);
}

void stream_character(void* stream, const Character* character) {
  stream_header(stream, STREAM_CHARACTER, character);
  stream_link(stream, character->next);
  stream_link(stream, character->prev);
  stream_link(stream, character->list);
  stream_word(stream, static_cast<DWORD>(character->anchor_x));
  stream_word(stream, static_cast<DWORD>(character->row));
  stream_word(stream, static_cast<DWORD>(character->advance));
  stream_word(stream, static_cast<DWORD>(character->left));
  stream_word(stream, character->code);
  stream_word(stream, character->drawn_code);
  stream_link(stream, character->style);
  if (character->style != nullptr && stream_first_time(stream, character->style))
    stream_style(stream, character->style);
}

void stream_character_list(void* stream, CharacterList* list) {
  stream_header(stream, STREAM_CHARACTER_LIST, list);
  stream_word(stream, static_cast<DWORD>(list->width));
  stream_word(stream, static_cast<DWORD>(list->height));
  for (int row = 0; row <= list->height; ++row)
    stream_link(stream, list->rows != nullptr ? list->rows[row] : nullptr);
  stream_link(stream, list->container);
  // Row by row from the top (GetNextChar gives the next row's first character), and along
  // each row by its neighbour links.
  for (Character* row = list->GetFirstChar(); row != nullptr; row = row->GetNextChar())
    for (Character* character = row; character != nullptr; character = character->next)
      stream_character(stream, character);
}

void stream_caret_region(void* stream, const crsr_rgn* region) {
  stream_header(stream, STREAM_CARET_REGION, region);
  stream_rect(stream, region->rect);
  BYTE rop = static_cast<BYTE>(region->raster_operation);
  stream_write(stream, &rop, 1);
  stream_word(stream, region->colour_word);
  stream_word(stream, region->flags);
  stream_word(stream, region->time);
  stream_word(stream, region->first_seen);
  stream_link(stream, region->container);
  stream_link(stream, region->next);
  stream_link(stream, region->prev);
}

}  // namespace

void stream_container(void* stream, Container* container) {
  stream_header(stream, STREAM_CONTAINER, container);
  stream_word(stream, static_cast<DWORD>(container->width));
  stream_word(stream, static_cast<DWORD>(container->height));
  stream_link(stream, &container->objects);
  stream_link(stream, &container->overlay);
  stream_link(stream, &container->characters);
  stream_link(stream, container->carets);
  for (crsr_rgn* region = container->carets; region != nullptr; region = region->next)
    stream_caret_region(stream, region);
  stream_object_list(stream, &container->objects);
  stream_object_list(stream, &container->overlay);
  stream_character_list(stream, &container->characters);
}

void stream_detection_record(DETINFO* record, void* stream) {
  if (record->detector() != WINDOW_DETECTOR) return;  // shape records write nothing
  stream_window_record(stream, static_cast<WININFO*>(record));
  for (DETINFO* child = record->first_child_record(); child != nullptr; child = child->next_record())
    child->stream(stream);
}
