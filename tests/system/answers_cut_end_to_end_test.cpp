// On the phone as the run command installs it, from a new user's state: the answer to a key cuts
// what is being said instead of queueing behind it. Back stops reading on (the reader key, then
// Down) on a web page opened by its address and says the place at once, over the element being
// read, the element that was being said when Back came, from which Down goes on; the find's
// letters (the reader key, then hash), typed on a connected keyboard faster than
// a letter's name is said, each cut the echo before, in the contacts list and on a web page.
// Speech is timed silence as long as the phone's synthesiser takes (80 ms a character); an answer
// "cuts" when its first line starts while the line before it was still being said.
#include "installed_phone.h"

#include <host/speech_engine_test_mode.h>
#include <host/speech_transcript.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

constexpr int PHONE_PACE_MS = 80;  // the phone's synthesiser, a character

constexpr int LETTER_MS = PHONE_PACE_MS * 5;  // a letter's name, as the phone says it alone

// A key pressed: when.
struct Press {
  DWORD at;
};

class AnswersCut : public phone_test::InstalledPhone {
 protected:
  // The transcript's lines as they come, each without the spaces before it.
  std::vector<host::TranscriptLine> lines_;

  void take() {
    for (host::TranscriptLine& line : host::take_transcript()) {
      size_t first = line.text.find_first_not_of(' ');
      if (first == std::string::npos || line.text == "Zym Installed") continue;
      line.text = line.text.substr(first);
      lines_.push_back(line);
    }
  }

  // Plays a key without waiting for what it says.
  Press press(const std::string& key) {
    take();
    Press pressed{GetTickCount()};
    EXPECT_TRUE(play(key + "\n")) << key;
    return pressed;
  }

  // Lets the virtual clock run until `text` has started (at most `limit_ms`, a safety limit).
  bool until_said(const std::string& text, DWORD limit_ms = 8000) {
    for (DWORD waited = 0; waited < limit_ms; waited += 10) {
      take();
      for (const host::TranscriptLine& line : lines_)
        if (line.text == text) return true;
      Sleep(10);
    }
    return false;
  }

  // Lets the virtual clock run until the reader has come to rest with no line for 100 ms (at
  // most 14 s, a safety limit), the lines kept.
  void rest() {
    DWORD quiet_ms = 0;
    for (DWORD waited = 0; waited < 14000; waited += phone_test::rest_step_ms) {
      size_t before = lines_.size();
      Sleep(phone_test::rest_step_ms);
      take();
      quiet_ms = lines_.size() == before ? quiet_ms + phone_test::rest_step_ms : 0;
      if (quiet_ms >= 100 && phone_test::reader_at_rest()) break;
    }
  }

  // The lines that started after `pressed`: the first is waited for (at most 3 s, a safety
  // limit), then the rest until the reader is at rest.
  std::vector<host::TranscriptLine> said_after(const Press& pressed) {
    auto after = [&] {
      std::vector<host::TranscriptLine> found;
      for (const host::TranscriptLine& line : lines_)
        if (static_cast<LONG>(line.time_ms - pressed.at) >= 0) found.push_back(line);
      return found;
    };
    for (DWORD waited = 0; waited < 3000 && after().empty(); waited += 10) {
      Sleep(10);
      take();
    }
    rest();
    return after();
  }

  // Whether `answer` started while `before`, `before_ms` long, was still being said: it cut it.
  static bool cuts(const host::TranscriptLine& answer, const host::TranscriptLine& before, DWORD before_ms) {
    return static_cast<LONG>(answer.time_ms - (before.time_ms + before_ms)) < 0;
  }

  static std::vector<std::string> texts(const std::vector<host::TranscriptLine>& lines) {
    std::vector<std::string> all;
    for (const host::TranscriptLine& line : lines) all.push_back(line.text);
    return all;
  }

