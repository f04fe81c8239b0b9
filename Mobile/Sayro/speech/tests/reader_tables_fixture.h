// The reader's level and style tables installed for one test and removed after it, with the
// links of speech composition in their "No Speech" state before and after.
#pragma once

#include "char_tables.h"
#include "levels.h"
#include "speech_links.h"

struct InstalledReaderTables {
  InstalledReaderTables() {
    reset_speech_links();
    reader_level_table = &table;
    reader_style_table = &styles;
  }
  ~InstalledReaderTables() {
    reader_level_table = nullptr;
    reader_style_table = nullptr;
    reader_char_tables = nullptr;
    forced_reading_kind = 0;
    reset_speech_links();
  }
  InstalledReaderTables(const InstalledReaderTables&) = delete;
  InstalledReaderTables& operator=(const InstalledReaderTables&) = delete;

  LevelTable table;
  StyleTable styles;
};
