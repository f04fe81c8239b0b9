// The reader on the phone driven by another program through its external settings interface.
#include "reader_on_the_phone.h"
#include "settings_client_on_the_phone.h"
#include "settings_file_fields.h"

namespace {

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

class ExternalSettingsOnThePhone : public phone_test::ReaderOnThePhone {
 protected:
  void SetUp() override {
    ReaderOnThePhone::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(phone_test::install_settings_client(root_));
  }
  std::string request(const std::string& numbers) { return phone_test::ask_reader(root_, numbers); }
};

using phone_test::FIELD_ECHO_TYPE;
using phone_test::FIELD_VOICE_ON;
constexpr int CMD_SYSTEM_STATUS = 832;
constexpr int CMD_SMART_QUORVEL = 934;  // the reader key: the key-timeout mode
constexpr int CMD_SMART_BACK = 851;     // leaves the key-timeout mode
constexpr int CMD_SMART_0 = 853;        // speech off or on, in the key-timeout mode

struct Step {
  const char* what;
  std::string request;  // kind id length value
  std::string answer;
  std::vector<std::string> heard;
};

std::string command(int id) { return phone_test::reader_command(id); }
std::string get_byte(WORD field) { return phone_test::get_byte_setting(field); }

// The echo setting as the settings file of the default application holds it: its values, or
// nullopt when the file is missing or cannot be read.
std::optional<std::vector<std::string>> saved_echo_type(const std::filesystem::path& root) {
  auto stored = phone_test::stored_fields(root / "Program Files/Pellor/Sayro/Settings/Default Application.atl",
                                          FIELD_ECHO_TYPE);
  if (!stored) return std::nullopt;
  std::vector<std::string> values;
  for (const phone_test::StoredField& field : *stored) values.push_back(field.value);
  return values;
}

// Another program switches speech off and on and asks for the system status, as the reader's
// commands: with speech off the user hears nothing, not even the key-timeout mode or the
// status; the speech switch reads back as the setting the request changed and leaves the mode;
// a command of the key-timeout mode is turned away outside it, and an unknown command is named
// so. Then it sets
// the echo of typed keys to characters and words (3): a get reads that back, and the settings
// file that the reader writes when "-q" ends it holds it.
TEST_F(ExternalSettingsOnThePhone, SpeechSwitchedOffAndOnTheSystemStatusAskedAndAnOptionSetThatTheReadersEndSaves) {
  after("signal 60");
  after("call 5550199");
  after("hangup");
  // The status says the battery's level first, then the signal and the missed calls.
  const std::vector<std::string> status = {"battery", "100", "percent", "signal strength", "60", "percent", "missed calls"};
  // The commands below come seconds apart (each waits for the speech or for its silence): the
  // key timeout is off and the command timeout at its longest (ten seconds), so that the
  // key-timeout mode stays open between them.
  constexpr WORD FIELD_KEY_TIMEOUT = 2914;
  constexpr WORD FIELD_COMMAND_TIMEOUT = 2915;
  ASSERT_EQ(request(phone_test::set_byte_setting(FIELD_KEY_TIMEOUT, 0)), "0 1\n00\n");
  ASSERT_EQ(request(phone_test::set_byte_setting(FIELD_COMMAND_TIMEOUT, 6)), "0 1\n06\n");
  const Step steps[] = {
      {"the status", command(CMD_SYSTEM_STATUS), "0 0\n\n", status},
      {"speech reads on", get_byte(FIELD_VOICE_ON), "0 1\n01\n", {}},
      {"speech switch outside its mode", command(CMD_SMART_0), "4 0\n\n", {}},
      {"an unknown command", command(9999), "2 0\n\n", {}},
      {"the reader key", command(CMD_SMART_QUORVEL), "0 0\n\n", {"Smart keys mode."}},
      {"speech off", command(CMD_SMART_0), "0 0\n\n", {"speech off"}},
      {"speech reads off", get_byte(FIELD_VOICE_ON), "0 1\n00\n", {}},
      {"the mode left by the speech switch", command(CMD_SMART_BACK), "4 0\n\n", {}},
      {"the status while off", command(CMD_SYSTEM_STATUS), "0 0\n\n", {}},
      {"the reader key while off", command(CMD_SMART_QUORVEL), "0 0\n\n", {}},
      {"speech on", command(CMD_SMART_0), "0 0\n\n", {"speech on"}},
      {"speech reads on again", get_byte(FIELD_VOICE_ON), "0 1\n01\n", {}},
      {"the mode left again by the speech switch", command(CMD_SMART_BACK), "4 0\n\n", {}},
      {"the status again", command(CMD_SYSTEM_STATUS), "0 0\n\n", status},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(request(step.request), step.answer);
    std::vector<std::string> heard = readers_lines(spoken());
    EXPECT_EQ(heard, step.heard) << shown(heard);
  }

  EXPECT_EQ(request(get_byte(FIELD_ECHO_TYPE)), "0 1\n00\n") << "as shipped";
  EXPECT_EQ(request(phone_test::set_byte_setting(FIELD_ECHO_TYPE, 3)), "0 1\n03\n");
  EXPECT_EQ(request(get_byte(FIELD_ECHO_TYPE)), "0 1\n03\n");
  EXPECT_NE(saved_echo_type(root_.path()), (std::vector<std::string>{"\x03"})) << "not saved before the end";
  phone::stop_reader();
  EXPECT_EQ(saved_echo_type(root_.path()), (std::vector<std::string>{"\x03"})) << "saved at the reader's end";
}

}  // namespace
