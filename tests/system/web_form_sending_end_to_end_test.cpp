// Forms filled in and sent on the booted phone, as a user does it with the reader's keys: the
// reading cursor taken on the page and moved to each field, the extended keys' Enter on a text
// field says the field reached with its kind, the typing goes into it, and Enter on the form's
// button says the button's text before its kind and sends the form: the browser asks for the
// form's page with the fields as a browser sends them (the phone's log names the request), and
// the page reached says its title first, then its first text. Enter on a text where nothing
// happens says the text again.
#include "web_pages_on_the_phone.h"

namespace {

using phone_test::Heard;
using phone_test::PAGE_KEYS;
using phone_test::SMART_KEYS;
using phone_test::WebStep;

class WebFormSending : public phone_test::WebStepsOnThePhone {
 protected:
  // Down until the reading cursor says `words`, at most `limit` times; false when it never did.
  bool down_to(const std::vector<std::string>& words, int limit = 30) {
    for (int press = 0; press < limit; ++press) {
      std::vector<std::string> lines = after("key down");
      if (lines == words) return true;
      said_on_the_way_.push_back(testing::PrintToString(lines));
    }
    return false;
  }
  std::string on_the_way() const {
    std::string text;
    for (const std::string& line : said_on_the_way_) text += line + "\n";
    return text;
  }
  // The page requests of the phone's log since the last call, without their times.
  std::vector<std::string> page_requests() {
    std::vector<std::string> requests;
    for (; logged_ < log_.size(); ++logged_)
      if (log_[logged_].rfind("page request ", 0) == 0)
        requests.push_back(log_[logged_].substr(0, log_[logged_].rfind(" at ")));
    return requests;
  }

  static std::vector<WebStep> activate(Heard heard, std::vector<std::string> words, const char* what) {
    return {{"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
            {"key up", Heard::exactly, {PAGE_KEYS}, "the page keys"},
            {"key enter", heard, std::move(words), what}};
  }

  std::vector<std::string> said_on_the_way_;
  size_t logged_ = 0;
};

TEST_F(WebFormSending, TheBanksSignInFormIsFilledInAndSentByPost) {
  play_rows({
      {"start \\Windows\\browser.exe http://konto/", Heard::in_order, {"Sign in  Northern Savings Bank"},
       "the page opened: its title"},
      {"page 10000", Heard::exactly, {}, "the page complete: nothing again"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::unchecked, {}, "the reading cursor on the page's first element"},
  });
  page_requests();
  ASSERT_TRUE(down_to({"Customer number", "edit"})) << on_the_way();
  play_rows(activate(Heard::exactly, {"Customer number", "edit"}, "the field reached: its label and kind"));
  play_rows({{"type 12345678", Heard::unchecked, {}, "the customer number typed"}});
  ASSERT_TRUE(down_to({"Password", "password edit"})) << on_the_way();
  play_rows(activate(Heard::exactly, {"Password", "password edit"}, "the password field reached"));
  play_rows({{"type abcd", Heard::unchecked, {}, "the password typed"}});
  ASSERT_TRUE(down_to({"Sign in", "button"})) << "the button says its text before its kind\n" << on_the_way();
  std::vector<std::string> sent = after("key home");
  sent = after("key up");
  sent = after("key enter");
  ASSERT_FALSE(sent.empty()) << "the form sent says the page reached";
  EXPECT_EQ(sent.front(), "Signed in  Northern Savings Bank") << "the title first: " << testing::PrintToString(sent);
  EXPECT_EQ(phone_test::web_step_mismatch(
                {"", Heard::in_order, {"Signed in  Northern Savings Bank", "You are signed in"}, ""}, sent),
            "")
      << testing::PrintToString(sent);
  play_rows({{"page 10000", Heard::exactly, {}, "the page complete: nothing again"}});
  EXPECT_EQ(page_requests(),
            std::vector<std::string>{"page request POST http://konto/session body "
                                     "method=password&customer=12345678&pass=abcd"})
      << "the fields in the body, as a browser sends them: the chosen radio button, the fields, not the "
         "unchecked box, of the buttons only the one pressed (which has no name)";
  play_rows({{"key back", Heard::in_order, {"Sign in  Northern Savings Bank"}, "Back: the form's page again"}});
}

TEST_F(WebFormSending, TheNewsFormIsSentByGetAndATextWhereNothingHappensIsSaidAgain) {
  play_rows({
      {"start \\Windows\\browser.exe http://news/", Heard::in_order, {"Town News", "Rain is expected this afternoon."},
       "the page opened"},
      {"page 10000", Heard::exactly, {}, "the page complete"},
      {"key home", Heard::exactly, {SMART_KEYS}, "the key-timeout mode"},
      {"key enter", Heard::exactly, {"reading cursor", "Rain is expected this afternoon."}, "the reading cursor"},
  });
  play_rows(activate(Heard::exactly, {"Rain is expected this afternoon."}, "a text activated: nothing changes, said again"));
  page_requests();
  ASSERT_TRUE(down_to({"Name", "edit"})) << on_the_way();
  play_rows(activate(Heard::exactly, {"Name", "edit"}, "the field reached: its label and kind"));
  play_rows({{"type Ann Lee", Heard::unchecked, {}, "the name typed"}});
  ASSERT_TRUE(down_to({"Send", "button"})) << on_the_way();
  play_rows(activate(Heard::in_order, {"Thank you", "Your details were sent."},
                     "the form sent: the page reached, its title, then its first text"));
  play_rows({{"page 10000", Heard::exactly, {}, "the page complete: nothing again"}});
  EXPECT_EQ(page_requests(), std::vector<std::string>{"page request GET http://news/sent.html?name=Ann+Lee&secret=&edition=Evening"})
      << "the fields in the address: the empty password field too, not the unchecked box";
  play_rows({{"key back", Heard::exactly, {"Town News", "Rain is expected this afternoon."}, "Back: the form's page"}});
}

}  // namespace
