// The reader's dialog resources and a prompt file of the test's own, loaded from a device root as
// the reader loads them before one of its dialogs opens, and given back after the test.
#pragma once

#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>
#include <windows.h>

#include "information_dialog.h"
#include "qvl_pro_s.h"

class ReaderDialogResources {
 public:
  // Installs the resources and the shell library of the dialogs' menu bars, writes `prompts` as
  // the English prompt file and loads both; fails the test when one does not load.
  void load(host::testing::TemporaryDeviceRoot& root, const char* prompts) {
    ASSERT_TRUE(root.install("reader_resources.dll"));
    ASSERT_TRUE(root.install("aygshell.dll"));
    root.write_file("Lang/PRO00044.INI", prompts);
    ASSERT_GT(qvlpro_LoadPrompts(44, u"\\Lang", 0, 0), 0);
    module = LoadLibraryW(u"reader_resources.dll");
    ASSERT_NE(module, nullptr);
    set_reader_dialog_instance(module);
  }

  void release() {
    set_reader_dialog_instance(nullptr);
    if (module != nullptr) FreeLibrary(module);
    module = nullptr;
    qvlpro_DeletePrompts();
  }

  HMODULE module = nullptr;
};
