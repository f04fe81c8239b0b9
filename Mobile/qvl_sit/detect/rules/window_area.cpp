// Making the area of a window record from the rule whose target it took, or from a temporary
// rule made from the window when none matched.
#include <new>

#include "area.h"
#include "area_tree.h"
#include "heap_strings.h"
#include "win_detrule.h"
#include "window_kinds.h"
#include "wininfo.h"

namespace {

constexpr DWORD AREA_FLAG_FOREGROUND = 0x40;
constexpr DWORD AREA_FLAG_FOCUS = 0x80;
constexpr DWORD AREA_FLAG_CLIENT_AREA = 0x200000;
constexpr DWORD AREA_FLAG_TEXT_IS_LABEL = 0x10000;
constexpr DWORD INHERITED_HYPERTEXT = 1;
constexpr int WINDOW_TITLE_ORIGIN = 3;
// The level bit of the application-level pass (level 2).
constexpr DWORD APPLICATION_LEVEL_BIT = 4;

void set_window_flags(Area* area, const WININFO* record) {
  if (record->window_flags & WIN_FOREGROUND) area->flags |= AREA_FLAG_FOREGROUND;
  if (record->window_flags & WIN_FOCUS) area->flags |= AREA_FLAG_FOCUS;
  if (record->part_kind() == PART_CLIENT_AREA) area->flags |= AREA_FLAG_CLIENT_AREA;
}

const WCHAR* title_of(const WININFO* record) {
  const WININFO* parent = record->parent_window();
  if (record->part_kind() == PART_TITLE_BAR && parent != nullptr) return parent->window_text;
  return record->window_text;
}

void take_title(Area* area, const WININFO* record, const WinDetRule* rule, const DetRuleTarget* target) {
  const DETRULETARGET& t = target->record;
  if ((t.flags & TARGET_TEXT_SOURCE) != TEXT_SOURCE_TITLE) return;
  WCHAR* title = nullptr;
  NewString_CopyNULL(&title, title_of(record));
  if (title == nullptr) return;
  if (rule == nullptr || (rule->flags & WIN_RULE_KEEP_AMPERSANDS) == 0) title_without_ampersands(title);
  make_text(area, &area->text, title, WINDOW_TITLE_ORIGIN);
  DeleteString(&title);
  if (t.flags & TARGET_TEXT_IS_LABEL) area->flags |= AREA_FLAG_TEXT_IS_LABEL;
  if ((t.flags & TARGET_VERBOSE) && t.verbose_scripts != nullptr)
    make_area_text_verbose(area, t.verbose_scripts);
}

// A list box's row keeps the whole text the box holds for it as its second text: the box draws
// the row cut at its width, and the row's own text may be left to what is drawn in it.
void keep_list_row_text(Area* area, const WININFO* record) {
  if (record->part_kind() != PART_LIST_ITEM || record->window_text == nullptr || record->window_text[0] == 0)
    return;
  const WININFO* box = record->parent_window();
  if (box == nullptr || box->window_kind >= STYLE_SET_ROWS ||
      (style_set_data[box->window_kind].control_flags & READ_LIST_BOX) == 0)
    return;
  make_text(area, &area->second_text, record->window_text, WINDOW_TITLE_ORIGIN);
}

// The window rule of the record (its matched rule or one of its per-map rules) that holds the
// target.
WinDetRule* rule_holding(const WININFO* record, const DetRuleTarget* target) {
  if (target == nullptr) return nullptr;
  if (record->rule != nullptr && target->list == &record->rule->targets)
    return static_cast<WinDetRule*>(record->rule);
  for (DWORD i = 0; record->rules_by_map != nullptr && i < record->map_count; ++i) {
    DetRule* rule = record->rules_by_map[i];
    if (rule != nullptr && target->list == &rule->targets) return static_cast<WinDetRule*>(rule);
  }
  return nullptr;
}

}  // namespace

void WININFO::build_area(Area* area) {
  area->detector = 0;
  area->window_record = this;
  area->window_info = this;
  area->window_exact = 1;
  area->detection_info = this;
  if (parent_window() == nullptr || parent_window()->map != map) inherited = 0;
  area_from_detection(area, rule_in_use, this);
  set_window_flags(area, this);
  if (area->type < NUM_TYPES && (area_data[area->type].level_bits & APPLICATION_LEVEL_BIT) &&
      area->extra == nullptr)
    area->extra = new (std::nothrow) AreaExtra(this);
  if (area->type == HYPERTEXT) inherited |= INHERITED_HYPERTEXT;
  area->window = window;
  if (target_in_force != nullptr) take_title(area, this, static_cast<WinDetRule*>(rule_in_use), target_in_force);
  keep_list_row_text(area, this);
}

void WININFO::make_area(Area* parent, DetRuleTarget* target) {
  rule_in_use = rule_holding(this, target);
  WinDetRule* temporary = nullptr;
  if (rule_in_use == nullptr) {
    temporary = new WinDetRule(this, map, nullptr, 0, RULE_NOT_LISTED);
    rule_in_use = temporary;
    if (temporary != nullptr) target_in_force = temporary->first_target();
  }
  Area* area = new Area(parent);
  pending_area = area;
  if (area != nullptr) build_area(area);
  if (temporary != nullptr) {
    if (area != nullptr && area->rule == temporary) area->rule = nullptr;
    target_in_force = nullptr;
    rule_in_use = nullptr;
    delete temporary;
  }
}
