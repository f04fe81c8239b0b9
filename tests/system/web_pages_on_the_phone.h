// The reader on the phone with the phone's web pages (data/Web) installed, its start-up's speech
// over; and tables of web steps played on it, each row a step with the words a user must hear.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace phone_test {

class ReaderWithWebPages : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    install_web_pages();
    started_lines_ = startup_lines_;  // the start-up's speech is over
  }

  // Reads on as a user starts it, the reader key and then Down, from where the reader is; the
  // lines said until "end of document" and the reader has come to rest after it (the focus
  // said). With `lines_wanted`, the reading is stopped by Back once that many lines are said
  // (a page too long to hear whole). The limit is one of safety, on the virtual clock.
  std::vector<std::string> read_on(size_t lines_wanted = 0, DWORD limit_ms = 600000) {
    std::vector<std::string> lines;
    play(*player_, "key home\nkey down\n");
    bool ended = false, focus_said = false;
    DWORD quiet_ms = 0;
    for (DWORD waited = 0; waited < limit_ms; waited += rest_step_ms) {
      Sleep(rest_step_ms);
      std::vector<host::TranscriptLine> more = host::take_transcript();
      for (const host::TranscriptLine& line : more) {
        size_t first = line.text.find_first_not_of(' ');
        if (first == std::string::npos || line.text == "Zym Installed") continue;
        focus_said = ended;
        lines.push_back(line.text.substr(first));
        if (lines.back() == "end of document") ended = true;
      }
      if (lines_wanted != 0 && !ended && lines.size() >= lines_wanted) {
        std::vector<std::string> stopped = after("key back");
        lines.insert(lines.end(), stopped.begin(), stopped.end());
        return lines;
      }
      quiet_ms = more.empty() ? quiet_ms + rest_step_ms : 0;
      // The reading ends once the end is heard, and then says the focus; a reading that stalls,
      // or says nothing after its end, leaves the reader quiet: a few seconds of that end it.
      if (((focus_said && quiet_ms >= 100) || quiet_ms >= 5000) && reader_at_rest()) break;
    }
    return lines;
  }

  std::vector<std::string> started_lines_;  // what the reader said as it started
};

inline std::string shown_lines(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The lines said as one text without blanks: the reader may say a text in several runs (a
// number is a run of its own), the blanks between them in either.
inline std::string joined_without_blanks(const std::vector<std::string>& lines, size_t from = 0) {
  std::string text;
  for (size_t at = from; at < lines.size(); ++at)
    for (char c : lines[at])
      if (c != ' ') text += c;
  return text;
}

enum class Heard {
  exactly,   // these lines and no others, in order
  in_order,  // these lines among others, in this order, each once
  none_of,   // something is said, and no line is any of these words
  unchecked, // a step on the way whose words no row of this table holds
};

// One step of a table: the scenario line, how the lines after it are checked, the words a user
// must hear, and what the step is for a failure's message.
struct WebStep {
  const char* step;
  Heard heard;
  std::vector<std::string> words;
  const char* what;
};

// Why the lines fail the row; empty when they pass.
inline std::string web_step_mismatch(const WebStep& row, const std::vector<std::string>& lines) {
  if (row.heard == Heard::unchecked) return "";
  if (row.heard == Heard::exactly)
    return lines == row.words ? "" : "expected exactly " + shown_lines(row.words);
  if (row.heard == Heard::none_of) {
    if (lines.empty()) return "expected something said";
    for (const std::string& line : lines)
      if (std::find(row.words.begin(), row.words.end(), line) != row.words.end())
        return "expected none of " + shown_lines(row.words) + "; \"" + line + "\" said";
    return "";
  }
  size_t at = 0;
  for (const std::string& word : row.words) {
    auto found = std::find(lines.begin() + static_cast<long>(at), lines.end(), word);
    if (found == lines.end()) return "expected " + shown_lines(row.words) + " in order; \"" + word + "\" missing";
    at = static_cast<size_t>(found - lines.begin()) + 1;
    if (std::count(lines.begin(), lines.end(), word) > 1) return "\"" + word + "\" said more than once";
  }
  return "";
}

constexpr char16_t browser_frame_class[] = u"BrowserFrame";

// Waits on the virtual clock, up to `ms`, until the browser's frame window is gone; false when
// it stays.
inline bool wait_for_browser_closed(DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 100) {
    if (FindWindowW(browser_frame_class, nullptr) == nullptr) return true;
    Sleep(100);
  }
  return FindWindowW(browser_frame_class, nullptr) == nullptr;
}

constexpr char SMART_KEYS[] = "Smart keys mode.";
constexpr char PAGE_KEYS[] = "Extended keys mode.";

class WebStepsOnThePhone : public ReaderWithWebPages {
 protected:
  // Plays the rows in order; a failing row names its step, what it expected and what was said.
  void play_rows(const std::vector<WebStep>& rows) {
    for (size_t index = 0; index < rows.size(); ++index) {
      const WebStep& row = rows[index];
      std::vector<std::string> lines = after(row.step);
      EXPECT_EQ(web_step_mismatch(row, lines), "") << "step " << index + 1 << " \"" << row.step << "\" (" << row.what
                                                   << ") said " << shown_lines(lines);
    }
  }
};

}  // namespace phone_test
