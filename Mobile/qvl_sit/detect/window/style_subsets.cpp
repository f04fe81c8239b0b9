// The style bits of the platform's windows, kind by kind. An entry with SUBSET_IN_RULE_MASK is
// part of a window rule's style mask; SUBSET_REQUIRED bits decide the kind.
#include "style_subsets.h"

namespace {

constexpr DWORD SYSTEM_MENU = 0x80000;
constexpr DWORD IN_RULE = SUBSET_IN_RULE_MASK;

// Values of a two-state bit.
const STYLE_VALUE off_on[] = {{u"Off", 0}, {u"On", 1}, {nullptr, 0}};

}  // namespace

#define BIT(name, mask, flags) {name, STYLE_NORMAL, mask, 0, off_on, 0, 0, 0, flags}
#define FIELD(name, mask, values, flags) {name, STYLE_NORMAL, mask, 0, values, 0, 0, 0, flags}
#define WHEN(name, mask, condition, value, flags) \
  {name, STYLE_NORMAL, mask, 0, off_on, condition, value, STYLE_NORMAL, flags}
#define EXTENDED(name, mask) {name, STYLE_EXTENDED, mask, 0, off_on, 0, 0, 0, 0}
#define END {nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0}
// The minimize and maximize boxes share their bits with group and tab stop: the boxes apply
// to a window with a system menu, group and tab stop to one without.
STYLE_SUBSET general_window_styles[] = {
    WHEN(u"Minimizebox", 0x20000, SYSTEM_MENU, SYSTEM_MENU, IN_RULE),
    WHEN(u"Group", 0x20000, SYSTEM_MENU, 0, 0),
    BIT(u"Minimizebox/Group", 0x20000, SUBSET_NARROWS),
    BIT(u"Popup", 0x80000000, IN_RULE),
    BIT(u"Minimize", 0x20000000, 0),
    BIT(u"Disabled", 0x08000000, 0),
    BIT(u"Clip Siblings", 0x04000000, 0),
    BIT(u"Clip Children", 0x02000000, 0),
    BIT(u"Maximize", 0x01000000, 0),
    FIELD(u"Frame", 0x00C40000, nullptr, IN_RULE),
    BIT(u"Vertical Scroll", 0x00200000, 0),
    BIT(u"Horizontal Scroll", 0x00100000, 0),
    WHEN(u"Maximizebox", 0x10000, SYSTEM_MENU, SYSTEM_MENU, IN_RULE),
    WHEN(u"Tabstop", 0x10000, SYSTEM_MENU, 0, 0),
    BIT(u"Maximizebox/Tabstop", 0x10000, SUBSET_NARROWS),
    END};
// The extended styles, one entry per bit, none of them in a rule's mask.
#define EXTENDED_STYLE_ENTRIES \
    EXTENDED(u"Dialog Modal Frame", 0x1), \
    EXTENDED(u"No Parent Notify", 0x4), \
    EXTENDED(u"Topmost", 0x8), \
    EXTENDED(u"Accept Files", 0x10), \
    EXTENDED(u"Transparent", 0x20), \
    EXTENDED(u"MDI Child", 0x40), \
    EXTENDED(u"Tool Window", 0x80), \
    EXTENDED(u"Window Edge", 0x100), \
    EXTENDED(u"Client Edge", 0x200), \
    EXTENDED(u"Context Help", 0x400), \
    EXTENDED(u"Right", 0x1000), \
    EXTENDED(u"Right-to-left Reading", 0x2000), \
    EXTENDED(u"Left Scroll Bar", 0x4000), \
    EXTENDED(u"Control Parent", 0x10000), \
    EXTENDED(u"Static Edge", 0x20000), \
    EXTENDED(u"Application Window", 0x40000), \
    EXTENDED(u"Layered", 0x80000), \
    EXTENDED(u"No Inherit Layout", 0x100000), \
    EXTENDED(u"Layout Right-to-left", 0x400000), \
    EXTENDED(u"Caption OK Button", 0x80000000),
STYLE_SUBSET extended_styles[] = {EXTENDED_STYLE_ENTRIES END};