  // The find asked (the reader key, then hash), the letters typed `apart_ms` apart; each letter's
  // echo is heard once, in order, and cuts what was being said at its key. Back cancels the find.
  void letters_cut_each_other(const std::string& letters, DWORD apart_ms) {
    EXPECT_EQ(heard("key home\nsaid 10000"), std::vector<std::string>{"Smart keys mode."});
    heard("key hash\nsaid 10000");
    lines_.clear();
    host::speech_engine::set_timed_silence(LETTER_MS);  // a letter alone as long as its name
    std::vector<Press> pressed;
    for (char letter : letters) {
      pressed.push_back(press("key " + std::string(1, letter)));
      while (static_cast<LONG>(pressed.back().at + apart_ms - GetTickCount()) > 0) Sleep(10);
    }
    std::vector<host::TranscriptLine> echoes = said_after(pressed.front());
    std::vector<std::string> expected;
    for (char letter : letters) expected.push_back(std::string(1, letter));
    ASSERT_EQ(texts(echoes), expected) << "each letter echoed once, in order";
    // Each letter after the first is typed while the echo before it is still being said.
    for (size_t i = 1; i < letters.size(); ++i)
      EXPECT_TRUE(cuts(echoes[i], echoes[i - 1], LETTER_MS))
          << "the echo of " << letters[i] << " (letter " << i + 1 << ") waited for the echo before it to end: "
          << static_cast<LONG>(echoes[i].time_ms - pressed[i].at) << " ms after its key, "
          << static_cast<LONG>(echoes[i].time_ms - echoes[i - 1].time_ms) << " ms after the echo before";
    host::speech_engine::set_timed_silence(1);
    heard("key back\nsaid 10000");
  }
};

// On the news site's page (http://news/), reading on reads its first text; Back, pressed while
// that text is still being said, stops the reading and says the place the keys act on at once,
// cutting the text: nothing of the reading is said after the key.
TEST_F(AnswersCut, BackStopsReadingOnAWebPageAndSaysThePlaceOverTheReading) {
  std::vector<std::string> opened = heard("start \\Windows\\browser.exe http://news/\npage 30000\nsaid 10000");
  ASSERT_TRUE(holds(opened, "Town News")) << shown(opened);
  host::speech_engine::set_timed_silence(PHONE_PACE_MS);
  const std::string first_text = "Rain is expected this afternoon.";
  EXPECT_EQ(heard("key home\nsaid 10000"), std::vector<std::string>{"Smart keys mode."});
  lines_.clear();
  press("key down");
  ASSERT_TRUE(until_said(first_text)) << "reading on: " << shown(texts(lines_));
  // Back while the text has a few words left to be said.
  EXPECT_TRUE(play("wait " + std::to_string(PHONE_PACE_MS * (first_text.size() - 8)) + "\n"));
  host::TranscriptLine read;
  for (const host::TranscriptLine& line : lines_)
    if (line.text == first_text) read = line;
  Press back = press("key back");
  std::vector<host::TranscriptLine> answer = said_after(back);
  ASSERT_FALSE(answer.empty()) << "nothing said after Back";
  EXPECT_TRUE(cuts(answer.front(), read, PHONE_PACE_MS * first_text.size()))
      << "the place " << shown(texts(answer)) << " waited for the end of the text being read: "
      << static_cast<LONG>(answer.front().time_ms - back.at) << " ms after Back";
  EXPECT_FALSE(phone_test::InstalledPhone::holds(texts(answer), "The market opens at nine."))
      << "the reading went on after Back: " << shown(texts(answer));
  // The keys act again: the reading cursor's Down moves on the page.
  host::speech_engine::set_timed_silence(1);
  EXPECT_FALSE(heard("key down\nsaid 10000").empty()) << "Down after the reading stopped";
}

