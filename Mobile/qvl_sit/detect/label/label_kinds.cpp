// The keys of the label kinds in detection maps.
#include "label_info.h"

const char* const label_kind_keys[LABEL_KINDS] = {
    "label_scan AREA_CHECKBOX",
    "label_scan AREA_RADIO",
    "label_scan AREA_LISTBOX",
    "label_scan AREA_TREE",
    "label_scan AREA_TRACKBAR+STATE_HORIZONTAL",
    "label_scan AREA_EDIT",
    "label_scan AREA_BUTTON",
    "label_scan AREA_TRACKBAR vert",
    "label_scan AREA_EDIT+STATE_PULLDOWN",
    "label_scan AREA_TABFOCUS",
    "label_scan AREA_CONTROL",
    "label_scan AREA_RADIOCONTROL",
    "label_scan AREA_CHECKCONTROL",
    "label_scan AREA_LISTVIEW",
    "label_scan AREA_LISTBOX or AREA_CONTROL + STATE_PULLDOWN",
    "label_scan AREA_LINK",
    "label_scan AREA_LISTBOX or AREA_CONTROL + STATE_SPIN",
};
