// Application map files for the tests: a device root with a settings and a defaults folder,
// a fixed clock and queued identifiers, hand-made map files, and maps written and read back.
#pragma once

#include <host/com_switches.h>

#include <filesystem>
#include <string>

#include "atlas_files.h"
#include "output_atlas_files.h"
#include "output_map_fixture.h"
#include "settings_files.h"
#include "settings_tables.h"
#include "testing/device_root_fixture.h"

inline FILETIME day_of_2026(WORD month, WORD day) { return file_time(2026, month, day); }

// The bytes of a map file, item by item.
class MapFileBytes {
 public:
  MapFileBytes& magic() { return append("ATL!"); }
  MapFileBytes& section(WORD id) { return word(id); }
  MapFileBytes& end() { return word(0); }
  MapFileBytes& raw(WORD id, const void* data, int size) {
    word(id);
    bytes_ += static_cast<char>(size);
    bytes_.append(static_cast<const char*>(data), size);
    return *this;
  }
  MapFileBytes& dword(WORD id, DWORD value) { return raw(id, &value, 4); }
  MapFileBytes& word_field(WORD id, WORD value) { return raw(id, &value, 2); }
  MapFileBytes& byte_field(WORD id, BYTE value) { return raw(id, &value, 1); }
  MapFileBytes& text(WORD id, const std::u16string& text) {
    word(id);
    bytes_ += static_cast<char>(192);
    word(static_cast<WORD>(text.size() * 2));
    bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return *this;
  }
  MapFileBytes& narrow(WORD id, const std::string& text) {
    word(id);
    bytes_ += static_cast<char>(193);
    word(static_cast<WORD>(text.size()));
    bytes_ += text;
    return *this;
  }
  MapFileBytes& append(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  // "ATL!", compatibility 1 and the map section opened with a name, version 1 and flags.
  MapFileBytes& map_start(const std::u16string& name, DWORD flags = ATLAS_OUTPUT) {
    magic().dword(1723, 1).section(42).dword(1988, 1).text(1100, name);
    const FILETIME changed = day_of_2026(2, 1);
    raw(1628, &changed, 8);
    return dword(1102, flags);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  MapFileBytes& word(WORD value) {
    bytes_.append(reinterpret_cast<const char*>(&value), 2);
    return *this;
  }
  std::string bytes_;
};

// The folders of the maps, the clock at 2026-03-04 and no identifiers queued; no maps and
// no marks left afterwards.
class MapFilesTest : public OutputMapTest {
 protected:
  void SetUp() override {
    OutputMapTest::SetUp();
    start_virtual_clock_at(2026, 3, 4);
    root_.write_file("Settings/keep.txt", "");
    root_.write_file("Defaults/keep.txt", "");
    wcscpy(settingspath, u"\\Settings");
    wcscpy(defaultspath, u"\\Defaults");
    custom_settingspath = 1;
    atlas_first_save_done = 0;
    setup_settings_tables();
  }
  void TearDown() override {
    host::clear_queued_guids();
    host::clock::use_virtual(false);
    settingspath[0] = defaultspath[0] = 0;
    custom_settingspath = 0;
    atlas_first_save_done = 0;
    special_access = nullptr;
    old_map_fields_seen = 0;
    saving_closed = 0;
    OutputMapTest::TearDown();
  }

  void write_file(const std::string& relative_path, const std::string& bytes) const {
    root_.write_file(relative_path, bytes);
  }
  bool exists(const std::string& relative_path) const {
    return std::filesystem::exists(root_.path() / relative_path);
  }
  // The file written into the settings folder and read back; null when it cannot be.
  Output_Atlas* write_and_read(Output_Atlas* map) const {
    if (!write_atlas_file(map, settingspath)) return nullptr;
    return read_map_file(settingspath, map->file_name, MAP_KIND_OUTPUT, 0, nullptr);
  }
  Output_Atlas* read_settings_file(const WCHAR* name, Output_Atlas* existing = nullptr) const {
    return read_map_file(settingspath, name, MAP_KIND_OUTPUT, 0, existing);
  }

  host::testing::TemporaryDeviceRoot root_{"reader_map_files"};
};
