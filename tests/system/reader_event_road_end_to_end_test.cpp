// The road of one event on the booted phone, hop by hop: Down in the contacts list goes
// through the keyboard hook to the list and to the detection window, the list's drawing reaches
// the model, one situation reaches the reader, and the reader's utterance goes through the
// speech server to the engine. Each hop is read from the call trace, the input log, the model's
// record counts, the reader's situation or the transcript, and a failure names the hop. Then
// Down onto a check box of the settings page shows the hop that a name alone does not: the
// utterance takes the words of the check box's state from the installed prompt file.
#include <gtest/gtest.h>

#include <drawing_records.h>
#include <host/call_trace.h>
#include <host/input_log.h>
#include <osmshare.h>
#include <reader_contract.h>

#include <model_link.h>
#include <qvlwinhk.h>
#include <zym_protocol.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "call_order.h"
#include "call_trace_reading.h"
#include "model_records.h"
#include "reader_on_the_phone.h"
#include "reader_process_call.h"

namespace {

using namespace phone_test;

constexpr char16_t model_window_class[] = u"Quorvel_osm_message_window";
constexpr char16_t reader_window_class[] = u"Quorvel_wex95_reader";
constexpr DWORD settle_window_ms = 400;

struct RecordCounts {
  DWORD text = 0, blit = 0, fill = 0;
  bool found = false;
};

// Runs in the reader's process: the model's applied records of the three drawing kinds.
DWORD record_counts_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  auto* counts = static_cast<RecordCounts*>(argument);
  auto applied = reinterpret_cast<DWORD (*)(DWORD)>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(u"qvl_osm.dll"), "osm_records_applied")));
  if (applied == nullptr) return 0;
  *counts = {applied(OSM_MSG_TEXT), applied(OSM_MSG_BLIT), applied(OSM_MSG_FILL), true};
  return 1;
}

RecordCounts model_record_counts() {
  RecordCounts counts;
  HANDLE reader = open_reader_process();
  if (reader == nullptr) return counts;
  call_in(reader, record_counts_in_reader_process, &counts);
  CloseHandle(reader);
  return counts;
}

std::string reader_situation() {
  HANDLE reader = open_reader_process();
  if (reader == nullptr) return "(no reader process)";
  std::string text = text_from_reader(reader, nullptr, "sayro_reader_situation");
  CloseHandle(reader);
  return text;
}

struct SituationQuery {
  DWORD after;
  DWORD tick = 0;
  std::string tree;
};

// Runs in the reader's process: the area tree of the first situation detection made after the
// query's tick.
DWORD situation_tree_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  auto* query = static_cast<SituationQuery*>(argument);
  auto next = reinterpret_cast<int (*)(DWORD, DWORD*, char*, int)>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(u"qvl_sit.dll"), "sit_view_next")));
  if (next == nullptr) return 0;
  int length = next(query->after, &query->tick, nullptr, 0);
  if (length < 0) return 0;
  query->tree.assign(static_cast<size_t>(length) + 1, '\0');
  length = next(query->after, &query->tick, query->tree.data(), length + 1);
  query->tree.resize(static_cast<size_t>(length));
  return 1;
}

std::string situation_tree_after(DWORD tick) {
  SituationQuery query{tick};
  HANDLE reader = open_reader_process();
  if (reader == nullptr) return "(no reader process)";
  call_in(reader, situation_tree_in_reader_process, &query);
  CloseHandle(reader);
  return query.tree;
}

std::string hop(const char* name, const std::string& expected, const std::string& actual) {
  return std::string("hop \"") + name + "\": expected " + expected + "; actual " + actual;
}


std::string window_class_of(HWND window) {
  WCHAR name[64] = {};
  if (window == nullptr || GetClassNameW(window, name, 64) == 0) return "(none)";
  return std::string(name, name + wcslen(name));
}

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The text of one prompt as the installed English prompt file holds it ("LABEL = text" lines);
// empty when the file or the label is missing.
std::string installed_prompt(const std::filesystem::path& root, const std::string& label) {
  std::ifstream file(root / "Windows/Language/PRO00044.INI", std::ios::binary);
  for (std::string line; std::getline(file, line);) {
    size_t equals = line.find('=');
    if (equals != std::string::npos && trimmed(line.substr(0, equals)) == label) return trimmed(line.substr(equals + 1));
  }
  return "";
}

