#include <gtest/gtest.h>
#include <host/message_box_script.h>

#include "compatibility.h"
#include "device_environment.h"
#include "menu_item_insertion.h"

#include <string>

namespace {

using common_test::sentinel_error;

struct FolderCase {
  const char* what;
  const char16_t* template_folder;
  const char16_t* new_folder;
  BOOL result;
  DWORD error;  // sentinel_error: left alone
};

TEST(Compatibility, CreateDirectoryExCreatesTheNewFolderAndIgnoresTheTemplate) {
  constexpr FolderCase cases[] = {
      {"template missing", u"\\No Such Template", u"\\Compat Folder", TRUE, sentinel_error},
      {"no template", nullptr, u"\\Compat Folder\\Inner", TRUE, sentinel_error},
      {"folder exists", u"\\Windows", u"\\Compat Folder", FALSE, ERROR_ALREADY_EXISTS},
      {"parent missing", u"\\Windows", u"\\Missing\\Inner", FALSE, ERROR_PATH_NOT_FOUND},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(sentinel_error);
    EXPECT_EQ(ce_CreateDirectoryEx(c.template_folder, c.new_folder, nullptr), c.result);
    EXPECT_EQ(GetLastError(), c.error);
    DWORD attributes = GetFileAttributesW(c.new_folder);
    EXPECT_EQ(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY),
              c.error != ERROR_PATH_NOT_FOUND);
  }
  EXPECT_EQ(GetFileAttributesW(u"\\No Such Template"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(RemoveDirectoryW(u"\\Compat Folder\\Inner"));
  EXPECT_TRUE(RemoveDirectoryW(u"\\Compat Folder"));
}

TEST(Compatibility, ChangeDisplaySettingsPassesTheRecordToThePrimaryDisplay) {
  DEVMODEW mode = {};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_DISPLAYQUERYORIENTATION;
  mode.dmDisplayOrientation = 0xFF;
  EXPECT_EQ(ce_ChangeDisplaySettings(&mode, CDS_TEST), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(mode.dmDisplayOrientation, static_cast<DWORD>(DMDO_0));

  mode.dmFields = DM_DISPLAYORIENTATION;
  mode.dmDisplayOrientation = DMDO_90;
  EXPECT_EQ(ce_ChangeDisplaySettings(&mode, CDS_TEST), DISP_CHANGE_BADMODE);

  DEVMODEW current = {};
  current.dmSize = sizeof(current);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current));
  current.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  EXPECT_EQ(ce_ChangeDisplaySettings(&current, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST(Compatibility, AHatchBrushIsASolidBrushOfTheColour) {
  HBRUSH brush = ce_CreateHatchBrush(3, RGB(10, 20, 30));
  ASSERT_NE(brush, nullptr);
  LOGBRUSH description = {0xEE, 0xEE, 0xEE};
  ASSERT_EQ(GetObjectW(brush, sizeof(description), &description),
            static_cast<int>(sizeof(description)));
  EXPECT_EQ(description.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(description.lbColor, RGB(10, 20, 30));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Compatibility, GraphicsThePlatformLacksDoNothingAndGiveNoRegion) {
  const POINT triangle[] = {{0, 0}, {10, 0}, {5, 10}};
  BYTE bits[16] = {};
  SetLastError(sentinel_error);
  EXPECT_EQ(ce_CreateEllipticRgn(0, 0, 10, 10), nullptr);
  EXPECT_EQ(ce_CreatePolygonRgn(triangle, 3, 1), nullptr);
  EXPECT_EQ(ce_GetDIBits(nullptr, nullptr, 0, 1, bits, nullptr, 0), 0);
  EXPECT_EQ(ce_SetMapMode(nullptr, 1), 0);
  EXPECT_EQ(GetLastError(), sentinel_error);
  EXPECT_TRUE(ce_Beep(600, 30));
}

TEST(Compatibility, FolderBrowsingSaysItIsNotSupportedAndChoosesNothing) {
  host::take_message_box_calls();
  BYTE browse_information[32] = {};
  EXPECT_EQ(ce_SHBrowseForFolder(browse_information), nullptr);
  std::vector<host::MessageBoxCall> calls = host::take_message_box_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_EQ(calls[0].text, u"SHBrowseForFolder not supported");
  EXPECT_EQ(calls[0].caption, u"CE_SDK");
  EXPECT_EQ(calls[0].type, static_cast<UINT>(0x30));
}

struct MenuCase {
  const char* what;
  UINT type, state;
  HMENU sub_menu;
  UINT identifier;
  BOOL by_position;
  UINT flags;
  UINT_PTR inserted_identifier;
};

TEST(Compatibility, AMenuItemRecordBecomesFlagsAndAnIdentifier) {
  HMENU sub_menu = reinterpret_cast<HMENU>(0x1234);
  const MenuCase cases[] = {
      {"plain string item", 0x0000, 0x0000, nullptr, 101, FALSE, 0x0000, 101},
      {"radio-check dropped, state kept", 0x0200, 0x0008, nullptr, 102, FALSE, 0x0008, 102},
      {"separator by position", 0x0800, 0x0003, nullptr, 0, TRUE, 0x0C03, 0},
      {"sub-menu", 0x0000, 0x0000, sub_menu, 103, FALSE, 0x0010, 0x1234},
      {"sub-menu by position", 0x0200, 0x0080, sub_menu, 104, TRUE, 0x0490, 0x1234},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    MENU_ITEM_INSERTION insertion =
        menu_item_insertion(c.type, c.state, c.sub_menu, c.identifier, c.by_position);
    EXPECT_EQ(insertion.flags, c.flags);
    EXPECT_EQ(insertion.identifier, c.inserted_identifier);
  }
}

TEST(Compatibility, InsertMenuItemPutsTheRecordIntoTheMenu) {
  HMENU menu = CreatePopupMenu();
  HMENU sub_menu = CreatePopupMenu();
  char16_t open[] = u"Open";
  char16_t more[] = u"More";
  MENUITEMINFOW item{};
  item.cbSize = sizeof(item);
  item.fType = MFT_STRING | MFT_RADIOCHECK;
  item.fState = MFS_CHECKED;
  item.wID = 41;
  item.dwTypeData = open;
  ASSERT_TRUE(ce_InsertMenuItem(menu, 0, TRUE, &item));
  item.fState = 0;
  item.hSubMenu = sub_menu;
  item.dwTypeData = more;
  ASSERT_TRUE(ce_InsertMenuItem(menu, 41, FALSE, &item));  // before the item with id 41
  EXPECT_EQ(2, GetMenuItemCount(menu));
  EXPECT_EQ(sub_menu, GetSubMenu(menu, 0));

  char16_t text[8] = {};
  MENUITEMINFOW read{};
  read.cbSize = sizeof(read);
  read.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE;
  read.dwTypeData = text;
  read.cch = 8;
  ASSERT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &read));
  EXPECT_EQ(41u, read.wID);
  EXPECT_EQ(static_cast<UINT>(MFS_CHECKED), read.fState);
  EXPECT_EQ(0u, read.fType & MFT_RADIOCHECK);  // the platform has no radio-check items
  EXPECT_EQ(std::u16string(u"Open"), text);
  EXPECT_FALSE(ce_InsertMenuItem(menu, 0, TRUE, nullptr));
  DestroyMenu(sub_menu);
  DestroyMenu(menu);
}

}  // namespace
