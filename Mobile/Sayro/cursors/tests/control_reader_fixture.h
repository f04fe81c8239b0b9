// What the control reader tests share: a small edit control of fixed metrics (characters 6
// pixels wide, lines 10 pixels high, lines split at "\r\n") that answers the edit messages and
// records the scrolls asked of it, a window for it, the test process registered as an
// application so that requests to it are carried out here, and a DOM area over the window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "announcement_fixture.h"
#include "announcement_links.h"
#include "applications.h"
#include "area_reading_links.h"
#include "area.h"
#include "control_reader.h"
#include "detect_filter.h"
#include "edit_reader.h"
#include "focus_analysis.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "kernel/internal/clock.h"
#include "link_records.h"
#include "document_focus.h"
#include "option_links.h"
#include "reader_links.h"
#include "mstring.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reading_cursor.h"
#include "reader_tables_fixture.h"
#include "test_situations.h"

namespace control_reader_test {

// The reading cursors' entries as the program wires them.
inline void wire_reading_cursors() {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_reading_cursor_links});
  set_filled_links(reader_situation_links, set_reader_situation_links, {fill_reading_cursor_links});
  set_filled_links(option_links(), set_option_links, {fill_reading_cursor_links});
}

// The control readers' entries as the program wires them, with the document cursor's maker.
inline void wire_control_readers() {
  set_filled_links(reading_cursor_makers(), set_reading_cursor_makers,
                   {fill_document_cursor_links, fill_control_reader_links});
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_control_reader_links});
  set_filled_links(focus_change_links(), set_focus_change_links, {fill_control_reader_links});
}

// The focus analysis's entries in the focus stages.
inline void wire_focus_analysis() {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_focus_analysis_links});
}

constexpr int GLYPH_WIDTH = 6;
constexpr int LINE_HEIGHT = 10;
constexpr int WINDOW_LEFT = 10;
constexpr int WINDOW_TOP = 20;

struct FakeEdit {
  std::u16string text;
  DWORD start = 0, end = 0;
  long first_line = 0;
  std::vector<long> scrolls;  // EM_LINESCROLL amounts
  int scroll_carets = 0;
  long answer_extra = 0;  // EM_GETLINE answers this many characters more than it copied
  // Proportional characters ("i", "l", "." and blanks 3 pixels, "m" and "w" 9, a tab to the
  // next 24 pixels) instead of 6 pixels each; the line scrolled this far to the left.
  bool proportional = false;
  long scrolled_left = 0;
  int position_asks = 0;  // EM_POSFROMCHAR messages answered
  // The font the control answers with; every character this many pixels wider in it.
  HFONT font = nullptr;
  long wider = 0;
  // The characters of a line from this column on wrapped to a row below, from its left edge.
  long wrap_at = 0;

  long width_of(char16_t c, long x) const {
    if (!proportional) return GLYPH_WIDTH + wider;
    if (c == u'\t') return 24 - x % 24;
    if (c == u'i' || c == u'l' || c == u'.' || c == u' ') return 3 + wider;
    return (c == u'm' || c == u'w' ? 9 : GLYPH_WIDTH) + wider;
  }

  std::vector<long> starts() const {
    std::vector<long> s{0};
    for (size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == u'\r' && text[i + 1] == u'\n') s.push_back(static_cast<long>(i + 2));
    return s;
  }
  long line_of(long index) const {
    auto s = starts();
    long line = 0;
    while (line + 1 < static_cast<long>(s.size()) && s[line + 1] <= index) ++line;
    return line;
  }
  long length_of(long line) const {
    auto s = starts();
    long finish = line + 1 < static_cast<long>(s.size()) ? s[line + 1] - 2 : static_cast<long>(text.size());
    return finish - s[line];
  }
};

inline FakeEdit fake;

