// Whether the running reader has come to rest: no key of the user waits for its detection, the
// reader waits for no screen to settle, and the speech it queued has been played and heard. A test takes
// what the reader said once it rests, not after a fixed time, as the reader's own waits (the
// screen settling after a chosen element, half a second or more) outlast any short quiet.
#pragma once

#include <osmshare.h>

#include <host/speech_transcript.h>

#include "reader_process_call.h"

namespace phone_test {

constexpr DWORD rest_step_ms = 10;

struct ReaderWork {
  bool found = false;        // the reader's exports were there
  DWORD action_waiting = 0;  // the reader waits for the screen to settle
  DWORD keys_in_flight = 0;  // keys posted to the detection and not yet handled
};

// Runs in the reader's process: what work the reader has in hand.
inline DWORD reader_work_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  auto* work = static_cast<ReaderWork*>(argument);
  using CountExport = DWORD (*)();
  auto waiting = reinterpret_cast<CountExport>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(nullptr), "sayro_action_waiting")));
  auto* share = reinterpret_cast<osmshare**>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(u"qvl_osm.dll"), "osm_struct")));
  if (waiting == nullptr || share == nullptr) return 0;
  work->found = true;
  work->action_waiting = waiting();
  work->keys_in_flight = *share != nullptr ? osmshare_keys_in_flight(*share) : 0;
  return 1;
}

// True when the reader rests; a reader that is not running rests.
inline bool reader_at_rest() {
  if (host::transcript_lines_queued() > 0) return false;
  if (static_cast<LONG>(host::speech_audible_until() - GetTickCount()) > 0) return false;
  HANDLE reader = open_reader_process();
  if (reader == nullptr) return true;
  ReaderWork work;
  call_in(reader, reader_work_in_reader_process, &work);
  CloseHandle(reader);
  EXPECT_TRUE(work.found) << "the reader's exports for its work in hand";
  return work.action_waiting == 0 && work.keys_in_flight == 0;
}

}  // namespace phone_test
