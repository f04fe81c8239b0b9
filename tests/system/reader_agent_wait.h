// The reader's detection after a program opens, once the program's agent is there. The agent
// looks for its program's first window at load and then every 100 ms, so a situation read before
// it registers has no states of the program's controls (an edit field's text and caret unknown).
// A test that types into a program it has just opened waits for the agent and asks for a new
// detection first. The library runs in the reader's process, so both steps run there.
#pragma once

#include <osmshare.h>
#include <reader_contract.h>

#include "reader_process_call.h"

namespace phone_test {

struct AgentQuery {
  DWORD process;
  bool listed = false;
  bool found = false;
};

// Runs in the reader's process: whether the library lists an agent of the query's process.
inline DWORD agent_listed_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  auto* query = static_cast<AgentQuery*>(argument);
  HMODULE library = GetModuleHandleW(u"qvl_sit.dll");
  auto lock = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddressA(library, "_Z12process_lockv")));
  auto unlock = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddressA(library, "_Z14process_unlockv")));
  auto find = reinterpret_cast<void* (*)(DWORD)>(reinterpret_cast<void*>(GetProcAddressA(library, "_Z16find_hook_threadm")));
  if (lock == nullptr || unlock == nullptr || find == nullptr) return 0;
  query->found = true;
  lock();
  query->listed = find(query->process) != nullptr;
  unlock();
  return 1;
}

// Runs in the reader's process: asks the detection window for a detection of the screen as it
// stands, as the reader does after a change of its own. Gives whether the request was posted.
inline DWORD ask_detection_in_reader_process(PVOID, PVOID, PVOID, PVOID) {
  auto* share = reinterpret_cast<osmshare**>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(u"qvl_osm.dll"), "osm_struct")));
  auto* receive = reinterpret_cast<HWND*>(
      reinterpret_cast<void*>(GetProcAddressA(GetModuleHandleW(u"qvl_sit.dll"), "ReceiveWnd")));
  if (share == nullptr || *share == nullptr || receive == nullptr || *receive == nullptr) return 0;
  osmshare_raise_keys_in_flight(*share);
  if (PostMessageW(*receive, WM_OSM_READER_CHANGE, 0, (*share)->message_number)) return 1;
  osmshare_lower_keys_in_flight(*share);
  return 0;
}

// Waits on the virtual clock, up to `ms`, until the library lists the agent of the process of
// the foreground window; false when it does not.
inline bool wait_for_agent_of_foreground(HANDLE reader, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    AgentQuery query{0};
    GetWindowThreadProcessId(GetForegroundWindow(), &query.process);
    if (query.process != 0) {
      call_in(reader, agent_listed_in_reader_process, &query);
      EXPECT_TRUE(query.found) << "the library's agent list";
      if (!query.found) return false;
      if (query.listed) return true;
    }
    Sleep(50);
  }
  return false;
}

// Once the foreground program's agent is listed, asks the reader's library for a detection;
// false when either step failed.
inline bool detect_with_agent(DWORD ms) {
  HANDLE reader = open_reader_process();
  if (reader == nullptr) return false;
  bool asked = wait_for_agent_of_foreground(reader, ms) &&
               call_in(reader, ask_detection_in_reader_process, nullptr) != 0;
  CloseHandle(reader);
  return asked;
}

}  // namespace phone_test
