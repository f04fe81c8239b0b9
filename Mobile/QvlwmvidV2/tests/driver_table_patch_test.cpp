// Patching the driver's table and reading where it is: the 16 hooked slots, restoring, faults
// while reading or writing, and the registry record that must name the table.
#include <gtest/gtest.h>

#include <string.h>

#include "drawing_hooks.h"
#include "driver_table_patch.h"
#include "interceptor_settings.h"
#include "library_entry.h"
#include "test_graphics.h"

namespace {

// A table whose every entry is set, each to its own value.
DRVENABLEDATA full_table() {
  DRVENABLEDATA table;
  auto slots = reinterpret_cast<uintptr_t*>(&table);
  for (int slot = 0; slot < DRV_SLOT_COUNT; ++slot) slots[slot] = 0x7000 + slot * 4;
  return table;
}

int differing_slots(const DRVENABLEDATA& a, const DRVENABLEDATA& b) {
  auto x = reinterpret_cast<void* const*>(&a);
  auto y = reinterpret_cast<void* const*>(&b);
  int count = 0;
  for (int slot = 0; slot < DRV_SLOT_COUNT; ++slot) count += x[slot] != y[slot] ? 1 : 0;
  return count;
}

void set_table_record(const DWORD* address, const DWORD* length) {
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, GDI_TABLE_KEY);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, GDI_TABLE_KEY, 0, nullptr, 0, 0, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  if (address != nullptr)
    RegSetValueExW(key, u"DA", 0, REG_DWORD, reinterpret_cast<const BYTE*>(address), 4);
  if (length != nullptr)
    RegSetValueExW(key, u"TL", 0, REG_DWORD, reinterpret_cast<const BYTE*>(length), 4);
  RegCloseKey(key);
}

class DriverTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_test_graphics());
    remove_interceptor_log();
  }
  DRVENABLEDATA hooks = interceptor_hook_table();
  DRVENABLEDATA needing = hooks_needing_driver_entry();
  DRVENABLEDATA driver_entries{};
};

TEST_F(DriverTable, SixteenSlotsArePatchedAndRestored) {
  DRVENABLEDATA table = full_table();
  const DRVENABLEDATA original = table;
  DriverTablePatch patch;
  ASSERT_TRUE(patch.patch(reinterpret_cast<uintptr_t>(&table), sizeof(table), hooks, needing,
                          driver_entries));
  EXPECT_EQ(differing_slots(table, original), 16);
  EXPECT_EQ(table.DrvBitBlt, hooks.DrvBitBlt);
  EXPECT_EQ(table.DrvEscape, hooks.DrvEscape);
  EXPECT_EQ(table.DrvFillPath, original.DrvFillPath) << "not a hooked slot";
  EXPECT_EQ(memcmp(&driver_entries, &original, sizeof(original)), 0);
  EXPECT_FALSE(patch.patch(reinterpret_cast<uintptr_t>(&table), sizeof(table), hooks, needing,
                           driver_entries))
      << "patched once";
  ASSERT_TRUE(patch.restore());
  EXPECT_EQ(memcmp(&table, &original, sizeof(original)), 0);
  EXPECT_FALSE(patch.is_patched());
}

TEST_F(DriverTable, GradientAndAlphaHooksNeedTheDriversEntries) {
  DRVENABLEDATA table = full_table();
  table.DrvGradientFill = nullptr;
  table.DrvAlphaBlend = nullptr;
  const DRVENABLEDATA original = table;
  DriverTablePatch patch;
  ASSERT_TRUE(patch.patch(reinterpret_cast<uintptr_t>(&table), sizeof(table), hooks, needing,
                          driver_entries));
  EXPECT_EQ(differing_slots(table, original), 14);
  EXPECT_EQ(table.DrvGradientFill, nullptr);
  patch.restore();
}

TEST_F(DriverTable, UnreadableTableIsLeftUnpatched) {
  DriverTablePatch patch;
  EXPECT_FALSE(patch.patch(0x1000, sizeof(DRVENABLEDATA), hooks, needing, driver_entries));
  EXPECT_FALSE(patch.is_patched());
  EXPECT_EQ(read_interceptor_log(), "Reading orginal jump table failed\n");
}

TEST_F(DriverTable, ReadOnlyTableIsLeftAsItWas) {
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(page, nullptr);
  DRVENABLEDATA original = full_table();
  memcpy(page, &original, sizeof(original));
  DWORD previous = 0;
  ASSERT_TRUE(VirtualProtect(page, 4096, PAGE_READONLY, &previous));
  DriverTablePatch patch;
  EXPECT_FALSE(patch.patch(reinterpret_cast<uintptr_t>(page), sizeof(DRVENABLEDATA), hooks,
                           needing, driver_entries));
  EXPECT_EQ(memcmp(page, &original, sizeof(original)), 0);
  EXPECT_EQ(read_interceptor_log(), "Patching jump table failed\n");
  VirtualFree(page, 0, MEM_RELEASE);
}

TEST_F(DriverTable, RestoreLeavesATableRewrittenSinceAlone) {
  DRVENABLEDATA table = full_table();
  DriverTablePatch patch;
  ASSERT_TRUE(patch.patch(reinterpret_cast<uintptr_t>(&table), sizeof(table), hooks, needing,
                          driver_entries));
  DRVENABLEDATA rewritten{};  // its owner gave it back, zeroed
  table = rewritten;
  EXPECT_FALSE(patch.restore());
  EXPECT_EQ(differing_slots(table, rewritten), 0);
}

TEST_F(DriverTable, MissingOrBadTableRecordLogsParamErrorAndPatchesNothing) {
  const DWORD address = 0x00100000, zero = 0, whole = sizeof(DRVENABLEDATA), too_long = 120,
              odd = 6;
  struct Case {
    const char* name;
    const DWORD* address;
    const DWORD* length;
  } cases[] = {{"no DA", nullptr, &whole},
               {"DA 0", &zero, &whole},
               {"no TL", &address, nullptr},
               {"TL past the table", &address, &too_long},
               {"TL not whole entries", &address, &odd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remove_interceptor_log();
    set_table_record(c.address, c.length);
    InterceptorSettings settings;
    EXPECT_FALSE(read_interceptor_settings(settings));
    EXPECT_EQ(read_interceptor_log(), "Param error\n");
  }
  InterceptorState state;
  EXPECT_FALSE(interceptor_load(state));
  EXPECT_FALSE(state.patch.is_patched());
  EXPECT_FALSE(state.initialised);
}

TEST_F(DriverTable, SettingsNameTheTableAndTheCallbacks) {
  const DWORD address = 0x00100000, whole = sizeof(DRVENABLEDATA);
  set_table_record(&address, &whole);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, GDI_CALLBACKS_KEY, 0, nullptr, 0, 0,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD clip_start = 0x12340, path_step = 0x56780;
  RegSetValueExW(key, u"CS", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&clip_start), 4);
  RegSetValueExW(key, u"PE", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&path_step), 4);
  RegDeleteValueW(key, u"CE");
  RegCloseKey(key);
  InterceptorSettings settings;
  ASSERT_TRUE(read_interceptor_settings(settings));
  EXPECT_EQ(settings.table_address, 0x00100000u);
  EXPECT_EQ(settings.table_length, sizeof(DRVENABLEDATA));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(settings.engine.clip_enum_start), clip_start);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(settings.engine.path_enum), path_step);
  EXPECT_EQ(settings.engine.clip_enum, nullptr) << "a value not written stays null";
}

}  // namespace
