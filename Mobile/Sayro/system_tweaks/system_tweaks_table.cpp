// The system tweaks table as data. A "code" text is four units whose low bytes make a DWORD;
// written to a REG_SZ value it is the one-character text of that number.
#include "system_tweaks.h"

namespace {

constexpr const WCHAR* CODE_0 = u"\0\0\0\0";
constexpr const WCHAR* CODE_1 = u"\x01\0\0\0";
constexpr const WCHAR* CODE_2 = u"\x02\0\0\0";
constexpr const WCHAR* CODE_1024 = u"\0\x04\0\0";

constexpr const WCHAR* NO = u"No\0";

constexpr const WCHAR* EXPLORER = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
constexpr const WCHAR* EXPLORER_ADVANCED = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
constexpr const WCHAR* AUTO_COMPLETE = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\AutoComplete";
constexpr const WCHAR* BROWSER_MAIN = u"Software\\Microsoft\\Internet Explorer\\Main";
constexpr const WCHAR* ASSISTANT_9 = u"Software\\Microsoft\\Office\\9.0\\Common\\Assistant";
constexpr const WCHAR* ASSISTANT_8 = u"Software\\Microsoft\\Office\\8.0\\Common\\Assistant";
constexpr const WCHAR* WORD_11 = u"Software\\Microsoft\\Office\\11.0\\Word\\Options";
constexpr DWORD EXISTING = TWEAK_EXISTING_ONLY;

}  // namespace

// id, set / get code, value on / off, key, value name, data on / off, create type, default
// switch, mask, local machine. Row 20's on data is the fault log's path, made at apply.
// Row 37's off data is left as found: writing 0 would clear a blocking bit that someone else set.
const TWEAK_ROW system_tweaks_table[TWEAK_ROWS] = {
    {},
    {1, 71, 70, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x1FF, 0},
    {26, 4161, 4160, 0, 0, u"Software\\Quorvel\\Wex", u"LCD", u"off", u"on\0", REG_SZ, 0, 0x80, 0},
    {27, 4163, 4162, 0, 0, u"ControlPanel\\Sip", u"SUGGWORDS", CODE_0, CODE_1, REG_DWORD, 1, 0x80, 0},
    {2, 4133, 4132, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x140, 0},
    {3, 75, 74, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x17E, 0},
    {4, 4099, 4098, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x16C, 0},
    {5, 0, 0, 0, 0, EXPLORER_ADVANCED, u"Intellimenus", NO, u"Yes", EXISTING, 1, 0x20, 0},
    {5, 0, 0, 0, 0, EXPLORER_ADVANCED, u"Intellimenus", CODE_0, CODE_1, EXISTING, 1, 0x40, 0},
    {6, 0, 0, 0, 0, EXPLORER_ADVANCED, u"StartMenuScrollPrograms", NO, u"Yes", EXISTING, 1, 0x60, 0},
    {7, 0, 0, 0, 0, BROWSER_MAIN, u"FavIntelliMenus", NO, u"Yes", EXISTING, 1, 0x1FF, 0},
    {8, 4117, 4116, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x160, 0},
    {9, 4107, 4106, 1, 0, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x16C, 0},
    {10, 4101, 4100, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x16C, 0},
    {11, 4119, 4118, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x160, 0},
    {12, 0, 0, 0, 0, u"Software\\Microsoft\\Office\\9.0\\Common\\General", u"AcbControl", CODE_1, CODE_0, REG_DWORD,
     1, 0x1FF, 0},
    {13, 0, 0, 0, 0, AUTO_COMPLETE, u"Append Completion", NO, u"Yes", REG_SZ, 1, 0x1FF, 0},
    {14, 0, 0, 0, 0, EXPLORER_ADVANCED, u"EnableBalloonTips", CODE_0, CODE_2, REG_DWORD, 1, 0x40, 0},
    {15, 0, 0, 0, 0, EXPLORER, u"EnableAutoTray", CODE_0, CODE_1, REG_DWORD, 1, 0x40, 0},
    {16, 0, 0, 0, 0, EXPLORER_ADVANCED, u"TaskbarGlomming", CODE_0, CODE_1, REG_DWORD, 1, 0x40, 0},
    {17, 0, 0, 0, 0, u"Software\\Microsoft\\Windows\\CurrentVersion\\Fault", u"Logfile", nullptr, nullptr, REG_SZ, 0,
     0xF, 1},
    {17, 0, 0, 0, 0, u"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug", u"Debugger",
     u"drwtsn32 -p %ld -e %ld -g", nullptr, EXISTING, 0, 0x70, 1},
    {18, 0, 0, 0, 0, ASSISTANT_9, u"AsstAssistWithAlerts", CODE_0, CODE_1, EXISTING, 1, 0x1FF, 0},
    {18, 0, 0, 0, 0, ASSISTANT_9, u"AsstAssistWithWizards", CODE_0, CODE_1, EXISTING, 1, 0x1FF, 0},
    {18, 0, 0, 0, 0, ASSISTANT_9, u"AsstAssistWithHelp", CODE_0, CODE_1, EXISTING, 1, 0x1FF, 0},
    {19, 0, 0, 0, 0, ASSISTANT_8, u"AsstAssistWithAlerts", CODE_0, CODE_1, EXISTING, 1, 0x1FF, 0},
    {19, 0, 0, 0, 0, ASSISTANT_8, u"AsstAssistWithWizards", CODE_0, CODE_1, EXISTING, 1, 0x1FF, 0},
    {19, 0, 0, 0, 0, ASSISTANT_8, u"AsstAssistWithHelp", CODE_0, CODE_1, EXISTING, 1, 0x1FF, 0},
    {21, 0, 0, 0, 0, AUTO_COMPLETE, u"AutoSuggest", NO, u"Yes", REG_SZ, 1, 0x68, 0},
    {22, 0, 0, 0, 0, u"Software\\Microsoft\\Office\\10.0\\Common\\General", u"AcbControl", CODE_1, CODE_0,
     REG_DWORD, 1, 0x1FF, 0},
    {23, 0, 0, 0, 0, BROWSER_MAIN, u"Play_Animations", NO, u"Yes", REG_SZ, 1, 0x1FF, 0},
    {24, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 1, 0x1FF, 0},
    {28, 0, 0, 0, 0, BROWSER_MAIN, u"MakeFit", CODE_2, nullptr, EXISTING, 1, 0x80, 0},
    {29, 0, 0, 0, 0, BROWSER_MAIN, u"Display Inline Images", CODE_0, CODE_1, EXISTING, 1, 0x80, 0},
    {30, 0, 0, 0, 0, BROWSER_MAIN, u"UseClearType", u"no\0", u"yes", REG_SZ, 1, 0x140, 0},
    {31, 0, 0, 0, 0, WORD_11, u"NoClearTypeNW", CODE_1, CODE_0, REG_DWORD, 1, 0x160, 0},
    {31, 0, 0, 0, 0, WORD_11, u"NoClearType", CODE_1, CODE_0, REG_DWORD, 1, 0x160, 0},
    {1, 0, 0, 0, 0,
     u"Software\\Microsoft\\Internet Explorer\\ActiveX Compatibility\\{D27CDB6E-AE6D-11CF-96B8-444553540000}",
     u"Compatibility Flags", CODE_1024, nullptr, REG_DWORD, 0, 0x1FF, 1},
    {2, 0, 0, 0, 0, u"Software\\Microsoft\\Office\\12.0\\Common", u"RespectSystemFontSmooth", CODE_1, CODE_0,
     REG_DWORD, 1, 0x140, 0},
};
