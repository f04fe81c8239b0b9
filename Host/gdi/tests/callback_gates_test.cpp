// The engine's services as a driver records them: at addresses that do not move with the host's
// libraries, each reaching its service.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#include "gdi/ddi/callback_gates.h"
#include "gdi/ddi/device.h"

namespace {

int twice(int value) { return 2 * value; }
int negated(int value) { return -value; }

TEST(CallbackGates, TheEngineServicesLieOutsideEveryLoadedLibrary) {
  const ENGCALLBACKS* engine = host::gdi::engine_callbacks();
  void* entries[sizeof(ENGCALLBACKS) / sizeof(void*)];
  std::memcpy(entries, engine, sizeof(entries));
  for (void* entry : entries) {
    ASSERT_NE(nullptr, entry);
    Dl_info info{};
    // In no module: their address is the gates' own, not the library's load address.
    EXPECT_EQ(0, dladdr(entry, &info)) << "an engine service inside " << (info.dli_fname ? info.dli_fname : "?");
  }
}

TEST(CallbackGates, AGateCallsItsTargetAndNullEntriesStayNull) {
  void* entries[] = {reinterpret_cast<void*>(&twice), nullptr, reinterpret_cast<void*>(&negated)};
  host::gdi::route_through_gates(entries, 3);
  ASSERT_NE(reinterpret_cast<void*>(&twice), entries[0]);
  EXPECT_EQ(nullptr, entries[1]);
  EXPECT_EQ(42, reinterpret_cast<int (*)(int)>(entries[0])(21));
  EXPECT_EQ(-7, reinterpret_cast<int (*)(int)>(entries[2])(7));
}

TEST(CallbackGates, TooManyEntriesAreLeftAsTheyAre) {
  void* entries[host::gdi::callback_gate_count + 1];
  for (void*& entry : entries) entry = reinterpret_cast<void*>(&twice);
  host::gdi::route_through_gates(entries, host::gdi::callback_gate_count + 1);
  for (void* entry : entries) EXPECT_EQ(reinterpret_cast<void*>(&twice), entry);
}

}  // namespace
