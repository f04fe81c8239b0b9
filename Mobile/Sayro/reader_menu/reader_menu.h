// The reader menu: the full-screen dialog through which the user walks the settings menu tree,
// one node at a time as a page of numbered rows (buttons, check boxes, radio buttons) with a
// More row and two soft keys. What a node shows is the settings menu's; the dialog owns the
// rows, paging, keys and soft keys.
#pragma once

#include <windows.h>

// Opens the menu modally, or brings it (or the window it has opened) to the front. When the
// dialog has ended the settings are saved and a pending menu command is posted to the reader
// window.
void show_reader_menu();
// Offers a message of the reader's loop to the open menu dialog; 1 when it took it.
int menu_dialog_message(MSG* message);
// The dialog behind the settings menu's row interface, and the menu's note that the
// synthesiser closes.
struct MENU_DIALOG;
struct SynthOpenLinks;
void fill_reader_menu_links(MENU_DIALOG* dialog);
void fill_reader_menu_links(SynthOpenLinks* links);

// The open menu dialog, or null.
HWND reader_menu_window();

// The rows a page holds for a client height, the menu bar's height and the font size in
// pixels: the most from 9 down to 3 whose rows (the More row included) are each at least
// font size + 4 high; 2 when none fits.
int menu_page_size_for(int client_height, int menu_bar_height, int font_size);

// The registered message by which the shell tells of a new font size.
UINT ui_metric_change_message();
