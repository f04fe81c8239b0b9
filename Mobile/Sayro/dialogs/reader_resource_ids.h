// The reader program's resources that its dialogs use, and the controls in them.
#pragma once

// The task switcher: a list of the running programs' windows.
constexpr int DIALOG_TASK_SWITCHER = 134;
constexpr int TASK_SWITCHER_LIST = 3778;
// The information dialog: the notes of the current application's map.
constexpr int DIALOG_INFORMATION = 444;
constexpr int INFORMATION_TEXT = 2966;
// The elements list.
constexpr int DIALOG_ELEMENTS_LIST = 451;
constexpr int ELEMENTS_TITLE = 3077;
constexpr int ELEMENTS_LIST = 3078;
constexpr int ELEMENTS_SORT_TITLE = 3079;
constexpr int ELEMENTS_SORT_ORDER = 3080;
constexpr int ELEMENTS_HELP = 3083;
constexpr int ELEMENTS_LEFT_CLICK = 3084;
constexpr int ELEMENTS_RIGHT_CLICK = 3085;
constexpr int ELEMENTS_ROUTE = 3086;
// The reader menu: nine rows as buttons, check boxes and radio buttons, and the More row.
constexpr int DIALOG_READER_MENU = 714;
constexpr int MENU_ROW_BUTTON = 3581;
constexpr int MENU_MORE_ROW = 3590;
constexpr int MENU_ROW_CHECK_BOX = 3591;
constexpr int MENU_ROW_RADIO = 3601;
constexpr int MENU_ROWS = 9;
// The soft-key menu bar: the left key's command, and the right key's pop-up with About and Quit.
constexpr int MENU_BAR_READER = 717;
constexpr int COMMAND_SOFT_KEY_LEFT = 40192;
constexpr int COMMAND_SOFT_KEY_MENU = 40187;
constexpr int COMMAND_ABOUT = 40188;
constexpr int COMMAND_QUIT = 40190;
// The reader's own icon.
constexpr int ICON_READER = 559;
