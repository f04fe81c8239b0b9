// speak_edit_change: what changed inside the same text field between two situations.
#include "focus_announcement.h"
#include "focus.h"
#include "reader_situation.h"

namespace {

constexpr DWORD MOVE_NONE = 0;
constexpr DWORD MOVE_UNRESOLVED = 13;

}  // namespace

void speak_edit_change(ReaderSituation* rs, UString* us, int* spoken, int stop_after_composition) {
  ReaderSituation* before = rs->previous;
  if (before == nullptr) return;
  Focus* focus = rs->chosen_focus;
  if (focus != nullptr && (focus->state & FOCUS_STATUS_COMPOSITION) && spoken != nullptr)
    *spoken = 0;
  if (stop_after_composition) return;
  if (before->current_info.focus_kind != FOCUS_KIND_TEXT &&
      (rs->edit_movement == MOVE_NONE || rs->edit_movement == MOVE_UNRESOLVED)) {
    focus_announcement_links().say_item(us, rs);
    return;
  }
}