// On the news site's page, reading on stopped by Back while one of its texts is being said: the
// place said is that text, where the reading was heard to stop, not an element the reading had
// already queued further on; the reading cursor stays there, so that Down goes on with the
// element after it. Back comes during the page's first text, and during its second.
TEST_F(AnswersCut, BackStopsReadingOnAtTheTextBeingSaidAndDownGoesOnFromIt) {
  struct Case {
    const char* being_said;
    std::vector<std::string> next;
  } const cases[] = {
      {"Rain is expected this afternoon.", {"The market opens at nine."}},
      {"The market opens at nine.", {"Weather details", "link"}},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.being_said);
    std::vector<std::string> opened = heard("start \\Windows\\browser.exe http://news/\npage 30000\nsaid 10000");
    ASSERT_TRUE(holds(opened, "Town News")) << shown(opened);
    host::speech_engine::set_timed_silence(PHONE_PACE_MS);
    const std::string text = one.being_said;
    EXPECT_EQ(heard("key home\nsaid 10000"), std::vector<std::string>{"Smart keys mode."});
    lines_.clear();
    press("key down");
    ASSERT_TRUE(until_said(text)) << "reading on: " << shown(texts(lines_));
    // Back while the text has a few words left to be said.
    EXPECT_TRUE(play("wait " + std::to_string(PHONE_PACE_MS * (text.size() - 8)) + "\n"));
    std::vector<std::string> answer = texts(said_after(press("key back")));
    EXPECT_EQ(answer, std::vector<std::string>{text}) << "the place said after Back";
    host::speech_engine::set_timed_silence(1);
    EXPECT_EQ(heard("key down\nsaid 10000"), one.next) << "Down after the reading stopped";
    // The browser closed: the next case opens the page anew.
    heard("key back\nsaid 10000");
    for (DWORD waited = 0; waited < 5000 && FindWindowW(u"BrowserFrame", nullptr) != nullptr; waited += 100) Sleep(100);
    ASSERT_EQ(FindWindowW(u"BrowserFrame", nullptr), nullptr) << "Back did not close the browser";
    lines_.clear();
  }
}

// In the contacts list, the find's letters typed 300 ms apart.
TEST_F(AnswersCut, TheFindsLettersCutTheEchoBeforeThemInTheContactsList) {
  std::vector<std::string> opened = heard("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000");
  ASSERT_TRUE(holds(opened, "Contacts")) << shown(opened);
  letters_cut_each_other("clara", 300);
}

// On the news site's page, the find's letters typed 300 ms apart.
TEST_F(AnswersCut, TheFindsLettersCutTheEchoBeforeThemOnAWebPage) {
  std::vector<std::string> opened = heard("start \\Windows\\browser.exe http://news/\npage 30000\nsaid 10000");
  ASSERT_TRUE(holds(opened, "Town News")) << shown(opened);
  letters_cut_each_other("rain", 300);
}

}  // namespace

// In the contacts list, a program without tab pages, the extended keys' `right` and `left` give
// it Ctrl+Tab and Ctrl+Shift+Tab, which change nothing there: the keys are said as they go.
// Down, pressed at once after them as a user who knows the keys presses it, moves the list: its
// row cuts the keys' words, and nothing of the keys is said after it.
TEST_F(AnswersCut, TheTabActionsKeysAreSaidBeforeTheNextKeysAnswerInTheContactsList) {
  struct Case {
    const char* key;
    std::vector<std::string> keys_said;
    const char* row_reached;
  } const cases[] = {
      {"right", {"Control", "Tab"}, "Ben Carter"},
      {"left", {"Control", "Shift", "Tab"}, "Clara Dunn"},
  };
  std::vector<std::string> opened = heard("start \\Program Files\\Contacts\\contacts.exe\nsaid 10000");
  ASSERT_TRUE(holds(opened, "Contacts")) << shown(opened);
  host::speech_engine::set_timed_silence(PHONE_PACE_MS);
  for (const Case& one : cases) {
    SCOPED_TRACE(one.key);
    EXPECT_EQ(heard("key home\nsaid 10000"), std::vector<std::string>{"Smart keys mode."});
    EXPECT_EQ(heard("key up\nsaid 10000"), std::vector<std::string>{"Extended keys mode."});
    lines_.clear();
    Press tab_action = press(std::string("key ") + one.key);
    press("key down");
    std::vector<std::string> answer = texts(said_after(tab_action));
    // The keys' words first, as many as were said before the row cut them.
    size_t keys = 0;
    while (keys < answer.size() && keys < one.keys_said.size() && answer[keys] == one.keys_said[keys]) ++keys;
    EXPECT_GE(keys, 1u) << "the keys given were not said first: " << shown(answer);
    ASSERT_LT(keys, answer.size()) << "nothing said after the keys: " << shown(answer);
    EXPECT_EQ(answer[keys], one.row_reached) << "the row reached by Down after the keys: " << shown(answer);
    std::vector<std::string> after_keys(answer.begin() + static_cast<long>(keys), answer.end());
    for (const std::string& word : one.keys_said)
      EXPECT_FALSE(holds(after_keys, word)) << "the keys said after the row: " << shown(answer);
    std::cout << one.key << " then down: " << shown(answer) << std::endl;
  }
}
