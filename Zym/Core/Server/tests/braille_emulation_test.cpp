// The Braille emulation between the old and the strip interface, the routing of a driver's
// keys to one client and the key event queue of request 36.
#include <cstring>
#include <string>

#include "server_fixture.h"

namespace server_test {
namespace {

constexpr DWORD NOTIFY_MESSAGE = WM_APP + 21;
constexpr DWORD BRAILLE_NUMBER = 2;
constexpr DWORD NO_CURSOR = 0xFFFFFFFF;

using Posted = std::pair<DWORD, DWORD>;

struct CellEvent {
  DWORD position;
  DWORD row;
  DWORD state;
};

class BrailleEmulation : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    semaphore_ = zym_open_semaphore();
    server.semaphore = semaphore_;
    client_window_ = CreateWindowExW(0, ZYM_UNIT_CLASS, u"client", 0, 0, 0, 10, 10, nullptr,
                                     nullptr, server.instance, nullptr);
    ZYM_CLIENT& record = client();
    record.window = client_window_;
    record.message = NOTIFY_MESSAGE;
    record.process_id = GetCurrentProcessId();
    record.kind = ZYM_KIND_FOREGROUND;
    record.braille_open[BRAILLE_NUMBER] = 1;
    SetForegroundWindow(client_window_);
  }
  void TearDown() override {
    if (client_window_ != nullptr) DestroyWindow(client_window_);
    server.semaphore = nullptr;
    CloseHandle(semaphore_);
    ServerTest::TearDown();
  }

  ZYM_CLIENT& client() { return server.block->clients[client_offset / sizeof(ZYM_CLIENT)]; }

  // A Braille unit of the library, opened for the client so that the driver has its callback.
  Unit* open_unit(const std::string& library, void (*describe)(TestDriverState&)) {
    driver* owner = make_driver("Display", library);
    if (owner == nullptr) return nullptr;
    state = state_of("Display", library);
    if (state == nullptr) return nullptr;
    describe(*state);
    Unit* unit = make_unit(owner, UNIT_SERVES_BRAILLE);
    if (unit == nullptr) return nullptr;
    unit->set_braille_number(BRAILLE_NUMBER);
    if (request(unit, ZYM_REQ_OPEN_BRAILLE, WM_ZYM_BRAILLE_REQUEST) != 0) return nullptr;
    return unit;
  }

  LRESULT braille(Unit* unit, DWORD code, DWORD strip = 0, DWORD item = 0) {
    header().strip = strip;
    header().item = item;
    return request(unit, code, WM_ZYM_BRAILLE_REQUEST);
  }

  void report_key(DWORD value, DWORD code) {
    ASSERT_NE(nullptr, state->key_callback);
    state->key_callback(state->key_context, value, code);
  }
  void report_cell_key(DWORD strip, CellEvent event) {
    report_key(static_cast<DWORD>(reinterpret_cast<uintptr_t>(&event)), strip);
  }

  // The notifications posted to the client's window, as {wParam, lParam}.
  std::vector<std::pair<DWORD, DWORD>> notifications() {
    std::vector<std::pair<DWORD, DWORD>> posted;
    MSG message;
    while (PeekMessageW(&message, client_window_, NOTIFY_MESSAGE, NOTIFY_MESSAGE, PM_REMOVE))
      posted.emplace_back(static_cast<DWORD>(message.wParam), static_cast<DWORD>(message.lParam));
    return posted;
  }

  const TestDriverCall* last_call(const char* name) {
    for (int i = state->call_count - 1; i >= 0; --i)
      if (strcmp(state->calls[i].name, name) == 0) return &state->calls[i];
    return nullptr;
  }

  void put_cells(DWORD count, WORD first) {
    WORD* cells = reinterpret_cast<WORD*>(channel->data);
    for (DWORD i = 0; i < count; ++i) cells[i] = static_cast<WORD>(first + i);
  }

  TestDriverState* state = nullptr;
  HWND client_window_ = nullptr;

 private:
  HANDLE semaphore_ = nullptr;
};

// An old display: 2 lines of 40 cells, 4 status cells, 10 keys, two routing rows on the main
// cells and one on the status cells.
void two_line_display(TestDriverState& driver) {
  driver.braille.cells = 40;
  driver.braille.lines = 2;
  driver.braille.status_cells = 4;
  driver.braille.key_count = 10;
  driver.braille.flags = (1u << 3) | (1u << 1) | (1u << 2);
}

