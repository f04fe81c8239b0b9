// The sub-style tables of the window kinds: the platform's style bits of each window class.
#pragma once

#include "window_kinds.h"

extern STYLE_SUBSET general_window_styles[];
extern STYLE_SUBSET extended_styles[];
extern STYLE_SUBSET single_bits[];
extern STYLE_SUBSET general_bits_menu[];
extern STYLE_SUBSET general_bits_no_menu[];
extern STYLE_SUBSET general_bits_free[];

extern STYLE_SUBSET general_window_own[];
extern STYLE_SUBSET dialog_styles[];
extern STYLE_SUBSET static_styles[];
extern STYLE_SUBSET edit_styles[];
extern STYLE_SUBSET button_styles[];
extern STYLE_SUBSET list_box_styles[];
extern STYLE_SUBSET combo_box_styles[];
extern STYLE_SUBSET scroll_bar_styles[];
extern STYLE_SUBSET toolbar_styles[];
extern STYLE_SUBSET status_bar_styles[];
extern STYLE_SUBSET header_styles[];
extern STYLE_SUBSET tab_styles[];
extern STYLE_SUBSET animate_styles[];
extern STYLE_SUBSET page_styles[];
extern STYLE_SUBSET list_view_styles[];
extern STYLE_SUBSET tree_view_styles[];
extern STYLE_SUBSET date_time_styles[];
extern STYLE_SUBSET month_calendar_styles[];
extern STYLE_SUBSET up_down_styles[];
extern STYLE_SUBSET progress_styles[];
extern STYLE_SUBSET trackbar_styles[];
extern STYLE_SUBSET comm_manager_styles[];
