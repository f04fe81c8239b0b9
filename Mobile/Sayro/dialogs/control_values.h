// Values of the reader dialogs' controls: check boxes, radio groups, list and combo box
// entries and their data, colour, prompt and font combo boxes, numeric steps by key, colour
// names, trackbar and spin set-up, key repeat acceleration and a settings dialog's Apply
// state. The dialog and the item id come first unless said.
#pragma once

#include <windows.h>

#include <commctrl.h>

// ---- Buttons ----
// Checks the box when a = b; 1 when they are equal.
int check_box_from_comparison(HWND dialog, int item, DWORD a, DWORD b);
int check_state(HWND dialog, int item);
int inverted_check_state(HWND dialog, int item);
// The index of the first checked button of `ids` (2 to 5 of them); `count` when none is.
int radio_group_index(HWND dialog, const int* ids, int count);

// ---- List and combo boxes ----
// The selected entry's item data: 0 (list box) or -1 (combo box) when none is selected.
LPARAM list_selection_data(HWND dialog, int item);
LPARAM combo_selection_data(HWND dialog, int item);
// The caret entry's item data (0 without entries), and whether it is selected.
LPARAM list_caret_data(HWND dialog, int item, int* selected);
// The last entry with the data: -1 (list box) or 0 (combo box) when none has it.
int list_index_of_data(HWND dialog, int item, LPARAM data);
int combo_index_of_data(HWND dialog, int item, LPARAM data);
// The entry with exactly the text; -1 when none.
int combo_index_of_text(HWND dialog, int item, const WCHAR* text);
// The entry whose data equals the value, else the one whose data is nearest to it; -1 empty.
int combo_nearest_data(HWND dialog, int item, LONG value);
// Selects the entry with the text, else the one with the fallback text, else entry 0; the
// index selected (-1 when empty).
int combo_select_text(HWND dialog, int item, const WCHAR* text, const WCHAR* fallback);
int combo_select_text_narrow(HWND dialog, int item, const char* text, const char* fallback);
// The selected entry's text into the buffer (empty when none); its length.
int combo_selected_text(HWND dialog, int item, WCHAR* buffer, int size);
// The selected entry's text as a heap string (heap_strings.h; null when none).
WCHAR* combo_selected_text_copy(HWND dialog, int item);
char* combo_selected_text_copy_narrow(HWND dialog, int item);
// Deletes the selected entry and selects the next one (or the last); 0 when none was selected.
int list_delete_selection(HWND dialog, int item);
int combo_delete_selection(HWND dialog, int item);
// The list box scrolls across its longest entry: length x average character width x 5 / 4.
int set_list_horizontal_extent(HWND dialog, int item);
// CBN_CLOSEUP, or CBN_SELENDOK while the list is not dropped: the choice is made.
int combo_committed(HWND combo, WORD notification);
int combo_dropped(HWND dialog, int item);

// ---- Filled combo boxes ----
// No colour: what the colour combo box's custom entry reads back as.
constexpr COLORREF COLOUR_NONE = 0xFFFFFFFF;
constexpr LPARAM CUSTOM_COLOUR_DATA = static_cast<LPARAM>(0xFF000000);
constexpr int COLOUR_NAMES = 16;
// The 16 named colours in the colour combo box's order: black, maroon, green, olive, navy,
// purple, teal, grey, silver, red, lime, yellow, blue, fuchsia, aqua, white.
extern const COLORREF named_colours[COLOUR_NAMES];
// The 16 named colours and the custom entry (with the colour's name when it is none of them);
// the colour's entry is selected.
void fill_colour_combo(HWND dialog, int item, COLORREF colour);
// The selected colour; COLOUR_NONE for the custom entry or no selection.
COLORREF colour_combo_value(HWND dialog, int item);
// `count` prompts from `first_prompt`, each with its index as data; entry `selection` selected.
void fill_prompt_combo(HWND dialog, int item, int first_prompt, int count, int selection);
// The display's TrueType font families, each name once; their number.
int fill_font_combo(HWND dialog, int item);
// The name of a plain RGB colour: its name prompt (colour_names.h) and "R%02d G%02d B%02d" of
// the components divided by 8. The length written.
int colour_name(COLORREF colour, WCHAR* buffer, int size);

// ---- Texts ----
// The control's text as a heap string; an empty text gives an empty (wide) or no (8-bit) string.
WCHAR* control_text_copy(HWND dialog, int item);
char* control_text_copy_narrow(HWND dialog, int item);

// ---- Keys and numbers ----
constexpr DWORD STEP_REVERSED = 1;     // the keys move the other way
constexpr DWORD STEP_LEFT_RIGHT = 2;   // the left and right arrows step too
// Changes *value by a navigation key within [minimum, maximum]: Page Up and Down by
// max(range / 40, 10) but at most the range, Home and End to the ends, the arrows by 1; the
// new value is shown with `unit` in the item. 1 when the key is one of these.
int numeric_step(HWND dialog, int item, int* value, WPARAM key, int minimum, int maximum, DWORD flags,
                 const WCHAR* unit);
void setup_trackbar(HWND dialog, int item, int minimum, int maximum, int page, int tick_frequency, int position);
// The spin control's range 16384..16387 at 16385, so that it can always step both ways.
void setup_spin(HWND dialog, int item);
// A spin step (UDN_DELTAPOS) as the key it stands for: VK_UP for a positive change, else VK_DOWN.
WPARAM spin_key(const NMUPDOWN* step);
// Sends the dialog WM_VKEYTOITEM with the key and the up-down control's buddy.
LRESULT forward_key_to_item(HWND dialog, int spin_item, WPARAM key);
// A held Up or Down turns into Page Up or Page Down after two repeats; the repeats count
// within a second (timer `timer_id` of the window ends the count). The key to act on.
WPARAM accelerated_key(HWND window, UINT timer_id, WPARAM key);
void end_key_acceleration(HWND window, UINT timer_id);
int value_in_list(int value, const int* zero_ended_list);

// ---- Windows ----
void mirror_window(HWND window);
void show_one_control(HWND dialog, int item, int show);

// ---- Apply state ----
constexpr int APPLY_CONTROL = 1554;
// Enables Apply while the dialog's copy differs from the running record; when it is disabled
// while focused, the focus and the default look go to control 1. 1 when they differ.
int update_apply_state(HWND dialog, const void* dialog_copy, const void* running, DWORD size);
// Copies the dialog's record into the running one, applies the settings and updates the
// Apply state.
void apply_dialog_record(HWND dialog, void* running, const void* dialog_copy, DWORD size);