// A strip display: 40 and 20 cells and a key strip of 12 keys.
void three_strips(TestDriverState& driver) {
  driver.braille_ex.strip_count = 3;
  driver.strips[0] = {};
  driver.strips[0].kind = ZYM_STRIP_MAIN_CELLS;
  driver.strips[0].width = 40;
  driver.strips[1] = {};
  driver.strips[1].kind = ZYM_STRIP_MAIN_CELLS;
  driver.strips[1].width = 20;
  driver.strips[2] = {};
  driver.strips[2].kind = ZYM_STRIP_KEYS;
  driver.strips[2].width = 12;
  driver.combination_strip = 2;
}

void one_strip_without_keys(TestDriverState& driver) {
  driver.braille_ex.strip_count = 1;
  driver.strips[0].kind = ZYM_STRIP_MAIN_CELLS;
  driver.strips[0].width = 40;
}

void display_without_keys(TestDriverState& driver) {
  driver.braille.cells = 20;
  driver.braille.lines = 1;
  driver.braille.key_count = 0;
}

TEST_F(BrailleEmulation, AnOldDriverShowsAStripClientItsLinesStatusAndKeysAsStrips) {
  Unit* unit = open_unit("test_single_braille.dll", two_line_display);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  EXPECT_EQ(5u, reinterpret_cast<BRAILLE_DESCRIPTION_EX*>(channel->data)->strip_count);
  EXPECT_EQ(4, unit->key_strip());
  struct Expected {
    const WCHAR* name;
    DWORD kind, width, rows, options;
  };
  const Expected strips[] = {
      {u"Display Cell Strip 1", 0, 40, 2, 0x100}, {u"Display Cell Strip 2", 0, 40, 2, 0x100},
      {u"Status Cell Strip 1", 1, 4, 1, 0},       {u"Status Cell Strip 2", 1, 4, 1, 0},
      {u"Key Strip", 3, 10, 0, 0},
  };
  for (DWORD k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_STRIP, k));
    const auto* strip = reinterpret_cast<STRIP_DESCRIPTION*>(channel->data);
    EXPECT_EQ(std::u16string(strips[k].name), std::u16string(strip->name));
    EXPECT_EQ(strips[k].kind, strip->kind);
    EXPECT_EQ(strips[k].width, strip->width);
    EXPECT_EQ(strips[k].rows, strip->routing_rows);
    EXPECT_EQ(strips[k].options, strip->options);
  }
  EXPECT_EQ(23, braille(unit, ZYM_REQ_QUERY_STRIP, 5));
}

TEST_F(BrailleEmulation, AStripDriverShowsAnOldClientOneDisplay) {
  Unit* unit = open_unit("test_strip_braille.dll", three_strips);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE));
  const auto* display = reinterpret_cast<BRAILLE_DESCRIPTION*>(channel->data);
  EXPECT_EQ(std::u16string(u"Test Strips"), std::u16string(display->name));
  EXPECT_EQ(40u, display->cells);
  EXPECT_EQ(2u, display->lines);
  EXPECT_EQ(0u, display->status_cells);
  EXPECT_EQ(12u, display->key_count);
  EXPECT_EQ(2, unit->key_strip());
}

TEST_F(BrailleEmulation, AStripDriversKeysReachAnOldClientAsOldNotifications) {
  Unit* unit = open_unit("test_strip_braille.dll", three_strips);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE));
  notifications();
  report_cell_key(1, {5, 0, 1});   // routing on the second display strip
  report_cell_key(0, {7, 1, 1});   // the second routing row of the first
  report_cell_key(1, {5, 0, 0});   // a release is not passed
  report_cell_key(1, {5, 2, 1});   // nor a third row
  report_cell_key(1, {25, 0, 1});  // nor a position beyond the strip
  BYTE keys[2] = {0x01, 0x08};
  report_key(static_cast<DWORD>(reinterpret_cast<uintptr_t>(keys)), 2);
  BYTE no_keys[2] = {};
  report_key(static_cast<DWORD>(reinterpret_cast<uintptr_t>(no_keys)), 2);
  auto posted = notifications();
  ASSERT_EQ(3u, posted.size());
  EXPECT_EQ(Posted(9 + BRAILLE_NUMBER * 256, 45u), posted[0]);
  EXPECT_EQ(Posted(11 + BRAILLE_NUMBER * 256, 7u), posted[1]);
  EXPECT_EQ(Posted(8 + BRAILLE_NUMBER * 256, 0x0801u), posted[2]);
}

