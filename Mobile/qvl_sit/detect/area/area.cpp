#include "area.h"

#include <new>

#include <string.h>

#include "applications.h"
#include "detect_filter.h"
#include "detection_lock.h"
#include "heap_strings.h"
#include "mstring.h"

namespace {

// The applications' own counting unless a test installs another.
APPLIC_REFERENCES applic_references = {hold_applic_reference, release_applic_reference};

void hold_applic(Applic* application) {
  if (application != nullptr && applic_references.hold != nullptr)
    applic_references.hold(application);
}

void release_applic(Applic** application) {
  if (*application != nullptr && applic_references.release != nullptr)
    applic_references.release(*application);
  *application = nullptr;
}

void delete_text(MSTRING** text) {
  delete *text;
  *text = nullptr;
}

}  // namespace

void set_applic_references(const APPLIC_REFERENCES* references) {
  applic_references =
      references != nullptr ? *references : APPLIC_REFERENCES{hold_applic_reference, release_applic_reference};
}

void set_area_application(Area* area, Applic* application) {
  hold_applic(application);
  release_applic(&area->application);
  area->application = application;
}

Area::Area(unsigned long count) { set_context(count, nullptr); }

Area::Area(const Area* model) {
  flags |= model->flags & AREA_FLAG_INHERITED;
  flags2 |= model->flags2 & AREA_FLAG2_INHERITED;
  states[static_cast<int>(AREA_STATE::ime_on_top)] =
      model->states[static_cast<int>(AREA_STATE::ime_on_top)];
  set_context(model->context_count, model->context_words);
}

Area::Area(const Area* source, Area* parent_area) : Tree(parent_area) {
  SetType(source->type);
  memcpy(value_struct, source->value_struct, sizeof value_struct);
  copy_byte = source->copy_byte;
  memcpy(states, source->states, sizeof states);
  NewString_CopyNULL(&label, source->label);
  confidence = source->confidence;
  monitor_action = source->monitor_action;
  braille_hook_action = source->braille_hook_action;
  flags2 |= source->flags2 & (AREA_FLAG2_MONITOR_ACTION | AREA_FLAG2_BRAILLE_HOOK_ACTION);
  flags2 |= source->flags2 & AREA_FLAG2_INHERITED;
  if (parent_area != nullptr) flags2 |= parent_area->flags2 & AREA_FLAG2_INHERITED;
  detection_info = source->detection_info;
  window_record = source->window_record;
  shape_record = source->shape_record;
  placing_record = source->placing_record;
  rule = source->rule;
  copy_loc(&loc, &source->loc);
  copy_loc(&visible_loc, &source->visible_loc);
  visibility = source->visibility;
  detector = source->detector;
  // The filter and the application are shared with the source: taken under the locks that
  // guard them, in their order.
  detect_lock();
  process_lock();
  application = source->application;
  hold_applic(application);
  if (source->filter != nullptr) filter = source->filter->Open();
  process_unlock();
  detect_unlock();
  set_context(source->context_count, source->context_words);
  if (source->extra != nullptr) extra = new (std::nothrow) AreaExtra(*source->extra);
}

Area::~Area() {
  delete_loc_region(&loc);
  delete_loc_region(&visible_loc);
  if ((flags2 & AREA_FLAG2_NOT_OWNER) == 0) {
    close_filter(&filter);
    release_applic(&application);
  }
  delete_text(&text);
  delete_text(&second_text);
  delete_text(&tag);
  release_area_extra(&extra);
  delete[] context_words;
  context_words = nullptr;
  DeleteString(&help);
  DeleteString(&function);
  DeleteString(&label);
}

void Area::set_context(DWORD count, const DWORD* words) {
  context_count = count;
  if (count == 0) return;
  context_words = new (std::nothrow) DWORD[count];
  if (context_words == nullptr) {
    context_count = 0;
    return;
  }
  for (DWORD i = 0; i < count; ++i) context_words[i] = words != nullptr ? words[i] : 0;
}

void Area::SetType(AREA_TYPE t) {
  type = t;
  type_info = &area_data[t];
  flags |= type_info->default_flags;
}

int Area::in_area(const Area* area, AREA_TYPE t) {
  for (; area != nullptr; area = area->parent_area())
    if (area->type == t) return 1;
  return 0;
}

Area* Area::find_type(Area* area, AREA_TYPE t) {
  for (; area != nullptr; area = area->next_area())
    if (area->type == t) return area;
  return nullptr;
}

const location* Area::seen_location() const {
  if (visibility == AREA_FULLY_VISIBLE) return &loc;
  if (visibility == AREA_PARTLY_VISIBLE) return &visible_loc;
  return nullptr;
}

AreaExtra* Area::extra_for_position() {
  if (extra == nullptr) extra = new (std::nothrow) AreaExtra();
  if (extra != nullptr) flags |= AREA_FLAG_SCROLL_POSITION | AREA_FLAG_SCROLLED;
  return extra;
}

void Area::extra_pos(long x, long y) {
  if (AreaExtra* record = extra_for_position()) record->set_extra_pos(x, y);
}

void Area::extra_pos(long p0, long p1, long p2, long p3, const RECT* r) {
  if (AreaExtra* record = extra_for_position()) record->set_extra_pos(p0, p1, p2, p3, r);
}

Area* new_Area(const Area* model) {
  Area* area = new Area(model);
  if (area != nullptr) area->flags2 |= AREA_FLAG2_NOT_OWNER | AREA_FLAG2_NEW_AREA;
  return area;
}

void delete_Area(Area** area) {
  if (*area == nullptr) return;
  delete *area;
  *area = nullptr;
}
