// The reader on the home screen's row of recently used programs: after two programs were started
// and closed with back, Right moves the row's selection to the second one, whose name the
// plug-in draws as text under its icon, and the reader says that name.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

// The phone booted with its default home screen scheme, which names the plug-in.
class ReaderOnTheHomeRow : public ReaderOnThePhone {
 protected:
  void SetUp() override {
    root_.write_file("Windows/homescreen.xml", phone_test::source_file("data/Windows/homescreen.xml"));
    ReaderOnThePhone::SetUp();
  }
};

TEST_F(ReaderOnTheHomeRow, RightOnTheHomeRowSaysTheSecondProgramsName) {
  readers_lines(spoken());  // the start-up's speech is over
  after("start \\Program Files\\Contacts\\contacts.exe");
  after("start \\Program Files\\Agenda\\agenda.exe");
  after("key back");
  after("key back");
  // The plug-in read the list when it first held a program and reads it again only on a reset:
  // the scheme step makes the home screen's plug-ins again and resets them.
  EXPECT_TRUE(holds(after("scheme \\Windows\\homescreen.xml"), "agenda"));  // the first, selected
  std::vector<std::string> lines = after("key right");
  EXPECT_TRUE(holds(lines, "contacts")) << shown(lines);
}

}  // namespace
