// The reader's start on the booted phone with one component library of another version in
// place of the right one: the start ends at the component check with code 300, and its
// message box names the library. The library stays in memory once loaded, so this runs in a
// program of its own.
#include <host/message_box_script.h>

#include <filesystem>
#include <string>
#include <vector>

#include "booted_phone.h"
#include "reader_program.h"

namespace {

using phone_test::BootedPhone;

TEST_F(BootedPhone, AComponentLibraryOfAnotherVersionEndsTheReadersStartWithCode300) {
  namespace fs = std::filesystem;
  fs::path variant = host::testing::built_binaries() / "version_2006" / "qvl_mem.dll";
  ASSERT_TRUE(fs::exists(variant)) << variant;
  fs::copy_file(variant, root_.path() / "Windows" / "qvl_mem.dll", fs::copy_options::overwrite_existing);
  host::take_message_box_calls();
  host::script_message_box_answers({IDOK});
  EXPECT_EQ(phone::start_reader([](const std::string&) {}), "the reader ended at start-up with code 300");
  std::vector<host::MessageBoxCall> boxes = host::take_message_box_calls();
  ASSERT_EQ(boxes.size(), 1u);
  // The prompts are not loaded yet at the first check: the built-in text.
  EXPECT_EQ(boxes[0].caption, u"Startup Error");
  EXPECT_EQ(boxes[0].text,
            u"Error Code 1 - version\n\nThe file QVL_MEM.DLL is the wrong version.\n\n"
            u"Please RESTART your computer and then\nre-install this file.");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
}

}  // namespace