// One entry per bit of both style words, named by the bit within its half-word.
STYLE_SUBSET single_bits[] = {
    {u"0x0001", STYLE_NORMAL, 0x1, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0002", STYLE_NORMAL, 0x2, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0004", STYLE_NORMAL, 0x4, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0008", STYLE_NORMAL, 0x8, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0010", STYLE_NORMAL, 0x10, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0020", STYLE_NORMAL, 0x20, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0040", STYLE_NORMAL, 0x40, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0080", STYLE_NORMAL, 0x80, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0100", STYLE_NORMAL, 0x100, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0200", STYLE_NORMAL, 0x200, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0400", STYLE_NORMAL, 0x400, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0800", STYLE_NORMAL, 0x800, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x1000", STYLE_NORMAL, 0x1000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x2000", STYLE_NORMAL, 0x2000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x4000", STYLE_NORMAL, 0x4000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x8000", STYLE_NORMAL, 0x8000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0001", STYLE_NORMAL, 0x10000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0002", STYLE_NORMAL, 0x20000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0004", STYLE_NORMAL, 0x40000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0008", STYLE_NORMAL, 0x80000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0010", STYLE_NORMAL, 0x100000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0020", STYLE_NORMAL, 0x200000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0040", STYLE_NORMAL, 0x400000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0080", STYLE_NORMAL, 0x800000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0100", STYLE_NORMAL, 0x1000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0200", STYLE_NORMAL, 0x2000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0400", STYLE_NORMAL, 0x4000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0800", STYLE_NORMAL, 0x8000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x1000", STYLE_NORMAL, 0x10000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x2000", STYLE_NORMAL, 0x20000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x4000", STYLE_NORMAL, 0x40000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x8000", STYLE_NORMAL, 0x80000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0001", STYLE_EXTENDED, 0x1, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0002", STYLE_EXTENDED, 0x2, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0004", STYLE_EXTENDED, 0x4, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0008", STYLE_EXTENDED, 0x8, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0010", STYLE_EXTENDED, 0x10, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0020", STYLE_EXTENDED, 0x20, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0040", STYLE_EXTENDED, 0x40, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0080", STYLE_EXTENDED, 0x80, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0100", STYLE_EXTENDED, 0x100, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0200", STYLE_EXTENDED, 0x200, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0400", STYLE_EXTENDED, 0x400, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0800", STYLE_EXTENDED, 0x800, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x1000", STYLE_EXTENDED, 0x1000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x2000", STYLE_EXTENDED, 0x2000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x4000", STYLE_EXTENDED, 0x4000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x8000", STYLE_EXTENDED, 0x8000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0001", STYLE_EXTENDED, 0x10000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0002", STYLE_EXTENDED, 0x20000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0004", STYLE_EXTENDED, 0x40000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0008", STYLE_EXTENDED, 0x80000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0010", STYLE_EXTENDED, 0x100000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0020", STYLE_EXTENDED, 0x200000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0040", STYLE_EXTENDED, 0x400000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0080", STYLE_EXTENDED, 0x800000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0100", STYLE_EXTENDED, 0x1000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0200", STYLE_EXTENDED, 0x2000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0400", STYLE_EXTENDED, 0x4000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x0800", STYLE_EXTENDED, 0x8000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x1000", STYLE_EXTENDED, 0x10000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x2000", STYLE_EXTENDED, 0x20000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x4000", STYLE_EXTENDED, 0x40000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    {u"0x8000", STYLE_EXTENDED, 0x80000000, 0, nullptr, 0, 0, 0, SUBSET_NARROWS},
    END};

#define VISIBLE {u"Visible", STYLE_NORMAL, 0x10000000, 0, nullptr, 0, 0x10000000, 0, SUBSET_REQUIRED}
#define CHILD BIT(u"Child", 0x40000000, 0)
STYLE_SUBSET general_bits_menu[] = {
    {u"System Menu", STYLE_NORMAL, SYSTEM_MENU, 0, nullptr, 0, SYSTEM_MENU, 0, SUBSET_REQUIRED},
    VISIBLE, CHILD, END};
STYLE_SUBSET general_bits_no_menu[] = {
    {u"System Menu", STYLE_NORMAL, SYSTEM_MENU, 0, nullptr, 0, 0, 0, SUBSET_REQUIRED},
    VISIBLE, CHILD, END};
STYLE_SUBSET general_bits_free[] = {BIT(u"System Menu", SYSTEM_MENU, IN_RULE), VISIBLE, CHILD, END};

STYLE_SUBSET general_window_own[] = {
    END};
STYLE_SUBSET dialog_styles[] = {
    BIT(u"Absolute Align", 0x1, IN_RULE),
    BIT(u"System Modal", 0x2, IN_RULE),
    BIT(u"3D Look", 0x4, IN_RULE),
    BIT(u"Fixed System Font", 0x8, IN_RULE),
    BIT(u"No Fail Create", 0x10, IN_RULE),
    BIT(u"Local Edit", 0x20, IN_RULE),
    BIT(u"Set Font", 0x40, IN_RULE),
    BIT(u"Modal Frame", 0x80, IN_RULE),
    BIT(u"No Idle Message", 0x100, IN_RULE),
    BIT(u"Set Foreground", 0x200, IN_RULE),
    BIT(u"Control", 0x400, IN_RULE),
    BIT(u"Center", 0x800, IN_RULE),
    BIT(u"Center Mouse", 0x1000, IN_RULE),
    BIT(u"Context Help", 0x2000, IN_RULE),
    END};
STYLE_SUBSET static_styles[] = {
    FIELD(u"Static Type", 0x1F, nullptr, IN_RULE),
    BIT(u"No Prefix", 0x80, IN_RULE),
    BIT(u"Notify", 0x100, IN_RULE),
    BIT(u"Center Image", 0x200, IN_RULE),
    BIT(u"Right Justify", 0x400, IN_RULE),
    BIT(u"Real Size Image", 0x800, IN_RULE),
    BIT(u"Sunken", 0x1000, IN_RULE),
    FIELD(u"Ellipsis", 0xC000, nullptr, IN_RULE),
    END};
STYLE_SUBSET edit_styles[] = {
    FIELD(u"Alignment", 0x3, nullptr, IN_RULE),
    BIT(u"Multiline", 0x4, IN_RULE),
    BIT(u"Uppercase", 0x8, 0),
    BIT(u"Lowercase", 0x10, 0),
    BIT(u"Password", 0x20, IN_RULE),
    BIT(u"Auto Vertical Scroll", 0x40, IN_RULE),
    BIT(u"Auto Horizontal Scroll", 0x80, IN_RULE),
    BIT(u"No Hide Selection", 0x100, IN_RULE),
    BIT(u"OEM Convert", 0x400, IN_RULE),
    BIT(u"Read Only", 0x800, IN_RULE),
    BIT(u"Want Return", 0x1000, IN_RULE),
    BIT(u"Number", 0x2000, IN_RULE),
    END};
STYLE_SUBSET button_styles[] = {
    FIELD(u"Type", 0x1F, nullptr, IN_RULE),
    BIT(u"Left Text", 0x20, IN_RULE),
    BIT(u"Icon", 0x40, IN_RULE),
    BIT(u"Bitmap", 0x80, IN_RULE),
    FIELD(u"Horizontal Alignment", 0x300, nullptr, IN_RULE),
    FIELD(u"Vertical Alignment", 0xC00, nullptr, IN_RULE),
    BIT(u"Push Like", 0x1000, IN_RULE),
    BIT(u"Multiline", 0x2000, IN_RULE),
    BIT(u"Notify", 0x4000, IN_RULE),
    BIT(u"Flat", 0x8000, IN_RULE),
    END};
STYLE_SUBSET list_box_styles[] = {
    BIT(u"Notify", 0x1, IN_RULE),
    BIT(u"Sort", 0x2, IN_RULE),
    BIT(u"No Redraw", 0x4, IN_RULE),
    BIT(u"Multiple Selection", 0x8, IN_RULE),
    BIT(u"Owner Draw Fixed", 0x10, IN_RULE),
    BIT(u"Owner Draw Variable", 0x20, IN_RULE),
    BIT(u"Has Strings", 0x40, IN_RULE),
    BIT(u"Use Tabstops", 0x80, IN_RULE),
    BIT(u"No Integral Height", 0x100, IN_RULE),
    BIT(u"Multi Column", 0x200, IN_RULE),
    BIT(u"Want Keyboard Input", 0x400, IN_RULE),
    BIT(u"Extended Selection", 0x800, IN_RULE),
    BIT(u"Disable No Scroll", 0x1000, IN_RULE),
    BIT(u"No Data", 0x2000, IN_RULE),
    BIT(u"No Selection", 0x4000, IN_RULE),
    END};
STYLE_SUBSET combo_box_styles[] = {
    FIELD(u"Type", 0x3, nullptr, IN_RULE),
    BIT(u"Owner Draw Fixed", 0x10, IN_RULE),
    BIT(u"Owner Draw Variable", 0x20, IN_RULE),
    BIT(u"Auto Horizontal Scroll", 0x40, IN_RULE),
    BIT(u"OEM Convert", 0x80, IN_RULE),
    BIT(u"Sort", 0x100, IN_RULE),
    BIT(u"Has Strings", 0x200, IN_RULE),
    BIT(u"No Integral Height", 0x400, IN_RULE),
    BIT(u"Disable No Scroll", 0x800, IN_RULE),
    END};
STYLE_SUBSET scroll_bar_styles[] = {
    BIT(u"Orientation", 0x1, 0),
    FIELD(u"Alignment", 0x6, nullptr, 0),
    FIELD(u"Size Box", 0x18, nullptr, IN_RULE),
    END};
STYLE_SUBSET toolbar_styles[] = {
    FIELD(u"Position", 0x3, nullptr, IN_RULE),
    BIT(u"No Resize", 0x4, IN_RULE),
    BIT(u"No Parent Align", 0x8, IN_RULE),
    BIT(u"Adjustable", 0x20, IN_RULE),
    BIT(u"No Divider", 0x40, IN_RULE),
    BIT(u"Tooltips", 0x100, 0),
    BIT(u"Wrapable", 0x200, 0),
    BIT(u"Alternate Drag", 0x400, 0),
    BIT(u"Flat", 0x800, 0),
    BIT(u"List", 0x1000, 0),
    END};
STYLE_SUBSET status_bar_styles[] = {
    FIELD(u"Position", 0x3, nullptr, IN_RULE),
    BIT(u"No Resize", 0x4, IN_RULE),
    BIT(u"No Parent Align", 0x8, IN_RULE),
    BIT(u"Adjustable", 0x20, IN_RULE),
    BIT(u"No Divider", 0x40, IN_RULE),
    BIT(u"Size Grip", 0x100, 0),
    END};
STYLE_SUBSET header_styles[] = {
    BIT(u"Horizontal", 0x1, IN_RULE),
    BIT(u"Buttons", 0x2, IN_RULE),
    BIT(u"Hot Track", 0x4, IN_RULE),
    BIT(u"Hidden", 0x8, IN_RULE),
    BIT(u"Adjustable", 0x20, IN_RULE),
    BIT(u"Drag Drop", 0x40, IN_RULE),
    BIT(u"Full Drag", 0x80, IN_RULE),
    BIT(u"Filter Bar", 0x100, IN_RULE),
    END};
STYLE_SUBSET tab_styles[] = {
    BIT(u"Scroll Opposite", 0x1, IN_RULE),
    BIT(u"Bottom", 0x2, IN_RULE),
    BIT(u"Multiselect", 0x4, IN_RULE),
    BIT(u"Flat Buttons", 0x8, IN_RULE),
    BIT(u"Force Icon Left", 0x10, IN_RULE),
    BIT(u"Force Label Left", 0x20, IN_RULE),
    BIT(u"Hot Track", 0x40, IN_RULE),
    BIT(u"Vertical", 0x80, IN_RULE),
    BIT(u"Buttons", 0x100, IN_RULE),
    BIT(u"Multiline", 0x200, IN_RULE),
    BIT(u"Fixed Width", 0x400, IN_RULE),
    BIT(u"Ragged Right", 0x800, IN_RULE),
    BIT(u"Focus On Button Down", 0x1000, IN_RULE),
    BIT(u"Owner Draw Fixed", 0x2000, IN_RULE),
    BIT(u"Tooltips", 0x4000, 0),
    BIT(u"Focus Never", 0x8000, IN_RULE),
    END};
STYLE_SUBSET animate_styles[] = {
    BIT(u"Center", 0x1, IN_RULE),
    BIT(u"Transparent", 0x2, IN_RULE),
    BIT(u"Auto Play", 0x4, IN_RULE),
    BIT(u"Timer", 0x8, IN_RULE),
    END};
STYLE_SUBSET page_styles[] = {
    FIELD(u"Page Type", 0x3, nullptr, IN_RULE),
    BIT(u"Wizard", 0x4, IN_RULE),
    BIT(u"Help", 0x8, 0),
    END};
STYLE_SUBSET list_view_styles[] = {
    FIELD(u"View", 0x3, nullptr, IN_RULE),
    BIT(u"Single Selection", 0x4, 0),
    BIT(u"Show Selection Always", 0x8, 0),
    FIELD(u"Sort", 0x30, nullptr, 0),
    BIT(u"Share Image Lists", 0x40, 0),
    BIT(u"No Label Wrap", 0x80, 0),
    BIT(u"Auto Arrange", 0x100, 0),
    BIT(u"Edit Labels", 0x200, 0),
    FIELD(u"Alignment", 0xC00, nullptr, IN_RULE),
    BIT(u"Owner Data", 0x1000, 0),
    BIT(u"No Scroll", 0x2000, 0),
    BIT(u"No Column Header", 0x4000, IN_RULE),
    BIT(u"No Sort Header", 0x8000, IN_RULE),
    END};
STYLE_SUBSET tree_view_styles[] = {
    BIT(u"Has Buttons", 0x1, IN_RULE),
    BIT(u"Has Lines", 0x2, IN_RULE),
    BIT(u"Lines At Root", 0x4, IN_RULE),
    BIT(u"Edit Labels", 0x8, IN_RULE),
    BIT(u"Disable Drag Drop", 0x10, IN_RULE),
    BIT(u"Show Selection Always", 0x20, IN_RULE),
    BIT(u"Right-to-left Reading", 0x40, IN_RULE),
    BIT(u"No Tooltips", 0x80, 0),
    BIT(u"Check Boxes", 0x100, IN_RULE),
    BIT(u"Track Select", 0x200, IN_RULE),
    BIT(u"Single Expand", 0x400, IN_RULE),
    BIT(u"Info Tip", 0x800, IN_RULE),
    BIT(u"Full Row Select", 0x1000, IN_RULE),
    BIT(u"No Scroll", 0x2000, IN_RULE),
    BIT(u"Non-even Height", 0x4000, IN_RULE),
    BIT(u"No Horizontal Scroll", 0x8000, IN_RULE),
    END};
STYLE_SUBSET date_time_styles[] = {
    BIT(u"Up Down", 0x1, IN_RULE),
    BIT(u"Show None", 0x2, IN_RULE),
    FIELD(u"Format", 0xC, nullptr, IN_RULE),
    BIT(u"App Can Parse", 0x10, IN_RULE),
    BIT(u"Right Align", 0x20, IN_RULE),
    END};
STYLE_SUBSET month_calendar_styles[] = {
    BIT(u"Day State", 0x1, IN_RULE),
    BIT(u"Multiselect", 0x2, IN_RULE),
    BIT(u"Week Numbers", 0x4, IN_RULE),
    BIT(u"No Today Circle", 0x8, IN_RULE),
    BIT(u"No Today", 0x10, IN_RULE),
    END};
STYLE_SUBSET up_down_styles[] = {
    BIT(u"Wrap", 0x1, IN_RULE),
    BIT(u"Set Buddy Integer", 0x2, IN_RULE),
    BIT(u"Align Right", 0x4, IN_RULE),
    BIT(u"Align Left", 0x8, IN_RULE),
    BIT(u"Auto Buddy", 0x10, IN_RULE),
    BIT(u"Arrow Keys", 0x20, IN_RULE),
    BIT(u"Horizontal", 0x40, IN_RULE),
    BIT(u"No Thousands", 0x80, IN_RULE),
    BIT(u"Hot Track", 0x100, IN_RULE),
    END};
STYLE_SUBSET progress_styles[] = {
    BIT(u"Smooth", 0x1, IN_RULE),
    BIT(u"Vertical", 0x4, IN_RULE),
    END};
STYLE_SUBSET trackbar_styles[] = {
    BIT(u"Auto Ticks", 0x1, IN_RULE),
    BIT(u"Vertical", 0x2, IN_RULE),
    BIT(u"Top", 0x4, IN_RULE),
    BIT(u"Both", 0x8, IN_RULE),
    BIT(u"No Ticks", 0x10, IN_RULE),
    BIT(u"Selection Range", 0x20, IN_RULE),
    BIT(u"Fixed Length", 0x40, IN_RULE),
    BIT(u"No Thumb", 0x80, IN_RULE),
    BIT(u"Tooltips", 0x100, 0),
    END};
STYLE_SUBSET comm_manager_styles[] = {
    BIT(u"Mode", 0x1, IN_RULE),
    BIT(u"Compact", 0x4, IN_RULE),
    END};

// Every named style bit of the platform's windows, for the reader's display of styles.
STYLE_SUBSET style_subset_data[] = {
    BIT(u"Popup", 0x80000000, 0),
    BIT(u"Child", 0x40000000, 0),
    BIT(u"Minimize", 0x20000000, 0),
    BIT(u"Visible", 0x10000000, 0),
    BIT(u"Disabled", 0x08000000, 0),
    BIT(u"Clip Siblings", 0x04000000, 0),
    BIT(u"Clip Children", 0x02000000, 0),
    BIT(u"Maximize", 0x01000000, 0),
    FIELD(u"Caption", 0x00C00000, nullptr, 0),
    BIT(u"Border", 0x00800000, 0),
    BIT(u"Dialog Frame", 0x00400000, 0),
    BIT(u"Vertical Scroll", 0x00200000, 0),
    BIT(u"Horizontal Scroll", 0x00100000, 0),
    BIT(u"System Menu", 0x00080000, 0),
    BIT(u"Thick Frame", 0x00040000, 0),
    BIT(u"Minimizebox/Group", 0x00020000, 0),
    BIT(u"Maximizebox/Tabstop", 0x00010000, 0),
    EXTENDED_STYLE_ENTRIES END};
