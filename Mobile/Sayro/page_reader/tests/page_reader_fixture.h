// What the page reader tests share: a page server over the real page channel whose handlers
// answer from a scripted page (a list of elements, each a table of answers by command, and a
// cursor the moves walk), a page view window, and a DOM area of reader kind 9 over it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "area.h"
#include "control_reader.h"
#include "detect_filter.h"
#include "kernel/internal/clock.h"
#include "mstring.h"
#include "page_client.h"
#include "page_reader.h"
#include "page_server.h"
#include "page_status.h"
#include "reader_situation.h"
#include "reader_state.h"
#include "reader_tables_fixture.h"
#include "test_situations.h"

namespace page_reader_test {

using Bytes = std::vector<BYTE>;
using Answers = std::map<DWORD, Bytes>;  // no row: the request is refused

inline Bytes word(DWORD value) {
  const auto* p = reinterpret_cast<const BYTE*>(&value);
  return Bytes(p, p + sizeof value);
}
inline Bytes text(const std::u16string& value) {
  const auto* p = reinterpret_cast<const BYTE*>(value.data());
  return Bytes(p, p + value.size() * sizeof(char16_t));
}
inline Bytes rect(RECT value) {
  const auto* p = reinterpret_cast<const BYTE*>(&value);
  return Bytes(p, p + sizeof value);
}
inline Bytes image_size(LONG width, LONG height) {
  LONG size[2] = {width, height};
  const auto* p = reinterpret_cast<const BYTE*>(size);
  return Bytes(p, p + sizeof size);
}

// The page the scripted server serves. Element answers come before page answers; moves walk
// the cursor and are refused past either end.
// With `walks_kinds` the heading moves walk the cursor to the next or previous element that holds
// a HEADING_MARK row, and the mark commands keep and restore the cursor.
constexpr DWORD HEADING_MARK = 1000;

struct ScriptedPage {
  std::vector<Answers> elements;
  Answers page;
  size_t cursor = 0;
  bool walks_kinds = false;
  // A heading move that finds no heading is answered done and leaves the cursor where it was, as
  // the page server answers it; else it is refused.
  bool kind_end_stays = false;
  size_t mark = 0;
  std::vector<DWORD> commands;  // every command received, in order
  Bytes find_data;              // the data of the last find request
};
inline ScriptedPage scripted;

inline Answers element(DWORD kind, DWORD tag, Answers more = {}) {
  more[PAGE_CMD_ELEMENT_KIND] = word(kind);
  more[PAGE_CMD_TAG_ID] = word(tag);
  return more;
}

inline bool move_cursor(DWORD command) {
  size_t count = scripted.elements.size();
  if (count == 0) return false;
  switch (command) {
    case PAGE_CMD_NEXT:
      if (scripted.cursor + 1 >= count) return false;
      ++scripted.cursor;
      return true;
    case PAGE_CMD_PREVIOUS:
      if (scripted.cursor == 0) return false;
      --scripted.cursor;
      return true;
    case PAGE_CMD_FIRST: scripted.cursor = 0; return true;
    default: scripted.cursor = count - 1; return true;
  }
}

// A heading move or a mark command of a page that walks its kinds; false when refused.
inline bool walk_kind(DWORD command) {
  switch (command) {
    case PAGE_CMD_MARK: scripted.mark = scripted.cursor; return true;
    case PAGE_CMD_RETURN_TO_MARK: scripted.cursor = scripted.mark; return true;
    case PAGE_CMD_NEXT_HEADING:
      for (size_t at = scripted.cursor + 1; at < scripted.elements.size(); ++at)
        if (scripted.elements[at].count(HEADING_MARK)) return scripted.cursor = at, true;
      return scripted.kind_end_stays;
    default:
      for (size_t at = scripted.cursor; at-- > 0;)
        if (scripted.elements[at].count(HEADING_MARK)) return scripted.cursor = at, true;
      return scripted.kind_end_stays;
  }
}

inline int scripted_handler(PageServer& server, DWORD client_id) {
  const PAGE_BLOCK& request = server.request();
  DWORD command = request.command;
  scripted.commands.push_back(command);
  if (scripted.walks_kinds && (command == PAGE_CMD_MARK || command == PAGE_CMD_RETURN_TO_MARK ||
                               command == PAGE_CMD_NEXT_HEADING || command == PAGE_CMD_PREVIOUS_HEADING)) {
    if (!walk_kind(command)) return 0;
    return server.write_reply(client_id, command, PAGE_STATUS_DONE, nullptr, 0) ? 1 : 0;
  }
  if (command == PAGE_CMD_NEXT || command == PAGE_CMD_PREVIOUS || command == PAGE_CMD_FIRST ||
      command == PAGE_CMD_LAST) {
    if (!move_cursor(command)) return 0;
    return server.write_reply(client_id, command, PAGE_STATUS_DONE, nullptr, 0) ? 1 : 0;
  }
  if (command == PAGE_CMD_FIND_TEXT)
    scripted.find_data.assign(request.data, request.data + server.request_length());
  const Answers* tables[] = {
      scripted.cursor < scripted.elements.size() ? &scripted.elements[scripted.cursor] : nullptr, &scripted.page};
  for (const Answers* table : tables) {
    if (table == nullptr) continue;
    auto found = table->find(command);
    if (found == table->end()) continue;
    const Bytes& reply = found->second;
    return server.write_reply(client_id, command, PAGE_STATUS_DONE, reply.data(), static_cast<DWORD>(reply.size()))
               ? 1
               : 0;
  }
  return 0;
}

// The server's own register and status handlers; every other command answers from the script.
inline const PAGE_HANDLERS& scripted_handlers() {
  static PAGE_HANDLERS table = [] {
    PAGE_HANDLERS made = page_handlers;
    for (DWORD code = 0; code < PAGE_CMD_LIMIT; ++code)
      if (code != PAGE_CMD_REGISTER && code != PAGE_CMD_UNREGISTER) made.by_code[code] = scripted_handler;
    return made;
  }();
  return table;
}

struct PageStatus : PageStatusSource {
  bool busy = false;
  bool is_busy() override { return busy; }
  bool is_compatible_page() override { return false; }
  DWORD ready_state() override { return 4; }
};

inline std::u16string text_of(Area* area) {
  if (area == nullptr || area->text == nullptr) return u"";
  std::u16string out;
  for (int i = 0; i < area->text->length; ++i) out += static_cast<char16_t>(area->text->Get(i)->code);
  return out;
}

inline BYTE state_of(Area* area, AREA_STATE which) { return area->states[static_cast<int>(which)]; }

class PageReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Internet Explorer_Server";
    RegisterClassW(&wc);
  }
  void SetUp() override {
    host::clock::use_virtual(true);
    scripted = ScriptedPage{};
    page_reader_state = {-1, KIND_NONE, {}, nullptr, nullptr, nullptr, nullptr, false, PAGE_NO_ELEMENT, PAGE_NO_ELEMENT, false, 0};
    view = CreateWindowExW(0, u"Internet Explorer_Server", u"", WS_POPUP | WS_VISIBLE, 0, 40, 240, 200, nullptr,
                           nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, view);
    server = new PageServer(scripted_handlers());
    ASSERT_TRUE(server->start(&status));
    auto* made = new DetectFilter(static_cast<Detect_Atlas*>(nullptr));
    made->record.detector = 1u << DETECTOR_DOM;
    made->record.dom = PAGE_READER_KIND;
    filter = made->Open();
  }
  void TearDown() override {
    while (cursors.first != nullptr) delete cursors.first;
    destroy_all_test_situations();
    close_reader_page_channel();
    delete server;
    DestroyWindow(view);
    close_filter(&filter);
    page_reader_state = {-1, KIND_NONE, {}, nullptr, nullptr, nullptr, nullptr, false, PAGE_NO_ELEMENT, PAGE_NO_ELEMENT, false, 0};
    host::clock::use_virtual(false);
  }
  // A window area over the page view (row 1).
  Area* page_area() {
    window_row = {view, u"Internet Explorer_Server", u"", nullptr};
    TestSituationSpec spec;
    spec.areas = {{APPLICATION, NO_AREA, {0, 0, 240, 320}}, {PANE, 0, {0, 40, 240, 240}, nullptr, 0, {}, &window_row}};
    spec.window_area = 0;
    spec.location = {0, 0, 240, 320};
    built = build_test_situation(spec);
    built.situation->focus_window = view;
    Area* area = built.areas[1];
    area->filter = filter->Open();
    area->detector = 0;
    return area;
  }
  // A reader as the factories make it (registered), its model built.
  PageReader* make_reader(DWORD flags = VC_NOT_CARRIED) {
    auto* reader = new PageReader(page_area(), flags, nullptr, &cursors);
    reader->register_client();
    reader->ReportAreas();
    return reader;
  }
  void rebuild(PageReader* reader) { reader->ReportAreas(); }

  InstalledReaderTables installed;
  PageStatus status;
  PageServer* server = nullptr;
  HWND view = nullptr;
  DetectFilter* filter = nullptr;
  TestWindow window_row;
  BuiltSituation built;
  LIST3 cursors = {nullptr, nullptr};
};

}  // namespace page_reader_test
