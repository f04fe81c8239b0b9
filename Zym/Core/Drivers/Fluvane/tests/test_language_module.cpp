// A language module of the engine: reports each registration to the debug output, with
// whether the engine was loaded at that moment.
#include <windows.h>

namespace {

void report(const WCHAR* what) {
  WCHAR line[96];
  wsprintfW(line, u"test_language.syn: %s, engine loaded: %s\n", what,
            GetModuleHandleW(u"eci.dll") != nullptr ? u"yes" : u"no");
  OutputDebugStringW(line);
}

}  // namespace

extern "C" HRESULT DllRegisterServer() {
  report(u"register");
  return S_OK;
}

extern "C" HRESULT DllUnregisterServer() {
  report(u"unregister");
  return S_OK;
}
