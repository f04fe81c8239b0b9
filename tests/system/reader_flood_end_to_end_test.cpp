// A program that draws far more than it needs: the contacts list started with "flood" paints
// itself ten times after each move, all within the 400 ms the library waits at most for the
// screen to settle. The reader still gets one situation and says the new name once for each
// move, and a round of such moves leaves it holding the blocks it held before. A name renamed
// in the list, which then paints itself whole, is said though no key was pressed.
#include <gtest/gtest.h>

#include <host/call_trace.h>
#include <osmshare.h>
#include <reader_contract.h>

#include <model_link.h>

#include <sstream>
#include <string>
#include <vector>

#include "call_trace_reading.h"
#include "model_records.h"
#include "reader_live_blocks.h"
#include "reader_process_call.h"
#include "reader_on_the_phone.h"

namespace {

using namespace phone_test;

constexpr char16_t model_window_class[] = u"Quorvel_osm_message_window";
constexpr char16_t reader_window_class[] = u"Quorvel_wex95_reader";
// The spoken history keeps the last twenty utterances: once it is full, a move holds as many
// blocks as the move before it.
constexpr int moves_to_fill_the_history = 22;


// The scenario's step lines, without comments and blank lines.
std::vector<std::string> scenario_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

class FloodOnThePhone : public ReaderOnThePhone {
 protected:
  struct Move {
    std::vector<std::string> said;
    int records = 0;
    TraceEntries trace;
  };

  Move move(const std::string& key) {
    uint16_t start = records_received();
    host::set_call_trace(true);
    Move moved;
    moved.said = after(key);
    moved.trace = host::take_call_trace();
    host::set_call_trace(false);
    moved.records = static_cast<uint16_t>(records_received() - start);
    return moved;
  }

  // A move in the flooding list: ten times the records of a usual move, one situation handed to
  // the reader, the name said once; the paints that come while the detection thread waits are
  // announced by the poll thread and fetched by the detection thread.
  void flood_move(const std::string& key, const std::vector<std::string>& row, int usual_records) {
    const Move flood = move(key);
    const std::string listing = "\ncall trace:\n" + trace_listing(flood.trace);
    const DWORD detection_thread = window_thread(model_window_class);
    auto new_situation = window_message("PostMessageW", reader_window_class, WM_READER_EVENT, RSIT_NEW_SITUATION);
    EXPECT_GE(flood.records, 10 * usual_records)
        << "the flood: expected ten times the " << usual_records << " records of a usual move; actual " << flood.records;
    EXPECT_EQ(flood.said, row) << "the utterance: expected the row once";
    EXPECT_EQ(count_in_trace(flood.trace, 0, flood.trace.size(), new_situation), 1u)
        << "the situations: expected one RSIT_NEW_SITUATION" << listing;
    EXPECT_EQ(count_in_trace(flood.trace, 0, flood.trace.size(), call_named("eciAddText")), row.size())
        << "the utterances: expected one text to the engine for each part of the row" << listing;
    size_t posted = find_in_trace(flood.trace, 0, window_message("PostMessageW", model_window_class, WM_OSM_RECORDS));
    ASSERT_NE(posted, not_in_trace) << "the poll thread: expected WM_OSM_RECORDS to the model window" << listing;
    EXPECT_NE(flood.trace[posted].thread_id, detection_thread) << host::describe(flood.trace[posted]);
    EXPECT_NE(find_in_trace(flood.trace, posted, call_named("ExtEscape", detection_thread)), not_in_trace)
        << "the detection thread: expected its fetch after WM_OSM_RECORDS" << listing;
  }

  // The reader's live blocks once detections of the still screen no longer change them. The
  // reader holds three situations at a time (the current one, the one before it, and the one it
  // let go, which the next detection frees), and what a situation holds depends on what was
  // repainted since the detection before it (a window read again or its copy kept), which the
  // flood's last paints decide. So detections are asked for one at a time, each one's speech let
  // pass, until the blocks read the same after four in a row: then the three situations held are
  // each one of the still screen, and a further detection only replaces one by its like. A
  // detection that left a block behind would keep the reads from ever settling.
  LiveBlocks settled_live_blocks() {
    constexpr int same_reads_to_settle = 4;
    constexpr int most_detections = 16;  // a safety limit
    std::vector<LiveBlocks> reads;
    int same = 0;
    for (int detection = 0; detection < most_detections && same < same_reads_to_settle; ++detection) {
      EXPECT_TRUE(detect_with_agent(2000)) << "detection " << detection + 1;
      spoken();
      reads.push_back(reader_live_blocks());
      same = reads.size() > 1 && reads.back() == reads[reads.size() - 2] ? same + 1 : 1;
    }
    std::string listing;
    for (const LiveBlocks& read : reads) listing += "\n  " + describe(read);
    EXPECT_EQ(same, same_reads_to_settle)
        << "the reader's live blocks: expected the same after " << same_reads_to_settle
        << " detections in a row; read after each detection:" << listing;
    return reads.back();
  }
};

TEST_F(FloodOnThePhone, TenTimesTheDrawingOfAMoveGivesOneSituationOneUtteranceAndLeavesNoBlocks) {
  // A usual move in the plain list; then moves until the spoken history is full.
  ASSERT_TRUE(holds(after("start \\Program Files\\Contacts\\contacts.exe"), "Anna Berger"));
  const Move usual = move("key down");
  ASSERT_EQ(usual.said, phone_test::list_row_said("Ben Carter", 2, 10));
  ASSERT_GT(usual.records, 0);
  for (int moved = 0; moved < moves_to_fill_the_history; ++moved) after(moved % 2 == 0 ? "key up" : "key down");
  after("key back");

  // The flood scenario, a line at a time: it opens the flooding list, then two rounds of Down
  // and Up. The first round brings the reader to what it holds for this list with the focus on
  // its first name (a move holds other records than an opening); the second must leave it
  // exactly there.
  std::vector<std::string> lines = scenario_lines(source_file("Host/device/scenarios/flood.txt"));
  ASSERT_EQ(lines.size(), 5u);
  ASSERT_EQ(lines[0], "start \\Program Files\\Contacts\\contacts.exe flood");
  std::vector<std::string> opened = after(lines[0]);
  ASSERT_TRUE(holds(opened, "Anna Berger")) << testing::PrintToString(opened);
  LiveBlocks after_round[2];
  for (int round = 0; round < 2; ++round) {
    for (int step = 0; step < 2; ++step) {
      const std::string& key = lines[1 + round * 2 + step];
      SCOPED_TRACE("round " + std::to_string(round + 1) + ", " + key);
      flood_move(key,
                 key == "key down" ? phone_test::list_row_said("Ben Carter", 2, 10)
                                   : phone_test::list_row_said("Anna Berger", 1, 10),
                 usual.records);
    }
    // The same settled point after each round: the screen still, and the reader's blocks the
    // same from one detection to the next.
    after_round[round] = settled_live_blocks();
  }
  EXPECT_EQ(after_round[1], after_round[0]) << "the reader's live blocks: expected those before the flood";
}

}  // namespace