inline LRESULT CALLBACK fake_edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto s = fake.starts();
  long lines = static_cast<long>(s.size());
  switch (message) {
    case EM_GETSEL:
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = fake.start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = fake.end;
      return MAKELONG(fake.start, fake.end);
    case EM_SETSEL:
      fake.start = static_cast<DWORD>(wparam);
      fake.end = static_cast<DWORD>(lparam);
      return 0;
    case EM_GETLINECOUNT: return lines;
    case EM_LINEINDEX: {
      long line = static_cast<long>(wparam);
      return line >= 0 && line < lines ? s[line] : -1;
    }
    case EM_LINEFROMCHAR: return fake.line_of(static_cast<long>(wparam));
    case EM_LINELENGTH: return fake.length_of(fake.line_of(static_cast<long>(wparam)));
    case EM_GETLINE: {
      long line = static_cast<long>(wparam);
      if (line < 0 || line >= lines) return 0;
      auto* out = reinterpret_cast<WCHAR*>(lparam);
      long room = *reinterpret_cast<WORD*>(out);
      long count = std::min(room, fake.length_of(line));
      std::copy_n(fake.text.begin() + s[line], count, out);
      return count + fake.answer_extra;
    }
    case EM_POSFROMCHAR: {
      ++fake.position_asks;
      long index = static_cast<long>(wparam);
      if (index >= static_cast<long>(fake.text.size())) return -1;
      long line = fake.line_of(index);
      long x = 0, row = 0, from = s[line];
      if (fake.wrap_at > 0 && index - s[line] >= fake.wrap_at) from += fake.wrap_at, row = 1;
      for (long i = from; i < index; ++i) x += fake.width_of(fake.text[i], x);
      return MAKELONG(x - fake.scrolled_left, (line - fake.first_line + row) * LINE_HEIGHT);
    }
    case EM_CHARFROMPOS: {
      long y = static_cast<short>(HIWORD(lparam)), x = static_cast<short>(LOWORD(lparam));
      long line = std::clamp(fake.first_line + y / LINE_HEIGHT, 0L, lines - 1);
      long column = std::clamp((x + GLYPH_WIDTH / 2) / GLYPH_WIDTH, 0L, fake.length_of(line));
      return MAKELONG(s[line] + column, line);
    }
    case EM_GETFIRSTVISIBLELINE: return fake.first_line;
    case EM_GETRECT: {
      RECT client;
      GetClientRect(hwnd, &client);
      *reinterpret_cast<RECT*>(lparam) = client;
      return 0;
    }
    case EM_LINESCROLL:
      fake.scrolls.push_back(static_cast<long>(lparam));
      fake.first_line = std::clamp(fake.first_line + static_cast<long>(lparam), 0L, lines - 1);
      return TRUE;
    case EM_SCROLLCARET: ++fake.scroll_carets; return TRUE;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(fake.font);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The codes of an area's text, one character each.
inline std::string codes_of(Area* area) {
  if (area == nullptr || area->text == nullptr) return "";
  std::string out;
  for (int i = 0; i < area->text->length; ++i) out += static_cast<char>(area->text->Get(i)->code);
  return out;
}

// A DOM filter of reader kind `dom`.
inline DetectFilter* dom_filter(DWORD dom) {
  auto* filter = new DetectFilter(static_cast<Detect_Atlas*>(nullptr));
  filter->record.detector = 1u << DETECTOR_DOM;
  filter->record.dom = dom;
  return filter;
}

class ControlReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = fake_edit_proc;
    wc.lpszClassName = u"ReaderTestEdit";
    RegisterClassW(&wc);
  }
  void SetUp() override {
    fake = FakeEdit{};
    set_control_request_sender(nullptr);
    process_init();
    register_process("\\program files\\reader tests.exe", nullptr, GetCurrentProcessId(), 0, 0);
    edit = CreateWindowExW(0, u"ReaderTestEdit", u"", WS_POPUP | WS_VISIBLE, WINDOW_LEFT, WINDOW_TOP, 120, 100,
                           nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, edit);
    filter = dom_filter(EDIT_READER_KIND)->Open();  // the test's own use: areas never free it
  }
  void TearDown() override {
    destroy_all_test_situations();
    DestroyWindow(edit);
    process_cleanup();
    set_control_request_sender(nullptr);
    close_filter(&filter);
  }
  // A window area holding the edit area (row 1) with one screen text line (row 2).
  BuiltSituation edit_situation(const std::u16string& text, DWORD start, DWORD end, RECT where = {10, 20, 130, 120}) {
    fake.text = text;
    fake.start = start;
    fake.end = end;
    window_row = {edit, u"ReaderTestEdit", u"", nullptr};
    TestSituationSpec spec;
    spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}},
                  {EDIT, 0, where, nullptr, 0, {}, &window_row},
                  {TEXT, 1, {where.left, where.top, where.right, where.top + LINE_HEIGHT}, u"screen"}};
    spec.window_area = 0;
    spec.location = {0, 0, 240, 320};
    BuiltSituation built = build_test_situation(spec);
    built.situation->focus_window = edit;
    Area* area = built.areas[1];
    area->filter = filter->Open();
    area->detector = 0;
    return built;
  }
  EditReader* make_reader(Area* area, DWORD flags, EditReader* previous = nullptr) {
    DWORD start = fake.start, end = fake.end;
    return new EditReader(start, end, area, flags, window_owner_id(edit), previous, &cursors);
  }
  void delete_cursors() {
    while (cursors.first != nullptr) delete cursors.first;
  }

  InstalledReaderTables installed;
  HWND edit = nullptr;
  DetectFilter* filter = nullptr;
  TestWindow window_row;
  LIST3 cursors = {nullptr, nullptr};
};

// The readers on installed situations: the reader's stages connected, under the virtual clock.
class ReadersOnSituations : public ControlReaderTest {
 protected:
  void SetUp() override {
    ControlReaderTest::SetUp();
    host::clock::use_virtual(true);
    paused = situation_from_key = 0;
    display_on = 1;
    wire_area_reading();
    wire_focus_announcement();
    wire_focus_analysis();
    wire_reading_cursors();
    wire_control_readers();
  }
  void TearDown() override {
    release_reader_situations();
    EXPECT_EQ(0, open_situation_count());
    set_reading_cursor_makers(nullptr);
    set_focus_change_links(nullptr);
    set_focus_announcement_links(nullptr);
    set_focus_stage_links(nullptr);
    host::clock::use_virtual(false);
    ControlReaderTest::TearDown();
  }
};

}  // namespace control_reader_test
