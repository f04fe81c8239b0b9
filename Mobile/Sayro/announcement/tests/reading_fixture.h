// What the tests of the reading of areas and the say functions share: areas made one by one
// (each unlinked and deleted at the end), and the words an utterance holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area.h"
#include "heap_strings.h"
#include "mstring.h"
#include "reader_pools.h"
#include "reader_tables_fixture.h"
#include "utterance.h"

// The utterance's characters below 128, blocks set apart by one space.
inline std::string spoken(UString& u) {
  u.flush();
  WCHAR* plain = u.plain_text(2);
  std::string out;
  for (const WCHAR* c = plain; c != nullptr && *c != 0; ++c) {
    char ch = *c < 128 ? static_cast<char>(*c) : '?';
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  DeleteString(&plain);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class MadeAreas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pool_startup();
    init_area_type_filters();
  }
  void TearDown() override {
    for (auto area = made.rbegin(); area != made.rend(); ++area) {
      (*area)->parent = nullptr;
      (*area)->first_child = nullptr;
      (*area)->next = nullptr;
      delete *area;
    }
    made.clear();
  }
  Area* make(AREA_TYPE type, Area* parent, RECT where = {0, 0, 100, 10},
             const WCHAR* text = nullptr) {
    Area* area = new Area(&model, parent);
    area->SetType(type);
    copy_loc(&area->loc, &where);
    if (text != nullptr) create_mstring(&area->text, text, &area->loc, 0, 0, 0);
    made.push_back(area);
    return area;
  }

  InstalledReaderTables installed;
  Area model{0ul};
  std::vector<Area*> made;
};