namespace {

HWND contacts_list() { return GetDlgItem(FindWindowW(u"ContactsList", nullptr), 100); }

// The list's row replaced by another name, its selection kept: the list paints itself whole,
// every row as the model holds it but the renamed one.
void rename_row(HWND list, int row, const char16_t* name) {
  SendMessageW(list, LB_DELETESTRING, row, 0);
  SendMessageW(list, LB_INSERTSTRING, row, reinterpret_cast<LPARAM>(name));
  SendMessageW(list, LB_SETCURSEL, row, 0);
}

// The flooding list's repaints draw what the model holds and are not said again; a repaint of
// the whole list in which one name changed is, with no key pressed, and so are the moves after.
TEST_F(FloodOnThePhone, ARowRenamedInTheFloodingListIsSaidAndEachMoveOnce) {
  ASSERT_TRUE(holds(after("start \\Program Files\\Contacts\\contacts.exe flood"), "Anna Berger"));
  ASSERT_EQ(after("key down"), phone_test::list_row_said("Ben Carter", 2, 10));
  HWND list = contacts_list();
  ASSERT_NE(nullptr, list);
  rename_row(list, 1, u"Ben Carver");
  EXPECT_EQ(readers_lines(spoken()), phone_test::list_row_said("Ben Carver", 2, 10));
  EXPECT_EQ(after("key up"), phone_test::list_row_said("Anna Berger", 1, 10));
  EXPECT_EQ(after("key down"), phone_test::list_row_said("Ben Carver", 2, 10));
}

// Runs in the reader's process: how many chains of unchanged repaints the model forgot, ~0 when
// its export is missing.
DWORD forgotten_in_reader_process(PVOID, PVOID, PVOID, PVOID) {
  auto count = reinterpret_cast<DWORD (*)()>(reinterpret_cast<void*>(
      GetProcAddressA(GetModuleHandleW(u"qvl_osm.dll"), "osm_unchanged_paints_forgotten")));
  return count != nullptr ? count() : ~0u;
}

DWORD forgotten_repaints() {
  HANDLE reader = phone_test::open_reader_process();
  if (reader == nullptr) return ~0u;
  DWORD forgotten = phone_test::call_in(reader, forgotten_in_reader_process, nullptr);
  CloseHandle(reader);
  return forgotten;
}

// The flood's repaints in the wake of a move are forgotten once the move is answered; a repaint
// of the same rows long after it, with no key, still goes to the detection (such a repaint is
// what shows it a change outside the model), though nothing is said of it.
TEST_F(FloodOnThePhone, OnlyRepaintsInTheWakeOfAMoveAreForgotten) {
  ASSERT_TRUE(holds(after("start \\Program Files\\Contacts\\contacts.exe flood"), "Anna Berger"));
  const DWORD before = forgotten_repaints();
  ASSERT_NE(~0u, before);
  ASSERT_EQ(after("key down"), phone_test::list_row_said("Ben Carter", 2, 10));
  const DWORD after_move = forgotten_repaints();
  EXPECT_GE(after_move - before, 1u) << "the flood's repaints after the move";
  HWND list = contacts_list();
  ASSERT_NE(nullptr, list);
  Sleep(1000);
  // Two rows of the list repainted: not the flood's last paint again byte for byte (that would
  // only be counted), but the same names in the same places.
  RECT rows{0, 2 * 22, 100, 4 * 22};
  InvalidateRect(list, &rows, FALSE);
  EXPECT_EQ(readers_lines(spoken()), std::vector<std::string>{});
  EXPECT_EQ(forgotten_repaints(), after_move) << "the repaint with no key in its wake";
}

}  // namespace
