// Small situations built from tables, so that the reader's tests need no detection: a window
// area, areas with their types, states, texts and locations, window records, foci with their
// methods and compare types, highlight rectangles and work keys.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "area.h"
#include "focus.h"
#include "situation.h"

constexpr int NO_AREA = -1;

class ApplicProcess;

struct TestWindow {
  HWND handle = nullptr;
  const WCHAR* class_name = nullptr;
  const WCHAR* title = nullptr;
  ApplicProcess* process = nullptr;  // the window's process entry (not owned)
};

struct TestArea {
  AREA_TYPE type;
  int parent;  // row of an earlier area; NO_AREA: below the root
  RECT where;
  const WCHAR* text = nullptr;
  DWORD marker = 0;                         // the group word
  std::vector<std::pair<int, BYTE>> states = {};  // state byte index and value
  const TestWindow* window = nullptr;       // a window record of the area
};

struct TestFocusRow {
  DWORD method;
  RECT where;
  int area = NO_AREA;         // the claiming area
  int second_area = NO_AREA;  // the object area
  DWORD compare_type = 0;
  DWORD state = FOCUS_SHOWN;
};

struct TestSituationSpec {
  std::vector<TestArea> areas;
  std::vector<TestFocusRow> foci = {};
  int window_area = NO_AREA;  // the active window area
  int marked_window_area = NO_AREA;  // NO_AREA: the window area
  int hint_area = NO_AREA;  // the focus area hint
  RECT location = {};       // the situation's location
  DWORD creation_tick = 0;
  std::vector<RECT> highlights = {};
  DWORD key_count = 0;  // 1: one work key with the key word
  DWORD key_word = 0;
  DWORD flags = SITUATION_DETECTION;
};

// A focus of the table: Compare answers `compare_answer`.
class TableFocus : public Focus {
 public:
  TableFocus(DWORD method, LIST3* list, DWORD compare_type)
      : Focus(method, list), compare_type(compare_type) {}
  int match(FocusRule*, location*) override { return 1; }
  int Compare(Focus*) override { return compare_answer; }
  DWORD CompareType() override { return compare_type; }

  DWORD compare_type;
  int compare_answer = 1;
};

// A key word with the key code in bits 7-14.
constexpr DWORD key_word_of(DWORD code) { return code << 7; }

struct BuiltSituation {
  Situation* situation = nullptr;
  std::vector<Area*> areas;  // by row
  std::vector<TableFocus*> foci;  // by row
  Area* area(int row) const { return row == NO_AREA ? nullptr : areas[row]; }
};

// A situation on the library's list, with the creation tick of the table when given.
BuiltSituation build_test_situation(const TestSituationSpec& spec);
// A chain of `depth` nested areas below a window area: row 0 is the window, the last the deepest.
TestSituationSpec nested_situation(int depth);

// Destroys the situations that the reader released, with their work keys; the number of
// situations still on the list.
int destroy_released_test_situations();
// Destroys every situation on the list; for the end of a test.
void destroy_all_test_situations();
// Situations on the library's list that are still counted (open).
int open_situation_count();
