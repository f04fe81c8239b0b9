// The agenda's highlighted row on the booted phone: its time and subject reach the speech engine
// as one text, the time whole so that the engine reads it as numbers, and at the pace of a
// user's keys every row's subject is heard.
#include <host/speech_engine_test_mode.h>

#include <string>
#include <vector>

#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The texts the engine was given since the last look, without the spaces around them, and
// whether it was switched to spelling on the way.
struct EngineTexts {
  std::vector<std::string> texts;
  bool spelled = false;
};

EngineTexts engine_texts() {
  EngineTexts seen;
  const std::string add = "eciAddText(#1, \"";
  for (const std::string& call : host::speech_engine::take_calls()) {
    if (call == "eciSetParam(#1, 2, 2)") seen.spelled = true;
    if (call.rfind(add, 0) != 0) continue;
    std::string text = call.substr(add.size(), call.size() - add.size() - 2);
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    seen.texts.push_back(text.substr(first, text.find_last_not_of(' ') + 1 - first));
  }
  return seen;
}

// Opening the agenda and Down over its rows: each row is one transcript line and one text for
// the engine, never spelled.
TEST_F(ReaderOnThePhone, EachAgendaRowIsOneTextWithItsTimeWhole) {
  after("wait 1500");
  host::speech_engine::record_calls(true);
  std::vector<std::string> opened = after("start \\Program Files\\Agenda\\agenda.exe");
  EXPECT_EQ(opened, (std::vector<std::string>{"Agenda", "09:00 Team meeting"})) << shown(opened);
  EngineTexts opening = engine_texts();
  EXPECT_EQ(opening.texts, (std::vector<std::string>{"Agenda", "09:00 Team meeting"})) << shown(opening.texts);
  EXPECT_FALSE(opening.spelled);

  const char* rows[] = {"12:30 Lunch with Ben", "15:00 Dentist", "18:45 Train home"};
  for (const char* row : rows) {
    std::vector<std::string> said = after("key down");
    EXPECT_EQ(said, std::vector<std::string>{row}) << shown(said);
    EngineTexts engine = engine_texts();
    EXPECT_EQ(engine.texts, std::vector<std::string>{row}) << shown(engine.texts);
    EXPECT_FALSE(engine.spelled) << row;
  }
  host::speech_engine::record_calls(false);

  // Up at the pace of a user, 1.5 s between keys, with speech that takes as long as the
  // phone's synthesiser (80 ms a character): each row is heard with its subject, though the
  // next key stops what is left of it.
  host::speech_engine::set_timed_silence(80);
  play(*player_, "key up\nwait 1500\nkey up\nwait 1500\nkey up\nwait 1500\n");
  std::vector<std::string> paced = readers_lines(spoken());
  EXPECT_EQ(paced, (std::vector<std::string>{"15:00 Dentist", "12:30 Lunch with Ben", "09:00 Team meeting"}))
      << shown(paced);
}

}  // namespace
