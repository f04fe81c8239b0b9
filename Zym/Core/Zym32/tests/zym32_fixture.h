// A fresh phone for the client library's tests: Zym32.dll and the stand-in server installed
// in a temporary device root, the library loaded, its exports at hand, and views of the
// common block and of the server's request log.
#pragma once

#include "fake_server.h"
#include "peer_client.h"
#include "common_block.h"
#include "zym32.h"

#include "testing/device_root_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct ZymExports {
  decltype(&ZymAppend) append;
  decltype(&ZymCloseSynth) close_synth;
  decltype(&ZymControl) control;
  decltype(&ZymEnd) end;
  decltype(&ZymGetCharSet) get_char_set;
  decltype(&ZymGetVoice) get_voice;
  decltype(&ZymIndex) index;
  decltype(&ZymInit) init;
  decltype(&ZymMute) mute;
  decltype(&ZymOpenSynth) open_synth;
  decltype(&ZymQueryParamDesc) query_param_desc;
  decltype(&ZymQuerySynth) query_synth;
  decltype(&ZymRespond) respond;
  decltype(&ZymSpeak) speak;
  decltype(&ZymOpenBraille) open_braille;
  decltype(&ZymCloseBraille) close_braille;
  decltype(&ZymQueryBraille) query_braille;
  decltype(&ZymIsKeyValid) is_key_valid;
  decltype(&ZymSetDisplay) set_display;
  decltype(&ZymClearDisplay) clear_display;
  decltype(&ZymTranslateBraille) translate_braille;
  decltype(&ZymPassKeyOn) pass_key_on;
  decltype(&ZymVersion) version;
  decltype(&ZymQueryBrailleEx) query_braille_ex;
  decltype(&ZymQueryStrip) query_strip;
  decltype(&ZymSetDisplayStrip) set_display_strip;
  decltype(&ZymGetButtonPressed) get_button_pressed;
};

constexpr DWORD bounded_wait_ms = 20000;
constexpr UINT client_message = WM_USER + 3;

class Zym32Test : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Server settings for the next start of the stand-in server.
  void set_server(DWORD mode, DWORD synth_units = 2, DWORD braille_units = 1, DWORD strips = 16);
  // Attaches the calling thread with a notification window of its own.
  DWORD attach(DWORD kind);
  // Stops the server and waits until its window is gone.
  void stop_server();

  std::vector<FakeRequest> requests() const;
  void clear_requests() const;
  DWORD own_offset() const;
  ZYM_CLIENT* record_of_thread(DWORD thread) const;

  std::unique_ptr<host::testing::TemporaryDeviceRoot> root;
  HMODULE library = nullptr;
  ZymExports zym{};
  ZymCommonBlockView view;
  HANDLE log_mapping = nullptr;
  FakeServerLog* request_log = nullptr;
  HWND window = nullptr;  // the test thread's notification window
};

// Memory that faults on every access.
void* no_access_memory();
