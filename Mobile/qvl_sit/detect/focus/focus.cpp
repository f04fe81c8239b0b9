#include "focus.h"

#include "focus_rule.h"

const FOCUS_METHOD_INFO focus_method_info[FOCUS_METHODS] = {
    {0, 0, 65},  // outline rule
    {1, 1, 60},  // highlight bar from caret regions
    {2, 9, 10},  // colour rule, region form
    {0, 2, 55},  // colour rule
    {2, 9, 10},  // invert rule, region form
    {0, 3, 50},  // invert rule
    {2, 9, 10},  // area-status rule, region form
    {0, 5, 45},  // area-status rule
    {2, 9, 10},  // floating-block rule, region form
    {0, 4, 40},  // floating-block rule
    {1, 1, 60},  // highlight bar from the system caret
    {1, 0, 90},  // the reader's reading cursor
    {0, 0, 90},  // the reader
    {1, 0, 90},  // the reader's control readers
    {0, 0, 90},  // the reader
};

DWORD focus_method_type(DWORD method) {
  return method < FOCUS_METHODS ? focus_method_info[method].type : FOCUS_REGION;
}

Focus::Focus(unsigned long focus_method, LIST3* list) : List3(list), method(focus_method) {}

Focus::Focus(const Focus* other, LIST3* list) : List3(list) { copy_fields(*other); }

Focus::Focus(const Focus& other) : List3(nullptr) { copy_fields(other); }

Focus& Focus::operator=(const Focus& other) {
  if (this != &other) {
    delete_loc_region(&loc);
    copy_fields(other);
  }
  return *this;
}

Focus::~Focus() { delete_loc_region(&loc); }

void Focus::copy_fields(const Focus& other) {
  init_loc(&loc);
  copy_loc(&loc, &other.loc);
  area = other.area;
  object_area = other.object_area;
  reserved1 = other.reserved1;
  state = other.state;
  reserved2 = other.reserved2;
  method = other.method;
  confidence = other.confidence;
  twin = other.twin;
  choice = other.choice;
}

DWORD Focus::focus_type() const { return focus_method_type(method); }

DWORD Focus::focus_pri() const {
  return method < FOCUS_METHODS ? focus_method_info[method].priority : 0xFFFFFFFF;
}

void Focus::set_status(FocusRule* rule) {
  if (rule->status.flags & RULE_MERGE) state |= FOCUS_MERGE;
  if (rule->status.flags & RULE_RECTANGLE_ONLY) state |= FOCUS_RECTANGLE_ONLY;
  if (rule->status.flags & RULE_FILL) fill();
  confidence = rule->status.confidence;
}

void Focus::fill() {
  if (state & FOCUS_FILLED) return;
  state |= FOCUS_FILLED;
  MY_RGNDATA* outline = get_region(&loc);
  fill_outline(&outline, &loc, 1, nullptr);
}

int Focus::move_live(ReaderSituation*, unsigned long) { return 0; }
DWORD Focus::get_action_key(unsigned long) { return 0; }
void Focus::SetupLocation(FocusInfo*) {}
void Focus::ReportAreas() {}
Area* Focus::Determine_Control() { return nullptr; }
VirtualFocus* Focus::get_virtualfocus() { return nullptr; }
void Focus::FindPhysicalFocus(ReaderSituation*) {}
int Focus::additional_foci_info(unsigned short, UString*, BString*, FocusInfo*, Area*, levels*) {
  return 0;
}
int Focus::get_text_sentence(MSTRING**) { return 0; }
int Focus::get_text_paragraph(MSTRING**) { return 0; }
int Focus::get_text_column_heading(UString*, BString*, FocusInfo*, levels*) { return 0; }
int Focus::get_text_row_heading(UString*, BString*, FocusInfo*, levels*) { return 0; }
int Focus::get_table_cells(UString*, BString*, int, int, levels*) { return -1; }
int Focus::activate(Area*, unsigned long) { return 0; }
DWORD Focus::document_colour() { return GetSysColor(COLOR_WINDOW | SYS_COLOR_INDEX_FLAG); }
int Focus::list_capabilities() { return 0; }
void Focus::create_list(list_element**, list_element**, unsigned long) {}
DWORD Focus::list_id(unsigned long) { return 0; }
int Focus::select_list_item(list_element*, long, long) { return 0; }
int Focus::get_list_title(wchar_t**) { return 0; }
int Focus::get_list_count() { return 0; }
int Focus::build_lists(sheet_list*) { return 0; }
int Focus::build_list_index(long) { return -1; }
DWORD Focus::specialPreferences(int) { return 0; }
bool Focus::getAutoTableHeading(bool, UString*, void*, const levels*) { return false; }

FocusRegion::FocusRegion(LIST3* list) : List3(list) {}

FocusRegion::FocusRegion(const location* where, Area* claimed_by, LIST3* list)
    : List3(list), area(claimed_by) {
  copy_loc(&loc, where);
}

FocusRegion::FocusRegion(const FocusRegion* other, LIST3* list) : List3(list), area(other->area) {
  copy_loc(&loc, &other->loc);
}

FocusRegion::~FocusRegion() { delete_loc_region(&loc); }

bool drop_weaker_foci(DWORD type, DWORD confidence, location* where, Focus* first) {
  bool stronger_exists = false;
  Focus* focus = first;
  while (focus != nullptr) {
    Focus* following = focus->Next();
    if (focus->focus_type() == type && loc_compare_loc(&focus->loc, where, 0) != 0) {
      if (focus->confidence < confidence)
        delete focus;
      else
        stronger_exists = true;
    }
    focus = following;
  }
  return stronger_exists;
}
