// The edit reader: the control reader of a multi-line edit control. It asks the control for
// its lines, caret and selection with the edit messages, models the caret's line as one TEXT
// area whose characters carry positions, colours and the control's font, moves line by line
// and tells what happened to the selection.
#pragma once

#include <windows.h>

#include "control_reader.h"
#include "known_line.h"

class MSTRING;

constexpr DWORD EDIT_READER_COMPARE_TYPE = 101;

class EditReader : public ControlReader {
 public:
  EditReader(DWORD selection_start, DWORD selection_end, Area* area, DWORD flags, DWORD owner,
             EditReader* previous, LIST3* list);
  ~EditReader() override;

  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // The factory entries of reader kind 0.
  static ControlReader* create(Area* area, Situation* situation, ControlReader* previous);
  static ControlReader* attach(Area* area, DWORD flags, LIST3* list);

  int Compare(Focus* other) override;
  DWORD CompareType() override { return EDIT_READER_COMPARE_TYPE; }
  Area* Determine_Control() override { return area; }

  void get_focus_info(FocusInfo* info, DWORD flags) override;
  int navigate(ReaderSituation* situation, DWORD code) override;
  void set_char_position(TextRuns* runs, long index) override;
  int place_caret(FocusInfo* info, DWORD flag, long index) override;
  int move_to_point(ReaderSituation* situation, POINT point) override;
  int scroll_into_view() override;
  int sync_with_caret() override;
  void update_scroll() override;
  void go_to(Area* area, long position, int move_caret, int no_offset) override;
  int compare_position(VirtualFocus* other) override;

  void build_model() override;
  int read_caret(FocusInfo* info) override;
  ControlReader* create_copy(Area* area, DWORD flags, LIST3* list) override;
  void take_line_of(ControlReader* reached) override;
  DWORD announce_position(UString* utterance, const levels* record) override;

  bool range_limited() const { return (creation & VC_RANGE) != 0; }
  bool has_selection() const { return selection_start != selection_end; }
  Area* text_area() const { return object_area != area ? object_area : nullptr; }

  DWORD selection_start = 0;
  DWORD selection_end = 0;
  DWORD caret = 0;
  DWORD owner_id = 0;
  long line_index = 0;
  DWORD line_start = 0;
  long line_length = 0;
  long line_height = 0;
  DWORD range_start = 0;
  DWORD range_end = 0;
  DWORD previous_start = 0;
  DWORD previous_end = 0;
  DWORD selection_state = 2;
  long selected_lines = 0;
  long previous_selected_lines = 0;
  DWORD model_first = 0;  // the control position of the model's first character
  KnownLine known_line;   // shared with the reader before on the same window
  bool model_one_row = false;  // the model's characters go on one after another along one row

  // The edit messages: values sent directly, answers in buffers through the process agent.
  LRESULT ask(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
  bool read_selection(DWORD* start, DWORD* end) const;
  // The line's characters (at most `length`), terminated; the count read, -1 when it failed.
  long read_line(long line, WCHAR* buffer, long length) const;
  // A position's client point mapped to the screen; false for a position without a point.
  bool screen_point(DWORD position, POINT* point) const;

 private:
  void place_at(DWORD position);
  void model_empty_line();
  MSTRING* model_line(const WCHAR* text, long count);
  MSTRING* model_known_line(LineMemory& memory, const WCHAR* text, long skip, long count);
  void line_points(LineMemory& memory, const WCHAR* text, long skip, long count, HFONT font);
  void mark_selection(MSTRING* line);
  void settle_selection_state();
  bool moved_by_navigation() const;
};

// The window's process id, by which the process agent is addressed; 0 without a window.
DWORD window_owner_id(HWND window);
