// The reader on the phone telling who calls: the extended keys' 3 (the reader key, Up, then 3)
// runs the incoming-call action, which says the last caller's number and name as the phone
// state monitor reads them afresh for the key.
#include "reader_on_the_phone.h"

namespace {

using phone_test::ReaderOnThePhone;

std::string shown(const std::vector<std::string>& lines) { return testing::PrintToString(lines); }

class LastCaller : public ReaderOnThePhone {
 protected:
  // The extended keys' 3: what it said.
  std::vector<std::string> last_caller() {
    EXPECT_EQ(after("key home"), std::vector<std::string>{"Smart keys mode."});
    EXPECT_EQ(after("key up"), std::vector<std::string>{"Extended keys mode."});
    return after("key 3");
  }
};

// A caller with a name is said with both; the next caller, without a name, only with the number:
// the name of the call before does not linger. The number is a plain text of the status item,
// read as it stands: the plus, which the synthesiser lists as punctuation, is not given to it.
TEST_F(LastCaller, TheExtendedKeys3SaysTheCallersNumberAndName) {
  after("call +15550123 Ada Lovelace");
  const std::vector<std::string> named = {"last caller number", "15550123", "last caller",
                                          "Ada Lovelace"};
  std::vector<std::string> said = last_caller();
  EXPECT_EQ(said, named);
  after("answer");
  said = last_caller();
  EXPECT_EQ(said, named) << "while the call is connected";
  after("hangup");

  after("call 5550199");
  said = last_caller();
  EXPECT_EQ(said, (std::vector<std::string>{"last caller number", "5550199"})) << shown(said);
}

}  // namespace
