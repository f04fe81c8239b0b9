// Exploration.
#include "web_pages_on_the_phone.h"

namespace {

using WebFields = phone_test::ReaderWithWebPages;

TEST_F(WebFields, Explore) {
  const char* steps[] = {"start \\Windows\\browser.exe http://news/", "page 10000", "key home", "key enter",
                         "key up", "key home", "key left", "key home", "key right", "key home", "key left", "key home", "key left",
                         "key down", "key down",
                         "key home", "key up", "key down", "key down", "key down", "key home", "key up", "key enter",
                         "type A", "type n", "type n", "key down", "key down"};
  for (const char* step : steps) {
    std::vector<std::string> said = after(step);
    printf("STEP %s -> %s\n", step, testing::PrintToString(said).c_str());
  }
}

}  // namespace
