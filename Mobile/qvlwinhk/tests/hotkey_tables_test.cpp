// The views of the published hot-key tables: names, sizes, remapping and refusals.
#include <string.h>

#include "winhook_fixture.h"

using namespace winhook_test;

TEST_F(Winhook, AChangedCountRemapsUnderANewNameAndAnUnchangedOneReuses) {
  HOTKEYLISTS_LOCAL& local = *get_hotkeylists_local();
  void* first_view = local.view;
  WCHAR name[HOTKEY_NAME_CHARS];
  memset(name, 0x55, sizeof name);
  adjust_hotkey_data(name);
  EXPECT_EQ(0, name[0]);
  EXPECT_EQ(first_view, local.view);

  get_hotkeylists()->entries_per_mode = 300;
  adjust_hotkey_data(name);
  EXPECT_EQ(std::u16string(u"HOT_KEY_DATA2007_300"), std::u16string(name));
  EXPECT_EQ(300, local.mapped_count);
  EXPECT_EQ(300u * 264u, local.size);
  auto* entries = static_cast<HOTKEY_ENTRY*>(local.view);
  for (DWORD mode = 0; mode < HOTKEY_MODES; ++mode) {
    EXPECT_EQ(300u, local.modes[mode].count);
    EXPECT_EQ(entries + mode * 300, local.modes[mode].entries);
  }
}

TEST_F(Winhook, EachSetHasItsOwnNamedMappingThatOtherViewsShare) {
  struct Row {
    void (*adjust)(LPWSTR);
    HOTKEYLISTS* lists;
    HOTKEYLISTS_LOCAL* local;
    const char16_t* name;
  } rows[] = {
      {adjust_hotkey_data, get_hotkeylists(), get_hotkeylists_local(), u"HOT_KEY_DATA2007_128"},
      {dynamic_adjust_hotkey_data, get_dynamic_hotkeylists(), get_dynamic_hotkeylists_local(),
       u"HOT_KEY_DATA_DYN2007_128"},
      {braille_adjust_hotkey_data, get_braille_hotkeylists(), get_braille_hotkeylists_local(),
       u"HOT_KEY_DATA_BRL2007_128"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(reinterpret_cast<const char*>(row.name));
    row.lists->entries_per_mode = 128;
    WCHAR name[HOTKEY_NAME_CHARS];
    row.adjust(name);
    ASSERT_EQ(std::u16string(row.name), std::u16string(name));
    HANDLE other = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, row.name);
    ASSERT_NE(nullptr, other);
    auto* view =
        static_cast<HOTKEY_ENTRY*>(MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 128 * 264));
    ASSERT_NE(nullptr, view);
    view[21 * 128 + 127] = HOTKEY_ENTRY{1, 2, 3};
    EXPECT_EQ(3u, row.local->modes[21].entries[127].action);
    UnmapViewOfFile(view);
    CloseHandle(other);
  }
}

TEST_F(Winhook, AnExistingMappingTooSmallForTheTablesIsRefused) {
  HANDLE small = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100,
                                    u"HOT_KEY_DATA_BRL2007_300");
  ASSERT_NE(nullptr, small);
  get_braille_hotkeylists()->entries_per_mode = 300;
  WCHAR name[HOTKEY_NAME_CHARS] = u"old";
  SetLastError(sentinel_error);
  braille_adjust_hotkey_data(name);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(0, name[0]);
  HOTKEYLISTS_LOCAL& local = *get_braille_hotkeylists_local();
  EXPECT_EQ(nullptr, local.view);
  EXPECT_EQ(nullptr, local.mapping);
  EXPECT_EQ(nullptr, local.modes[0].entries);
  CloseHandle(small);
}

TEST_F(Winhook, AnImpossibleCountMapsNothingAndMatchingLetsKeysThrough) {
  get_hotkeylists()->entries_per_mode = 0x40000000;
  WCHAR name[HOTKEY_NAME_CHARS];
  SetLastError(sentinel_error);
  adjust_hotkey_data(name);
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(nullptr, get_hotkeylists_local()->view);
  tap('A');
  EXPECT_TRUE(take_posts(reader).empty());
  EXPECT_TRUE(take_posts(detect).empty());
  bool delivered = false;
  for (const Posted& p : take_posts(focus)) delivered |= p.message == WM_KEYDOWN && p.wParam == 'A';
  EXPECT_TRUE(delivered);
}

TEST_F(Winhook, CloseReleasesThisProcesssViews) {
  EXPECT_NE(nullptr, get_hotkeylists_local()->view);
  EXPECT_EQ(0, Close_winhook(0));
  EXPECT_EQ(nullptr, get_hotkeylists_local()->view);
  EXPECT_EQ(nullptr, get_dynamic_hotkeylists_local()->view);
  EXPECT_EQ(nullptr, hook_state().detect_window);
  EXPECT_EQ(nullptr, hook_state().hooks[0]);
}
