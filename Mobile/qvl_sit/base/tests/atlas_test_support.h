// Small hand-made maps and applications for the tests of maps in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string.h>

#include "applications.h"
#include "atlas_lists.h"
#include "atlas_rule.h"
#include "detect_atlas.h"
#include "heap_strings.h"

struct ApplicDeleter {
  void operator()(Applic* application) const { delete application; }
};
using ApplicHandle = std::unique_ptr<Applic, ApplicDeleter>;

// An application in no list: lower-case module path, version a.b.c.d, company, description
// and product.
inline ApplicHandle make_application(const char* module_path, WORD a = 1, WORD b = 0, WORD c = 0,
                                     WORD d = 0, const WCHAR* company = u"Acme Ltd",
                                     const WCHAR* description = u"Reckoner",
                                     const WCHAR* product = u"Reckoner Suite") {
  ApplicHandle application(new Applic(nullptr, module_path, nullptr));
  application->file_version[1] = (DWORD(a) << 16) | b;
  application->file_version[0] = (DWORD(c) << 16) | d;
  SetString(&application->company, company);
  SetString(&application->description, description);
  SetString(&application->product, product);
  return application;
}

// A detection map named `name`, in no list.
inline Detect_Atlas* make_map(const WCHAR* name, DWORD extra_flags = 0) {
  auto* map = new Detect_Atlas();
  SetString(&map->name, name);
  map->flags |= extra_flags;
  return map;
}

inline int rule_count(const Atlas* map) {
  int count = 0;
  for (AtlasRule* rule = map->first_atlas_rule(); rule != nullptr; rule = rule->next_rule()) ++count;
  return count;
}

inline int log_count(const Atlas* map) {
  int count = 0;
  for (AtlasLog* entry = map->first_log(); entry != nullptr; entry = entry->next_entry()) ++count;
  return count;
}

// Empties the three map lists after each test.
class MapListTest : public ::testing::Test {
 protected:
  void TearDown() override { delete_atlas_list(); }
};