TEST_F(BrailleEmulation, AStripWrittenToAnOldDriverKeepsTheOtherLines) {
  Unit* unit = open_unit("test_single_braille.dll", two_line_display);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  put_cells(40, 100);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_DISPLAY_STRIP, 0));
  put_cells(40, 200);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_DISPLAY_STRIP, 1));
  ASSERT_NE(nullptr, state->shown_display);
  EXPECT_EQ(nullptr, state->shown_status);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(100 + i, state->shown_display[i]) << i;
    EXPECT_EQ(200 + i, state->shown_display[40 + i]) << i;
  }
  put_cells(4, 7);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_DISPLAY_STRIP, 3));
  EXPECT_EQ(nullptr, state->shown_display);
  ASSERT_NE(nullptr, state->shown_status);
  EXPECT_EQ(0, state->shown_status[0]);
  EXPECT_EQ(7, state->shown_status[4]);
  EXPECT_EQ(10, state->shown_status[7]);

  // Clearing one strip sends zeros for it alone; the key strip cannot be shown.
  ASSERT_EQ(0, braille(unit, ZYM_REQ_CLEAR_DISPLAY_STRIP, 0));
  EXPECT_EQ(0, state->shown_display[0]);
  EXPECT_EQ(200, state->shown_display[40]);
  EXPECT_EQ(23, braille(unit, ZYM_REQ_SET_DISPLAY_STRIP, 4));
  int clears = count_calls(state, "BrldClearDisplay");
  ASSERT_EQ(0, braille(unit, ZYM_REQ_CLEAR_DISPLAY_STRIP, ZYM_ALL_STRIPS));
  EXPECT_EQ(clears + 1, count_calls(state, "BrldClearDisplay"));
  put_cells(40, 300);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_DISPLAY_STRIP, 0));
  EXPECT_EQ(0, state->shown_display[40]);  // the clear emptied line 1 as well
}

TEST_F(BrailleEmulation, OldRequestsOnAStripDriver) {
  Unit* unit = open_unit("test_strip_braille.dll", three_strips);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE));

  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BUTTON, 0, 3));
  EXPECT_EQ(2u, last_call("BrldQueryButtonStrip")->argument);

  memset(channel->data, 0xFF, 8);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_IS_KEY_VALID, 0, 0x0403));
  EXPECT_EQ(2u, last_call("BrldIsKeyValidStrip")->argument);
  EXPECT_EQ(0x0403u, last_call("BrldIsKeyValidStrip")->detail);

  ASSERT_EQ(0, braille(unit, ZYM_REQ_GET_BUTTON_COMBINATION, 0, 1));
  EXPECT_EQ(3u, header().value);
  state->combination_strip = 0;
  EXPECT_EQ(8, braille(unit, ZYM_REQ_GET_BUTTON_COMBINATION, 0, 1));

  // Set display: each display strip gets its line of main cells after the status cells.
  header().data_flag = 1;
  header().first_flag = 0;
  put_cells(80, 1);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_DISPLAY));
  EXPECT_EQ(1, state->shown_strip_cells[0][0]);
  EXPECT_EQ(40, state->shown_strip_cells[0][39]);
  EXPECT_EQ(41, state->shown_strip_cells[1][0]);
  EXPECT_EQ(2, count_calls(state, "BrldSetDisplayStrip"));
  header().data_flag = 0;

  // The cursor at 45 is on the second line only.
  header().mark = 45;
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_CURSOR));
  EXPECT_EQ(0u, state->calls[state->call_count - 2].argument);
  EXPECT_EQ(NO_CURSOR, state->calls[state->call_count - 2].detail);
  EXPECT_EQ(1u, last_call("BrldSetCursorStrip")->argument);
  EXPECT_EQ(5u, last_call("BrldSetCursorStrip")->detail);
}

TEST_F(BrailleEmulation, KeyRequestsWithoutAKeyStripAnswer5) {
  Unit* strips = open_unit("test_strip_braille.dll", one_strip_without_keys);
  ASSERT_NE(nullptr, strips);
  ASSERT_EQ(0, braille(strips, ZYM_REQ_QUERY_BRAILLE));
  for (DWORD code : {ZYM_REQ_QUERY_BUTTON, ZYM_REQ_IS_KEY_VALID, ZYM_REQ_GET_BUTTON_COMBINATION}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(5, braille(strips, code));
  }
}

TEST_F(BrailleEmulation, StripKeyRequestsOnAnOldDriverWithoutKeysAnswer5) {
  Unit* unit = open_unit("test_single_braille.dll", display_without_keys);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  EXPECT_EQ(-1, unit->key_strip());
  EXPECT_EQ(5, braille(unit, ZYM_REQ_GET_BUTTON_COMBINATION_STRIP));
}

