// A monitor with its hook installed on the test's own thread (so every injected key runs the
// hook at once), a focus window, a detection window, a reader window and published hot-key
// tables, with helpers to type keys and read what was posted.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "hook_state.h"

namespace winhook_test {

constexpr DWORD sentinel_error = 0xDEADBEEF;
constexpr DWORD entries_per_mode = 256;

struct Posted {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};
void PrintTo(const Posted& p, std::ostream* os);

// The packed key press of a key code with modifier bits.
constexpr DWORD key_of(DWORD code, DWORD modifiers = 0) {
  return (code << KEYPRESS_CODE_SHIFT) | modifiers;
}

void press(BYTE virtual_key, BYTE scan = 0, DWORD flags = 0);
void release(BYTE virtual_key, BYTE scan = 0, DWORD flags = 0);
void tap(BYTE virtual_key);

// Removes and returns what was posted to `window` (null: thread messages of this thread).
std::vector<Posted> take_posts(HWND window);
// Only the given message.
std::vector<Posted> take_posts(HWND window, UINT message);

class Winhook : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a mode's sorted entries and header in a set, and makes it the set's current mode.
  void publish(HotKeySet set, std::vector<HOTKEY_ENTRY> entries, DWORD catch_all = 0,
               HOTKEY_ENTRY default_entry = {}, DWORD mode = 0);
  // Builds the set's view of the tables (what the reader does first).
  void prepare_set(HotKeySet set, DWORD count = entries_per_mode);
  void restart_hook();
  osmshare* share() { return process_state().share; }

  HWND focus = nullptr;
  HWND detect = nullptr;
  HWND reader = nullptr;
  WINHOOK_SIT* sit = nullptr;
};

}  // namespace winhook_test
