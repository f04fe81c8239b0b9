// Choosing one focus among a situation's candidates: a marking pass that applies the flags
// and the area asked for, then a scoring pass over the marked foci.
#include "area.h"
#include "focus.h"
#include "situation.h"

namespace {

constexpr int FIND_NEW_ONLY = 1;
constexpr int FIND_COVERED_ONLY = 2;
constexpr int FIND_UNCOVERED_ONLY = 4;
constexpr int FIND_IME = 8;

bool belongs_within(Focus* focus, Area* within) {
  if (focus->CompareType() < READER_FOCUS_TYPES) {
    int relation = loc_compare_loc(&focus->loc, &within->loc, 0);
    return relation == 1 || relation == 2;
  }
  return focus->area != nullptr && focus->area->lies_within(within);
}

bool takes_part(Focus* focus, int flags, Area* within) {
  if (focus->area == nullptr) return false;
  bool ime = focus->area->states[static_cast<int>(AREA_STATE::ime_on_top)] != 0;
  if (ime != ((flags & FIND_IME) != 0)) return false;
  if (focus->focus_type() == FOCUS_REGION) return false;
  bool covered = (focus->choice & FOCUS_COVERED) != 0;
  if ((flags & FIND_COVERED_ONLY) && !covered) return false;
  if ((flags & FIND_UNCOVERED_ONLY) && covered) return false;
  if (within != nullptr && !belongs_within(focus, within)) return false;
  if ((flags & FIND_NEW_ONLY) && !(focus->choice & FOCUS_NEW)) return false;
  return true;
}

// Saturates: an unset confidence keeps the highest score.
DWORD add_score(DWORD score, DWORD bonus) {
  return score > 0xFFFFFFFF - bonus ? 0xFFFFFFFF : score + bonus;
}

DWORD score_of(Focus* focus, location* where) {
  DWORD score = focus->confidence;
  if (where == nullptr) return score;
  int relation = loc_compare_loc(&focus->loc, where, 0);
  if (relation >= 1 && relation <= 3) return add_score(score, 50);
  if (relation == 4) return add_score(score, 25);
  return score;
}

bool beats(Focus* focus, DWORD score, Focus* best, DWORD best_score) {
  if (best->twin != nullptr && focus->twin == nullptr) return true;
  if (score != best_score) return score > best_score;
  return focus->focus_pri() < best->focus_pri();
}

}  // namespace

Focus* Situation::find_a_focus(int flags, location* where, Area* within) {
  int marked = 0;
  for (auto* focus = static_cast<Focus*>(foci.first); focus != nullptr; focus = focus->Next()) {
    focus->choice &= ~FOCUS_CANDIDATE;
    if (takes_part(focus, flags, within)) {
      focus->choice |= FOCUS_CANDIDATE;
      ++marked;
    }
  }
  if ((flags & FIND_NEW_ONLY) && marked == 0) return nullptr;
  Focus* best = nullptr;
  DWORD best_score = 0;
  for (auto* focus = static_cast<Focus*>(foci.first); focus != nullptr; focus = focus->Next()) {
    if (!(focus->choice & FOCUS_CANDIDATE)) continue;
    DWORD score = score_of(focus, where);
    if (best == nullptr || beats(focus, score, best, best_score)) {
      best = focus;
      best_score = score;
    }
  }
  return best;
}