TEST_F(BrailleEmulation, StripRequestsOnAnOldDriver) {
  Unit* unit = open_unit("test_single_braille.dll", two_line_display);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));

  header().mark = 3;
  ASSERT_EQ(0, braille(unit, ZYM_REQ_SET_CURSOR_STRIP, 1));
  EXPECT_EQ(43u, last_call("BrldSetCursor")->detail);
  int cursors = count_calls(state, "BrldSetCursor");
  EXPECT_EQ(0, braille(unit, ZYM_REQ_SET_CURSOR_STRIP, 2));  // a status strip: nothing
  EXPECT_EQ(cursors, count_calls(state, "BrldSetCursor"));

  header().data_flag = 1;
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BUTTON_STRIP, 0, 1));
  EXPECT_EQ(std::u16string(u"Auxilary Routing button"),
            std::u16string(reinterpret_cast<WCHAR*>(channel->data)));
  EXPECT_EQ(24u, header().length);
  EXPECT_EQ(5, braille(unit, ZYM_REQ_QUERY_BUTTON_STRIP, 2, 1));  // one row on status strips
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BUTTON_STRIP, 4, 6));
  EXPECT_EQ(6u, last_call("BrldQueryButton")->argument);

  DWORD mask = 0xFFFFFFFF;
  memcpy(channel->data, &mask, sizeof(mask));
  ASSERT_EQ(1, braille(unit, ZYM_REQ_IS_KEY_VALID_STRIP, 4));
  EXPECT_EQ(0x3FFu, last_call("BrldIsKeyValid")->detail);  // cut to the 10 keys
  EXPECT_EQ(0, braille(unit, ZYM_REQ_IS_KEY_VALID_STRIP, 0));

  ASSERT_EQ(0, braille(unit, ZYM_REQ_GET_BUTTON_COMBINATION_STRIP, 0, 3));
  EXPECT_EQ(4u, header().strip);
  EXPECT_EQ(2u, header().length);
  DWORD combination = 0;
  memcpy(&combination, channel->data, sizeof(combination));
  EXPECT_EQ(6u, combination);
}

TEST_F(BrailleEmulation, AStripIndexOutOfRangeAnswers23AndWritesNoBuffer) {
  Unit* unit = open_unit("test_single_braille.dll", two_line_display);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  int calls = state->call_count;
  for (DWORD code : {ZYM_REQ_QUERY_STRIP, ZYM_REQ_SET_DISPLAY_STRIP, ZYM_REQ_CLEAR_DISPLAY_STRIP,
                     ZYM_REQ_SET_CURSOR_STRIP, ZYM_REQ_QUERY_BUTTON_STRIP,
                     ZYM_REQ_IS_KEY_VALID_STRIP}) {
    for (DWORD strip : {5u, 16u, 0x7FFFFFFFu}) {
      SCOPED_TRACE(std::to_string(code) + " strip " + std::to_string(strip));
      EXPECT_EQ(23, braille(unit, code, strip));
    }
  }
  EXPECT_EQ(calls, state->call_count);
  EXPECT_EQ(nullptr, state->shown_display);
}

TEST_F(BrailleEmulation, AnOldDriversKeysAreQueuedAsStripEventsAndFetched) {
  Unit* unit = open_unit("test_single_braille.dll", two_line_display);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  notifications();
  report_key(45, ZYM_NOTIFY_ROUTING);
  report_key(6, ZYM_NOTIFY_AUX_STATUS_ROUTING);
  report_key(0x5, ZYM_NOTIFY_KEYS);
  auto posted = notifications();
  ASSERT_EQ(3u, posted.size());
  DWORD base = ZYM_NOTIFY_STRIP_KEY + BRAILLE_NUMBER * 256;
  EXPECT_EQ(base + 1 * 65536, posted[0].first);
  EXPECT_EQ(base + 3 * 65536, posted[1].first);
  EXPECT_EQ(base + 4 * 65536, posted[2].first);

  struct Fetch {
    DWORD strip, length;
    CellEvent cell;
  };
  const Fetch expected[] = {{1, 12, {5, 0, 1}}, {3, 12, {2, 1, 1}}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    header().data_flag = 0;
    ASSERT_EQ(0, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[i].second));
    EXPECT_EQ(expected[i].strip, header().strip);
    EXPECT_EQ(expected[i].length, header().length);
  }
  EXPECT_EQ(3, unit->queued_key_events());

  // Fetching the middle event with data removes it and the older one; the newest stays.
  header().data_flag = 1;
  ASSERT_EQ(0, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[1].second));
  CellEvent cell;
  memcpy(&cell, channel->data, sizeof(cell));
  EXPECT_EQ(2u, cell.position);
  EXPECT_EQ(1u, cell.row);
  EXPECT_EQ(1, unit->queued_key_events());
  EXPECT_EQ(5, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[1].second));
  EXPECT_EQ(5, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[0].second));
  ASSERT_EQ(0, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[2].second));
  EXPECT_EQ(4u, header().strip);
  DWORD keys = 0;
  memcpy(&keys, channel->data, sizeof(keys));
  EXPECT_EQ(0x5u, keys);
  EXPECT_EQ(0, unit->queued_key_events());
  EXPECT_EQ(5, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, 0));
}

