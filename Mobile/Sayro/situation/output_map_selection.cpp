// Output-map record selection by the top window's class name, title and handle.
#include "output_map_selection.h"

#include "applications.h"
#include "area.h"
#include "heap_strings.h"
#include "output_atlas.h"
#include "patterns.h"
#include "reader_settings.h"
#include "focus_stage_links.h"
#include "wininfo.h"

namespace {

WCHAR* current_class = nullptr;
WCHAR* current_title = nullptr;
WCHAR* remembered_class = nullptr;
WCHAR* remembered_title = nullptr;
HWND last_window = nullptr;

constexpr DWORD SELECT_FOR_WINDOW = SELECT_REQUEST_MAGNIFIER;
constexpr DWORD SELECT_DEFAULT = SELECT_REQUEST_MAGNIFIER | SELECT_DEFAULT_RECORD;

bool panel_uses_default_settings() {
  return reader_settings != nullptr && reader_settings->global.panel_use_default_settings != 0;
}

Applic* window_application(const WININFO* record) {
  return record->application != nullptr ? record->application->owner : nullptr;
}

// Remembers the window's names; true when they or the handle differ from the last ones.
bool note_window(const WININFO* record) {
  const WCHAR* class_name = record->class_name;
  Applic* owner = window_application(record);
  if (owner != nullptr && (owner->flags & APPLIC_OWN)) class_name = READER_OWN_MAP_CLASS;
  SetString(&current_class, class_name);
  SetString(&current_title, record->window_text);
  bool changed = !compare_string(class_name, remembered_class) ||
                 !compare_string(record->window_text, remembered_title) ||
                 record->window != last_window;
  SetString(&remembered_class, class_name);
  SetString(&remembered_title, record->window_text);
  return changed;
}

}  // namespace

void select_output_map_for(Area* top_window_area, Applic* situation_application) {
  if (top_window_area == nullptr) return;
  const FOCUS_STAGE_LINKS& links = focus_stage_links();
  WININFO* record = top_window_area->window_record;
  bool changed = false;
  if (record == nullptr || record->window == nullptr) {
    select_output_map(panel_uses_default_settings() ? SELECT_DEFAULT : SELECT_FOR_WINDOW,
                      remembered_class, remembered_title);
  } else if (top_window_area->type != ALTTAB && top_window_area->type != TIP) {
    changed = note_window(record);
  }
  if (changed || links.output_map_changed()) {
    bool own = situation_application != nullptr && situation_application == self_applic();
    select_output_map(own && panel_uses_default_settings() ? SELECT_DEFAULT : SELECT_FOR_WINDOW,
                      remembered_class, remembered_title);
    links.refresh_window_title();
  }
  if (record != nullptr) last_window = record->window;
}

const WCHAR* reader_current_window_class() { return current_class; }
const WCHAR* reader_current_window_title() { return current_title; }
const WCHAR* reader_remembered_window_class() { return remembered_class; }
const WCHAR* reader_remembered_window_title() { return remembered_title; }

void free_focus_text_buffers() {
  DeleteString(&current_class);
  DeleteString(&current_title);
  DeleteString(&remembered_class);
  DeleteString(&remembered_title);
  last_window = nullptr;
}
