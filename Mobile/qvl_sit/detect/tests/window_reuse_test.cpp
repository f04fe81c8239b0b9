// Taking over unchanged windows from the previous situation's tree: each changed condition
// forces a fresh read, every 50th build reads afresh, and the previous tree stays whole.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "situation.h"
#include "window_kinds.h"
#include "window_tree.h"
#include "wininfo.h"

namespace {

WININFO* find_record(WININFO* from, HWND window) {
  for (WININFO* record = from; record != nullptr; record = record->next_window()) {
    if (record->window == window && record->is_real_window()) return record;
    if (WININFO* inside = find_record(record->first_child_window(), window)) return inside;
  }
  return nullptr;
}

int count_records(const WININFO* from) {
  int count = 0;
  for (const WININFO* record = from; record != nullptr; record = record->next_window())
    count += 1 + count_records(record->first_child_window());
  return count;
}

class WindowReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    init_window_kinds();
    WNDCLASSW plain = {};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = u"ReuseTestWindow";
    RegisterClassW(&plain);
    top_ = CreateWindowExW(0, u"ReuseTestWindow", u"List", WS_POPUP | WS_VISIBLE, 0, 0, 120, 160,
                           nullptr, nullptr, nullptr, nullptr);
    child_ = CreateWindowExW(0, u"ReuseTestWindow", u"row", WS_CHILD | WS_VISIBLE, 0, 10, 100, 20,
                             top_, nullptr, nullptr, nullptr);
    ASSERT_NE(child_, nullptr);
  }
  void TearDown() override {
    delete next_;
    delete first_;
    DestroyWindow(top_);
  }

  static Situation* situation(DWORD flags, bool damaged = true) {
    auto* made = new Situation(flags);
    if (damaged) made->damaged = CreateRectRgn(0, 0, 0, 0);
    return made;
  }

  // The first tree, then a second against it after `change`; whether the top window was kept.
  bool kept_after(const std::function<void(Situation*)>& change, DWORD flags = SITUATION_DETECTION) {
    first_ = situation(SITUATION_DETECTION);
    EXPECT_EQ(build_window_tree(first_, 0, nullptr), 0);
    next_ = situation(flags);
    change(next_);
    EXPECT_EQ(build_window_tree(next_, 0, first_), 0);
    WININFO* record = find_record(static_cast<WININFO*>(next_->window_root), top_);
    EXPECT_NE(record, nullptr);
    return record != nullptr && (record->window_flags & WIN_KEPT) != 0;
  }


 public:
  HWND top_ = nullptr;

 protected:
  HWND child_ = nullptr;
  Situation* first_ = nullptr;
  Situation* next_ = nullptr;
};

TEST_F(WindowReuse, UnchangedWindowIsKeptWithItsChildren) {
  ASSERT_TRUE(kept_after([](Situation*) {}));
  WININFO* child = find_record(static_cast<WININFO*>(next_->window_root), child_);
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child->window_flags & WIN_KEPT, 0u);
  EXPECT_EQ(std::u16string(child->window_text), u"row");
}

struct FreshCase {
  const char* name;
  std::function<void(WindowReuse*, Situation*)> change;
  DWORD flags;
};

TEST_F(WindowReuse, EachChangedConditionReadsAfresh) {
  const FreshCase cases[] = {
      {"no damaged region", [](WindowReuse*, Situation* s) { DeleteObject(s->damaged); s->damaged = nullptr; }, SITUATION_DETECTION},
      {"drawn into", [](WindowReuse*, Situation* s) { SetRectRgn(s->damaged, 5, 5, 6, 6); }, SITUATION_DETECTION},
      {"moved", [](WindowReuse* t, Situation*) { MoveWindow(t->top_, 1, 0, 120, 160, FALSE); }, SITUATION_DETECTION},
      {"restyled", [](WindowReuse* t, Situation*) { SetWindowLongW(t->top_, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER); }, SITUATION_DETECTION},
      {"not a plain detection", [](WindowReuse*, Situation*) {}, SITUATION_DETECTION | SITUATION_POPUP_TOP},
      {"focus changed", [](WindowReuse* t, Situation* s) { s->hook.focus = t->top_; }, SITUATION_DETECTION},
  };
  for (const FreshCase& c : cases) {
    EXPECT_FALSE(kept_after([&](Situation* s) { c.change(this, s); }, c.flags)) << c.name;
    delete next_;
    delete first_;
    next_ = first_ = nullptr;
    MoveWindow(top_, 0, 0, 120, 160, FALSE);
    SetWindowLongW(top_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  }
}

// A window whose control left a state unanswered (its process's agent not yet there) is read
// afresh, also when it is a child of an unchanged window, which would take it along.
TEST_F(WindowReuse, AChildWithAnUnansweredStateIsReadAfreshWithItsParent) {
  EXPECT_FALSE(kept_after([this](Situation*) {
    WININFO* child = find_record(static_cast<WININFO*>(first_->window_root), child_);
    ASSERT_NE(child, nullptr);
    child->window_flags |= WIN_STATE_UNANSWERED;
  }));
  WININFO* child = find_record(static_cast<WININFO*>(next_->window_root), child_);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->window_flags & (WIN_KEPT | WIN_STATE_UNANSWERED), 0u) << "read afresh, and answered";
}

TEST_F(WindowReuse, EveryFiftiethBuildReadsAfresh) {
  first_ = situation(SITUATION_DETECTION);
  ASSERT_EQ(build_window_tree(first_, 0, nullptr), 0);
  int fresh = 0;
  for (int build = 0; build < 50; ++build) {
    Situation* later = situation(SITUATION_DETECTION);
    ASSERT_EQ(build_window_tree(later, 0, first_), 0);
    WININFO* record = find_record(static_cast<WININFO*>(later->window_root), top_);
    ASSERT_NE(record, nullptr);
    if ((record->window_flags & WIN_KEPT) == 0) ++fresh;
    delete later;
  }
  EXPECT_EQ(fresh, 1);
}

TEST_F(WindowReuse, PreviousTreeStaysWholeWhenTheNewSituationIsDropped) {
  first_ = situation(SITUATION_DETECTION);
  ASSERT_EQ(build_window_tree(first_, 0, nullptr), 0);
  auto* first_root = static_cast<WININFO*>(first_->window_root);
  int before = count_records(first_root);
  Situation* dropped = situation(SITUATION_DETECTION);
  ASSERT_EQ(build_window_tree(dropped, 0, first_), 0);
  ASSERT_NE(find_record(static_cast<WININFO*>(dropped->window_root), top_)->window_flags & WIN_KEPT, 0u);
  delete dropped;
  EXPECT_EQ(count_records(first_root), before);
  WININFO* child = find_record(first_root, child_);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent_window(), find_record(first_root, top_));
  EXPECT_EQ(std::u16string(child->window_text), u"row");
}

}  // namespace
