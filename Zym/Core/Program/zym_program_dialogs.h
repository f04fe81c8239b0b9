// The server's user-facing windows: the configuration dialog with its driver list, the quit
// question, the about box, the progress dialog of a driver reload and the notification icon.
#pragma once

#include <windows.h>

class driver;

constexpr WORD ZYM_DIALOG_CONFIGURATION = 101;
constexpr WORD ZYM_DIALOG_PROGRESS = 104;
constexpr WORD ZYM_MENU_TRAY = 109;
constexpr WORD ZYM_MENU_BAR_CONFIGURATION = 113;
constexpr WORD ZYM_DIALOG_CONFIGURATION_WIDE = 114;
constexpr WORD ZYM_ICON_SERVER = 117;
constexpr WORD ZYM_BITMAP_KINDS = 131;
constexpr WORD ZYM_BITMAP_KINDS_LARGE = 303;
constexpr int ZYM_KIND_IMAGES = 8;
constexpr int ZYM_DRIVER_LIST = 1000;
constexpr int ZYM_COMMAND_CONFIGURE_DRIVER = 1002;
constexpr int ZYM_COMMAND_REDETECT = 1004;
constexpr int ZYM_COMMAND_ABOUT = 1005;

// Opens the configuration dialog, or brings it to the foreground when it is open.
void zym_open_configuration_dialog();
// Writes the driver settings file, destroys the dialog and forgets it.
void zym_close_configuration_dialog();
// Destroys the dialog without writing the settings (the screen's shape changed).
void zym_destroy_configuration_dialog();
// Rebuilds the dialog's driver list when the dialog is open.
void zym_refresh_driver_list();
// Whether the server may quit now: asks when clients are attached.
bool zym_quit_question_agrees();
void zym_show_about(HWND owner);
HWND zym_create_progress_dialog(HWND owner);
// The notification icon: prepared at start, removed at the end, never shown.
void zym_prepare_tray_icon();
void zym_remove_tray_icon();
LRESULT zym_tray_message(WPARAM icon, LPARAM mouse_message);

// Dots per inch (LOGPIXELSX or LOGPIXELSY) over 96, at least 1: the scale of pixel sizes.
int zym_layout_scale(int index);

// Sorting of the driver list: below 0 when a comes first.
int zym_compare_drivers(const driver* a, const driver* b, int column);
