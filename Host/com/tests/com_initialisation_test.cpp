// CoInitializeEx per thread: S_OK the first time, S_FALSE when already initialised, a fresh
// count on another thread, and the switch that makes it fail.
#include <host/com_switches.h>
#include <objbase.h>

#include <gtest/gtest.h>

namespace {

// Runs `body` on a new simulated thread and returns its result.
HRESULT on_new_thread(HRESULT (*body)()) {
  struct Call {
    HRESULT (*body)();
    HRESULT result;
  } call{body, E_UNEXPECTED};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Call*>(p);
        c->result = c->body();
        return 0;
      },
      &call, 0, nullptr);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 10000));
  CloseHandle(thread);
  return call.result;
}

TEST(ComInitialisation, FirstCallSucceedsAndLaterOnesSayAlreadyInitialised) {
  HRESULT results[3] = {};
  HRESULT other_thread = on_new_thread([]() -> HRESULT {
    HRESULT first = CoInitializeEx(nullptr, 0);
    HRESULT second = CoInitializeEx(nullptr, 0);
    CoUninitialize();
    CoUninitialize();
    HRESULT after = CoInitializeEx(nullptr, 0);
    CoUninitialize();
    return first == S_OK && second == S_FALSE && after == S_OK ? S_OK : E_FAIL;
  });
  EXPECT_EQ(S_OK, other_thread) << "first S_OK, then S_FALSE; uninitialised, S_OK again";
  results[0] = CoInitializeEx(nullptr, 0);
  results[1] = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  results[2] = on_new_thread([] {
    HRESULT result = CoInitializeEx(nullptr, 0);
    CoUninitialize();
    return result;
  });
  EXPECT_EQ(S_OK, results[0]);
  EXPECT_EQ(S_FALSE, results[1]);
  EXPECT_EQ(S_OK, results[2]) << "each thread counts for itself";
  CoUninitialize();
  CoUninitialize();
}

TEST(ComInitialisation, SwitchAndReservedPointerMakeItFail) {
  host::fail_next_com_initialisations(1, E_OUTOFMEMORY);
  EXPECT_EQ(E_OUTOFMEMORY, on_new_thread([] { return CoInitializeEx(nullptr, 0); }));
  EXPECT_EQ(S_OK, on_new_thread([] {
    HRESULT result = CoInitializeEx(nullptr, 0);
    CoUninitialize();
    return result;
  })) << "a failed call initialised nothing and the switch is spent";
  int reserved = 0;
  EXPECT_EQ(E_INVALIDARG, CoInitializeEx(&reserved, 0));
}

}  // namespace
