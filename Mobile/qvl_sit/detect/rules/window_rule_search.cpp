// The window rule's side of the map's rule search: matching and the kind check with its
// re-read of the window.
#include "window_rule_search.h"

#include "control_state.h"
#include "heap_strings.h"
#include "win_detrule.h"
#include "wininfo.h"

namespace {

// Kinds up to this row are general kinds that a rule may name for any window.
constexpr DWORD LAST_GENERAL_KIND = 3;
// The id of the kind "General Window".
constexpr DWORD GENERAL_WINDOW_ID = 17;

// The client area on the screen, as the window tree reads it.
RECT client_on_screen(const WININFO* window) {
  RECT client = {};
  if (window->window == nullptr || !GetClientRect(window->window, &client)) return client;
  OffsetRect(&client, window->client_origin.x, window->client_origin.y);
  return client;
}

void reread_under_kind(WININFO* window, DWORD kind) {
  DWORD own = window->window_kind;
  window->window_kind = kind;
  RECT client = client_on_screen(window);
  read_control_state(window, &client);
  window->window_kind = own;
}

}  // namespace

const DetRule* base_of(const WinDetRule* rule) { return rule; }
WinDetRule* window_rule_of(DetRule* rule) { return static_cast<WinDetRule*>(rule); }

DetRule* new_unlisted_window_rule(Detect_Atlas* owner) {
  return new WinDetRule(owner, nullptr, RULE_NOT_LISTED);
}

int window_rule_matches(const DetRule* rule, const WININFO* window) {
  return static_cast<const WinDetRule*>(rule)->match(window);
}

int settle_window_rule_kind(DetRule* rule, WININFO* window, int* reread) {
  WIN_DETRULE& record = static_cast<WinDetRule*>(rule)->record;
  DWORD kind = record.style_set;
  if (*reread || kind <= LAST_GENERAL_KIND || kind == window->window_kind) return 0;
  if (!style_set_allowed(static_cast<int>(kind), window)) {
    record.style_set = window->window_kind;
    return 1;
  }
  DWORD own = window->window_kind < STYLE_SET_ROWS ? window->window_kind : 0;
  if (style_set_data[kind].control_flags != style_set_data[own].control_flags) {
    reread_under_kind(window, kind);
    *reread = 1;
  }
  return 0;
}

DetRule* new_plain_window_rule(Detect_Atlas* owner, LIST3* list, DWORD style_mask, DWORD style_value,
                               DWORD level, DWORD kind) {
  auto* rule = new WinDetRule(owner, list, RULE_NO_TARGET | RULE_DEFAULTS_ONLY);
  if (rule == nullptr) return nullptr;
  WIN_DETRULE& record = rule->record;
  NewString(&record.classname, u"*");
  NewString(&record.windowtextW, u"*");
  record.style[STYLE_NORMAL] = {style_mask, style_value};
  record.level = level;
  record.style_set = kind;
  return rule;
}

DWORD general_window_kind() { return static_cast<DWORD>(find_style_set_by_id(GENERAL_WINDOW_ID)); }
