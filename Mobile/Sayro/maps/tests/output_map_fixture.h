// Small application maps for the tests: a map with named records and window patterns, the
// settings object they hang in, and links that record what a selection applies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heap_strings.h"
#include "kernel/internal/clock.h"
#include "map_base.h"
#include "output_atlas.h"
#include "reader_settings.h"
#include "settings_schema.h"

// Sets the settings lookup's entries to the map code's, as the program's wiring does.
inline void use_output_map_links() {
  CURRENT_MAP_LINKS links = current_map_links();
  fill_output_map_links(&links);
  set_current_map_links(&links);
}

inline FILETIME file_time(WORD year, WORD month, WORD day) {
  SYSTEMTIME time = {};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  FILETIME result;
  SystemTimeToFileTime(&time, &result);
  return result;
}

// The virtual clock, standing at the start of that day.
inline void start_virtual_clock_at(WORD year, WORD month, WORD day) {
  host::clock::use_virtual(true);
  SYSTEMTIME now = {};
  now.wYear = year;
  now.wMonth = month;
  now.wDay = day;
  SetSystemTime(&now);
}

// A map named `name`, in no list, whose first record is the default record.
inline Output_Atlas* new_output_map(const WCHAR* name) {
  auto* map = new Output_Atlas();
  SetString(&map->name, name);
  auto* default_record = new Output_Map(&map->records_head, &map->records_tail);
  default_record->set_name(u"Default");
  map->current = default_record;
  return map;
}

// A record with one window rule (null patterns stay missing).
inline Output_Map* add_record(Output_Atlas* map, const WCHAR* name, const WCHAR* class_pattern,
                              const WCHAR* title_pattern) {
  auto* record = new Output_Map(&map->records_head, &map->records_tail);
  record->set_name(name);
  auto* rule = new MapRule(&record->rules_head, &record->rules_tail);
  NewString_CopyNULL(&rule->record.classname, class_pattern);
  NewString_CopyNULL(&rule->record.windowname, title_pattern);
  return record;
}

inline std::u16string text_of(const WCHAR* text) { return text != nullptr ? text : u"(null)"; }

inline std::u16string record_name(const Output_Map* record) {
  return record != nullptr ? text_of(record->name) : u"(none)";
}

// What the selection reached of the reader core, the lifecycle and the magnifier.
struct SelectionRecorder {
  static std::vector<std::string> calls;
  static const WCHAR* window_class;
  static const WCHAR* window_title;
  static const WCHAR* remembered_class;
  static const WCHAR* remembered_title;

  static void apply() { calls.push_back("apply"); }
  static int request(DWORD bits) {
    calls.push_back("request " + std::to_string(bits));
    return 100 + static_cast<int>(bits);
  }
  static int update(DWORD bits) {
    calls.push_back("update " + std::to_string(bits));
    return 200 + static_cast<int>(bits);
  }
  static const MAP_SELECTION_LINKS* links() {
    static const MAP_SELECTION_LINKS recording = {
        [] { return window_class; },     [] { return window_title; },
        [] { return remembered_class; }, [] { return remembered_title; },
        apply,                           request,
        update};
    return &recording;
  }
};
inline std::vector<std::string> SelectionRecorder::calls;
inline const WCHAR* SelectionRecorder::window_class = nullptr;
inline const WCHAR* SelectionRecorder::window_title = nullptr;
inline const WCHAR* SelectionRecorder::remembered_class = nullptr;
inline const WCHAR* SelectionRecorder::remembered_title = nullptr;

// A settings object in force, the recording links, and no maps or marks left afterwards.
class OutputMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader_settings = new ReaderSettings;
    SelectionRecorder::calls.clear();
    SelectionRecorder::window_class = SelectionRecorder::window_title = nullptr;
    SelectionRecorder::remembered_class = SelectionRecorder::remembered_title = nullptr;
    set_map_selection_links(SelectionRecorder::links());
  }
  void TearDown() override {
    set_map_selection_links(nullptr);
    delete_output_atlases();
    delete reader_settings;
    reader_settings = nullptr;
    save_requested = 0;
    map_changed_mark = 0;
  }
};
