// Text selection over a small document with the document cursor: the copy of a selection
// over three lines, a selection inside one line, and the clipboard's failures.
#include <gtest/gtest.h>

#include <host/clipboard_switches.h>

#include <string>
#include <vector>

#include "document_focus.h"
#include "navigation.h"
#include "option_links.h"
#include "reader_situation.h"
#include "test_situations.h"
#include "text_line_fixture.h"

namespace {

std::u16string clipboard_text() {
  if (!OpenClipboard(nullptr)) return u"<closed>";
  auto* text = static_cast<const char16_t*>(GetClipboardData(CF_UNICODETEXT));
  std::u16string copy = text != nullptr ? text : u"<none>";
  CloseClipboard();
  return copy;
}

void put_on_clipboard(const char16_t* text) {
  size_t bytes = (std::u16string(text).size() + 1) * 2;
  auto* block = static_cast<WCHAR*>(LocalAlloc(LPTR, static_cast<UINT>(bytes)));
  memcpy(block, text, bytes);
  OpenClipboard(nullptr);
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

// Three lines of text in a document, each an object and a line of the reading order.
class TextSelection : public testing::Test {
 protected:
  void SetUp() override {
    host::reset_clipboard();
    doc = tree.area(DOCUMENT, {0, 0, 240, 300});
    rows = {tree.text(u"Hello", 0, 0, doc), tree.text(u"big", 0, 20, doc),
            tree.text(u"World", 0, 40, doc)};
    doc->links[2].first_child = rows.front();
    for (size_t i = 0; i < rows.size(); ++i)
      for (int k : {2, 3}) {
        AREA_LINK& link = rows[i]->links[k];
        link.line_start = rows[i];
        link.link_flags = 1;
        link.next = i + 1 < rows.size() ? rows[i + 1] : nullptr;
        link.prev = i > 0 ? rows[i - 1] : nullptr;
      }
    rs.focus_stage = 3;
    rs.reading_mode = READ_READING_CURSOR;
    rs.current_info.focus_area = doc;
    current_situation = &rs;
  }
  void TearDown() override {
    text_selection_flag = 0;
    current_situation = nullptr;
    delete rs.current_info.text_runs;
    rs.current_info.text_runs = nullptr;
    host::reset_clipboard();
  }

  // A cursor on the row's character (-1: the whole line).
  DocumentFocus* cursor_at(int row, long index) {
    auto* c = new DocumentFocus(doc, 0, &rs.reading_cursors, nullptr);
    c->current = rows[row];
    c->set_level(LEVEL_LINES);
    c->reset_position();
    c->rebuild_path();
    if (index >= 0) {
      FocusInfo line;
      line.focus_area = doc;
      c->get_focus_info(&line, 0);
      c->set_char_position(line.text_runs, index);
      delete line.text_runs;
      line.text_runs = nullptr;
      c->rebuild_path();
    }
    c->at_character = index < 0 ? 0 : 1;
    return c;
  }
  void select(int current_row, long current_index, int anchor_row, long anchor_index) {
    rs.current_cursor = cursor_at(current_row, current_index);
    rs.selection_anchor = cursor_at(anchor_row, anchor_index);
    text_selection_flag = 1;
  }

  TextLineTree tree;
  Area* doc = nullptr;
  std::vector<Area*> rows;
  ReaderSituation rs{nullptr, 1};
};

TEST_F(TextSelection, ASelectionOverThreeLinesIsCopiedWithLineEnds) {
  struct Case {
    const char* name;
    int current_row;
    long current_index;
    int anchor_row;
    long anchor_index;
    const char16_t* want;
  } cases[] = {
      {"forwards", 0, 1, 2, 2, u"ello\r\nbig\r\nWor"},
      {"backwards", 2, 2, 0, 1, u"ello\r\nbig\r\nWor"},
      {"whole lines", 0, -1, 2, -1, u"Hello\r\nbig\r\nWorld\r\n"},
      {"inside one line", 1, 2, 1, 0, u"big"},
      {"one character", 2, 3, 2, 3, u"l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select(c.current_row, c.current_index, c.anchor_row, c.anchor_index);
    EXPECT_EQ(CopyFocusToClipboard(), 1);
    EXPECT_EQ(clipboard_text(), c.want);
    delete rs.current_cursor;
    delete rs.selection_anchor;
    rs.current_cursor = rs.selection_anchor = nullptr;
  }
}

TEST_F(TextSelection, NothingIsCopiedWithoutASelectionOrOutsideReadingMode) {
  put_on_clipboard(u"kept");
  rs.current_cursor = cursor_at(0, 1);
  EXPECT_EQ(CopyFocusToClipboard(), 0) << "no selection";
  select(0, 1, 1, 1);
  rs.reading_mode = READ_PHYSICAL_FOCUS;
  EXPECT_EQ(CopyFocusToClipboard(), 0) << "reading mode 0";
  EXPECT_EQ(clipboard_text(), u"kept");
}

TEST_F(TextSelection, AClipboardThatRefusesReportsFailure) {
  put_on_clipboard(u"kept");
  select(0, 0, 0, 4);
  host::fail_next_clipboard_opens(1);
  EXPECT_EQ(CopyFocusToClipboard(), 2);
  EXPECT_EQ(clipboard_text(), u"kept") << "a clipboard that could not be opened is unchanged";
  host::fail_next_clipboard_handovers(1);
  EXPECT_EQ(CopyFocusToClipboard(), 2);
  EXPECT_EQ(clipboard_text(), u"<none>");
  EXPECT_EQ(CopyFocusToClipboard(), 1);
  EXPECT_EQ(clipboard_text(), u"Hello");
}

TEST_F(TextSelection, EndingTheSelectionDeletesTheAnchor) {
  select(0, 1, 2, 2);
  size_t before = 0;
  for (List3* e = rs.reading_cursors.first; e != nullptr; e = e->next) ++before;
  end_text_selection();
  size_t after = 0;
  for (List3* e = rs.reading_cursors.first; e != nullptr; e = e->next) ++after;
  EXPECT_EQ(text_selection_active(), 0);
  EXPECT_EQ(rs.selection_anchor, nullptr);
  EXPECT_EQ(after, before - 1);
}

}  // namespace
