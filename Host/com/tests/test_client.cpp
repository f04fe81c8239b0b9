// A program for the COM tests: creates two objects of the test server's class in its own
// process and reports through its exit code how often the server was attached there
// (attaches seen through the module x 10) and whether each object knew this process (1).
#include "test_server_ids.h"

#include <objbase.h>

namespace {

// 1 when the object's value is this process's id.
int made_in_this_process() {
  ITestValue* object = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TestValue, nullptr, CLSCTX_INPROC_SERVER, IID_ITestValue,
                              reinterpret_cast<void**>(&object))))
    return 0;
  LONG value = 0;
  object->GetValue(&value);
  object->Release();
  return value == static_cast<LONG>(GetCurrentProcessId()) ? 1 : 0;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int made = made_in_this_process() + made_in_this_process();
  HMODULE server = GetModuleHandleW(u"com_test_server.dll");
  if (server == nullptr) return 1000;
  auto attach_count = reinterpret_cast<LONG (*)()>(reinterpret_cast<void*>(GetProcAddress(server, u"test_attach_count")));
  if (attach_count == nullptr) return 1001;
  return static_cast<int>(attach_count() * 10 + made);
}