TraceMatch engine_text_holding(const std::string& words) {
  return [words](const host::CallTraceEntry& entry) {
    return entry.call == "eciAddText" && entry.arguments.find(words) != std::string::npos;
  };
}

TEST_F(ReaderOnThePhone, DownInTheContactsListTravelsHopByHopFromTheHookToTheEngine) {
  ASSERT_TRUE(holds(after("start \\Program Files\\Contacts\\contacts.exe"), "Anna Berger"));
  host::take_input_log();
  const uint16_t records_before = records_received();
  const RecordCounts counts_before = model_record_counts();
  ASSERT_TRUE(counts_before.found) << "qvl_osm's export of its applied records";
  host::set_call_trace(true);
  std::vector<std::string> said = after("key down");
  TraceEntries trace = host::take_call_trace();
  host::set_call_trace(false);
  const RecordCounts counts_after = model_record_counts();
  const std::string listing = "\ncall trace:\n" + trace_listing(trace);
  const DWORD detection_thread = window_thread(model_window_class);
  const DWORD reader_thread = window_thread(reader_window_class);
  const DWORD speech_thread = window_thread(ZYM_UNIT_CLASS);
  ASSERT_NE(detection_thread, 0u) << "the model window";
  ASSERT_NE(reader_thread, 0u) << "the reader window";
  ASSERT_NE(speech_thread, 0u) << "the speech server's unit window";

  // The hook finds no hot key: Down reaches the list box's queue.
  std::vector<host::InputLogEntry> keys = host::take_input_log();
  ASSERT_FALSE(keys.empty()) << hop("the hook lets the key through", "Down in the input log", "no key");
  EXPECT_EQ(keys[0].virtual_key, VK_DOWN);
  EXPECT_FALSE(keys[0].swallowed) << hop("the hook lets the key through", "Down not swallowed", "swallowed");
  EXPECT_EQ(window_class_of(keys[0].window), "listbox")
      << hop("the hook lets the key through", "Down in the list box's queue", window_class_of(keys[0].window));

  // The hops that the call trace shows, in their order, each on its own thread: the hook thread
  // reports the key to the detection window; the detection thread fetches the records through
  // the display escape and hands one situation to the reader; the reader's thread sends its
  // requests to the synthesiser unit's window; the speech server's thread hands the text to the
  // engine and starts its synthesis.
  DWORD reader_process = 0, speech_process = 0;
  GetWindowThreadProcessId(FindWindowW(reader_window_class, nullptr), &reader_process);
  GetWindowThreadProcessId(FindWindowW(ZYM_UNIT_CLASS, nullptr), &speech_process);
  const std::string key_notice = window_message_text(model_window_class, WM_OSM_CHANGE);
  const std::string situation_notice = window_message_text(reader_window_class, WM_READER_EVENT) +
                                       trace_hex_word(RSIT_NEW_SITUATION) + " ";
  const std::string speech_request = window_message_text(ZYM_UNIT_CLASS, WM_ZYM_SYNTH_REQUEST);
  const ExpectedCall road[] = {
      {"the hook reports the key", "PostMessageW", key_notice.c_str(), CallThread::other},
      {"the detection thread fetches the records", "ExtEscape", "", CallThread::main},
      {"one situation reaches the reader", "PostMessageW", situation_notice.c_str(), CallThread::main},
      {"the reader renders the utterance", "SendMessageW", speech_request.c_str(), CallThread::main},
      {"the driver appends the text", "eciAddText", "Ben Carter", CallThread::main},
      {"the driver speaks", "eciSynthesize", "", CallThread::main},
  };
  const TracedProcess threads[] = {{reader_process, reader_thread},    {reader_process, detection_thread},
                                   {reader_process, detection_thread}, {reader_process, reader_thread},
                                   {speech_process, speech_thread},    {speech_process, speech_thread}};
  std::vector<size_t> at;
  std::string order = check_call_order(trace, road, [&](const ExpectedCall& step) { return threads[&step - road]; }, &at);
  ASSERT_TRUE(order.empty()) << order << listing;
  const host::CallTraceEntry& reported = trace[at[0]];
  const host::CallTraceEntry& handed_over = trace[at[2]];

  // The hook's report carries the model's record count before the key.
  const std::string count = trace_hex_word(records_before);
  EXPECT_EQ(reported.arguments.substr(reported.arguments.rfind(' ') + 1), count)
      << hop("the hook reports the key", "the model's record count " + count, reported.arguments);

  // The list redraws: the interceptor's text and fill records reach the model.
  const uint16_t records_drawn = static_cast<uint16_t>(records_received() - records_before);
  EXPECT_GT(records_drawn, 0) << hop("the list redraws", "records after the key", "none");
  EXPECT_GT(counts_after.text, counts_before.text) << hop("the list redraws", "text records", "none");
  EXPECT_GT(counts_after.fill, counts_before.fill) << hop("the list redraws", "fill records", "none");

  // One situation, within the settle window; one text to the engine.
  auto new_situation = window_message("PostMessageW", reader_window_class, WM_READER_EVENT, RSIT_NEW_SITUATION);
  EXPECT_EQ(count_in_trace(trace, 0, trace.size(), new_situation), 1u)
      << hop("one situation reaches the reader", "one RSIT_NEW_SITUATION", listing);
  EXPECT_LE(handed_over.time - reported.time, settle_window_ms)
      << hop("one situation reaches the reader", "within 400 ms of the key",
             std::to_string(handed_over.time - reported.time) + " ms");
  const std::vector<std::string> row = phone_test::list_row_said("Ben Carter", 2, 10);
  EXPECT_EQ(count_in_trace(trace, 0, trace.size(), call_named("eciAddText")), row.size())
      << hop("the driver appends the text", "one text for each part of the row", listing);

  // The situation made after the key holds the list with its items; the reader took it, and
  // its focus stages found the list's highlighted item (focused and selected: s6=2 s10=2), which
  // it said.
  std::string tree = situation_tree_after(reported.time);
  for (const char* area : {"LISTBOX", "ITEM s6=1 s10=1\n            TEXT \"Anna Berger\"",
                           "ITEM s6=2 s10=2\n            TEXT \"Ben Carter\"", "TEXT \"Jonas Keller\""})
    EXPECT_NE(tree.find(area), std::string::npos) << hop("the situation", std::string("the area ") + area, tree);
  std::string situation = reader_situation();
  EXPECT_EQ(situation.rfind("made at " + std::to_string(handed_over.time) + " ms\n", 0), 0u)
      << hop("the reader takes the situation", "the situation made at the hand-over", situation);
  EXPECT_NE(situation.find("chain LISTBOX\nchain ITEM\nfocus LISTBOX\n"), std::string::npos)
      << hop("the reader's focus stages", "the list box's highlighted item as the focus", situation);

  // The transcript holds the new item's text once, with its position and selection.
  EXPECT_EQ(said, row) << hop("the transcript", "Ben Carter once", testing::PrintToString(said));

  // The utterance built from the verbosity of the item's type and state: on a check box the
  // state is said in the check box's own words for it (not the plain check state's), as the
  // installed prompt file gives them; ticking it says the prompt of the new state. The words
  // reach the engine on the same road.
  const std::string not_checked = installed_prompt(root_.path(), "states_checkbox_checked_speak");
  const std::string checked = installed_prompt(root_.path(), "states_checkbox_checked_speak2");
  const std::string plain_not_checked = installed_prompt(root_.path(), "states_checked_speak");
  ASSERT_FALSE(not_checked.empty() || checked.empty()) << "the check box's prompts in the installed prompt file";
  ASSERT_NE(not_checked, plain_not_checked) << "the check box's prompt is its own";
  ASSERT_TRUE(holds(after("start \\Windows\\settings.exe"), "Vibrate"));
  host::set_call_trace(true);
  std::vector<std::string> on_check_box = after("key down");
  TraceEntries check_box_trace = host::take_call_trace();
  host::set_call_trace(false);
  const std::vector<std::string> expected = {"Key clicks", not_checked};
  EXPECT_EQ(on_check_box, expected) << hop("the state's prompt", testing::PrintToString(expected),
                                           testing::PrintToString(on_check_box));
  EXPECT_EQ(count_in_trace(check_box_trace, 0, check_box_trace.size(), engine_text_holding(not_checked)), 1u)
      << hop("the state's prompt reaches the engine", "one text with \"" + not_checked + "\"",
             "\ncall trace:\n" + trace_listing(check_box_trace));
  std::vector<std::string> ticked = after("key enter");
  EXPECT_EQ(ticked, std::vector<std::string>{checked})
      << hop("the new state's prompt", checked, testing::PrintToString(ticked));
}

}  // namespace
