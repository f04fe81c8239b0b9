// The install routines' log: a banner on the first line of a run, one line appended at a time,
// the storage card preferred to the root folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "install_routines.h"
#include "installer_environment.h"

namespace {

using namespace installer_test;

std::string banner(const std::string& path) {
  return "*******************************\n** " + path + "\n*******************************\n\n";
}

class InstallLog : public testing::Test {
 protected:
  void SetUp() override {
    remove_logs();
    install_set_log_name("qvlwminst.txt");
  }
  void TearDown() override { remove_logs(); }
};

TEST_F(InstallLog, FirstLineOfARunCreatesTheFileInTheRootFolderWithABanner) {
  install_log_line("one\n");
  install_log("%s %d\n", "two", 2);
  EXPECT_EQ(banner("\\qvlwminst.txt") + "one\ntwo 2\n", read_device_file("qvlwminst.txt"));
}

TEST_F(InstallLog, StorageCardIsUsedWhenThePhoneHasOne) {
  std::filesystem::create_directories(device_root_folder() / "Storage Card");
  install_log_line("card\n");
  EXPECT_EQ(banner("\\Storage Card\\qvlwminst.txt") + "card\n",
            read_device_file("Storage Card/qvlwminst.txt"));
  EXPECT_FALSE(std::filesystem::exists(device_root_folder() / "qvlwminst.txt"));
}

TEST_F(InstallLog, EmptyLinesAreNotWritten) {
  install_log_line("");
  install_log_line(nullptr);
  install_log("%s", "");
  EXPECT_FALSE(std::filesystem::exists(device_root_folder() / "qvlwminst.txt"));
  install_log_line("text\n");
  install_log_line("");
  EXPECT_EQ(banner("\\qvlwminst.txt") + "text\n", read_device_file("qvlwminst.txt"));
}

TEST_F(InstallLog, NamingTheLogAgainStartsANewRunThatReplacesTheFile) {
  install_log_line("first run\n");
  install_set_log_name("qvlwminst.txt");
  install_log_line("second run\n");
  EXPECT_EQ(banner("\\qvlwminst.txt") + "second run\n", read_device_file("qvlwminst.txt"));
}

TEST_F(InstallLog, LinesOfARunGoToTheFileItStartedWith) {
  install_log_line("root\n");
  std::filesystem::create_directories(device_root_folder() / "Storage Card");
  install_log_line("still root\n");
  EXPECT_EQ(banner("\\qvlwminst.txt") + "root\nstill root\n", read_device_file("qvlwminst.txt"));
}

}  // namespace