TEST_F(BrailleEmulation, AFloodOfKeysKeepsTheQueueAtItsBound) {
  Unit* unit = open_unit("test_strip_braille.dll", three_strips);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  notifications();
  for (DWORD i = 0; i < 100; ++i) report_cell_key(0, {i % 40, 0, 1});
  auto posted = notifications();
  ASSERT_EQ(100u, posted.size());
  EXPECT_EQ(UNIT_KEY_EVENT_LIMIT, unit->queued_key_events());
  header().data_flag = 1;
  EXPECT_EQ(5, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[0].second));
  ASSERT_EQ(0, braille(unit, ZYM_REQ_GET_BUTTON_PRESSED, 0, posted[99].second));
  CellEvent cell;
  memcpy(&cell, channel->data, sizeof(cell));
  EXPECT_EQ(99u % 40, cell.position);
  EXPECT_EQ(0, unit->queued_key_events());
}

TEST_F(BrailleEmulation, KeysGoToTheForegroundProcessesClientElseTheScreenReader) {
  Unit* unit = open_unit("test_strip_braille.dll", three_strips);
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(0, braille(unit, ZYM_REQ_QUERY_BRAILLE_EX));
  notifications();
  // A second client of another process, the screen reader, with a window of its own.
  int slot = zym_first_free_slot(server.block);
  ASSERT_GE(slot, 0);
  zym_link_client(server.block, slot);
  ZYM_CHANNEL reader_channel{};
  zym_hold_client(slot, nullptr, &reader_channel, GetCurrentThreadId() + 1,
                  GetCurrentProcessId() + 1);
  ZYM_CLIENT& reader = server.block->clients[slot];
  HWND reader_window = CreateWindowExW(0, ZYM_UNIT_CLASS, u"reader", 0, 0, 0, 10, 10, nullptr,
                                       nullptr, server.instance, nullptr);
  reader.window = reader_window;
  reader.message = NOTIFY_MESSAGE;
  reader.kind = ZYM_KIND_PRIMARY;
  reader.braille_open[BRAILLE_NUMBER] = 1;
  auto reader_posts = [&] {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, reader_window, NOTIFY_MESSAGE, NOTIFY_MESSAGE, PM_REMOVE))
      ++count;
    return count;
  };

  report_cell_key(0, {1, 0, 1});  // the foreground process's client has the unit open
  EXPECT_EQ(1u, notifications().size());
  EXPECT_EQ(0, reader_posts());

  client().braille_open[BRAILLE_NUMBER] = 0;  // chosen, but without the unit open: dropped
  report_cell_key(0, {1, 0, 1});
  EXPECT_EQ(0u, notifications().size());
  EXPECT_EQ(0, reader_posts());

  // No client of the foreground process.
  server.clients[client_offset / sizeof(ZYM_CLIENT)].process_id = GetCurrentProcessId() + 2;
  report_cell_key(0, {1, 0, 1});
  EXPECT_EQ(1, reader_posts());

  unit->set_braille_number(-1);  // a unit without a Braille number routes nothing
  report_cell_key(0, {1, 0, 1});
  EXPECT_EQ(0, reader_posts());
  unit->set_braille_number(BRAILLE_NUMBER);

  DestroyWindow(client_window_);  // no foreground window: nothing
  client_window_ = nullptr;
  ASSERT_EQ(nullptr, GetForegroundWindow());
  report_cell_key(0, {1, 0, 1});
  EXPECT_EQ(0, reader_posts());

  SetForegroundWindow(reader_window);
  reader.braille_open[BRAILLE_NUMBER] = 0;
  report_cell_key(0, {1, 0, 1});
  EXPECT_EQ(0, reader_posts());

  zym_forget_client(slot);
  zym_unlink_client(server.block, static_cast<DWORD>(slot * sizeof(ZYM_CLIENT)));
  DestroyWindow(reader_window);
}

}  // namespace
}  // namespace server_test
