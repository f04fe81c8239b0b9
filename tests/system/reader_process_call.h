// Calls a text export of the running reader (or of a library it loaded) inside the reader's
// process, for tests that look at what the reader holds on the booted phone. The export has the
// form int (char* text, int room): the whole text's length, the text cut to the room.
#pragma once

#include <gtest/gtest.h>

#include <pkfuncs.h>
#include <tlhelp32.h>
#include <windows.h>

#include <string>

namespace phone_test {

struct ReaderCallRequest {
  const WCHAR* module;  // null: the program itself
  const char* name;
  std::string text;
  bool found = false;
};

// Runs in the reader's process: calls the module's export into the request's text.
inline DWORD call_in_reader_process(PVOID argument, PVOID, PVOID, PVOID) {
  auto* request = static_cast<ReaderCallRequest*>(argument);
  HMODULE module = GetModuleHandleW(request->module);
  using TextExport = int (*)(char* text, int room);
  auto call = reinterpret_cast<TextExport>(
      reinterpret_cast<void*>(GetProcAddressA(module, request->name)));
  if (call == nullptr) return 0;
  request->text.assign(static_cast<size_t>(call(nullptr, 0)) + 1, '\0');
  int length = call(request->text.data(), static_cast<int>(request->text.size()));
  request->text.resize(static_cast<size_t>(length));
  request->found = true;
  return 1;
}

inline HANDLE open_reader_process() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD reader = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (std::u16string(entry.szExeFile) == u"Sayro.exe") reader = entry.th32ProcessID;
  CloseToolhelp32Snapshot(snapshot);
  return reader != 0 ? OpenProcess(0, FALSE, reader) : nullptr;
}

// The function that PerformCallBack4 calls: its argument and the call's three.
using ReaderCallback = DWORD (*)(PVOID, PVOID, PVOID, PVOID);

// Runs `function` with `argument` in the reader's process and gives what it returned. The
// callback record holds the function as the platform's untyped FARPROC, which PerformCallBack4
// turns back into this type; the pointer goes there as a plain address, as GetProcAddress gives
// one, since the two function types are not the same.
inline DWORD call_in(HANDLE reader, ReaderCallback function, void* argument) {
  CALLBACKINFO info{reader, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function)), argument};
  return PerformCallBack4(&info, nullptr, nullptr, nullptr);
}

// The export's text; a test failure when the export is missing.
inline std::string text_from_reader(HANDLE reader, const WCHAR* module, const char* name) {
  ReaderCallRequest request{module, name, {}};
  call_in(reader, call_in_reader_process, &request);
  EXPECT_TRUE(request.found) << name;
  return request.text;
}

}  // namespace phone_test
