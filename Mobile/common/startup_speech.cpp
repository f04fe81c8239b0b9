// Start-up problems said through the speech server's client library, loaded by name so that a
// program that does not link it (the launcher) can say them too.
#include "startup_speech.h"

namespace {

constexpr DWORD PRIMARY_CLIENT = 1;  // the screen reader's kind: speaks unless a foreground client does
constexpr DWORD FIRST_UNIT = 1;
constexpr DWORD LAST_UNIT = 49;
constexpr DWORD SPEAKING = 1;             // the speaking flag of the index answer
constexpr DWORD POLL_MS = 100;
constexpr DWORD QUIET_POLLS = 3;          // polls without speech after which it has been said
constexpr DWORD SPEECH_LIMIT_MS = 30000;  // a safety limit, never reached by a message

typedef DWORD (*ZYM_INIT)(DWORD kind, HWND window, UINT message);
typedef DWORD (*ZYM_END)();
typedef DWORD (*ZYM_OPEN_SYNTH)(DWORD unit, DWORD* handle);
typedef DWORD (*ZYM_CLOSE_SYNTH)(DWORD handle);
typedef DWORD (*ZYM_APPEND)(DWORD handle, const WCHAR* text, DWORD length, DWORD mark, const LONG* voice, DWORD flags);
typedef DWORD (*ZYM_SPEAK)(DWORD handle, DWORD mark, DWORD flags);
typedef DWORD (*ZYM_INDEX)(DWORD handle, DWORD* last_index, DWORD* speaking);

struct ZymClient {
  ZYM_INIT init;
  ZYM_END end;
  ZYM_OPEN_SYNTH open_synth;
  ZYM_CLOSE_SYNTH close_synth;
  ZYM_APPEND append;
  ZYM_SPEAK speak;
  ZYM_INDEX index;
};

template <class Call>
bool find_call(HMODULE library, const WCHAR* name, Call& call) {
  call = reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddressW(library, name)));
  return call != nullptr;
}

bool find_client(HMODULE library, ZymClient& client) {
  return find_call(library, u"ZymInit", client.init) && find_call(library, u"ZymEnd", client.end) &&
         find_call(library, u"ZymOpenSynth", client.open_synth) &&
         find_call(library, u"ZymCloseSynth", client.close_synth) && find_call(library, u"ZymAppend", client.append) &&
         find_call(library, u"ZymSpeak", client.speak) && find_call(library, u"ZymIndex", client.index);
}

// The first synthesiser unit that opens; false when none does.
bool open_first_synth(const ZymClient& client, DWORD& handle) {
  for (DWORD unit = FIRST_UNIT; unit <= LAST_UNIT; ++unit)
    if (client.open_synth(unit, &handle) == 0) return true;
  return false;
}

// Waits until the unit has said everything it was given.
void wait_until_said(const ZymClient& client, DWORD handle) {
  DWORD quiet = 0;
  for (DWORD waited = 0; waited < SPEECH_LIMIT_MS && quiet < QUIET_POLLS; waited += POLL_MS) {
    Sleep(POLL_MS);
    DWORD last_index = 0, speaking = 0;
    if (client.index(handle, &last_index, &speaking) != 0) return;
    quiet = (speaking & SPEAKING) != 0 ? 0 : quiet + 1;
  }
}

bool say_as_client(const ZymClient& client, const WCHAR* text) {
  if (client.init(PRIMARY_CLIENT, nullptr, 0) != 0) return false;
  DWORD handle = 0;
  bool said = open_first_synth(client, handle);
  if (said) {
    said = client.append(handle, text, static_cast<DWORD>(wcslen(text)), 0, nullptr, 0) == 0 &&
           client.speak(handle, 0, 0) == 0;
    if (said) wait_until_said(client, handle);
    client.close_synth(handle);
  }
  client.end();
  return said;
}

struct SpeechRequest {
  const WCHAR* text;
  bool said;
};

// A thread of its own: the caller's thread may be a client of the server already.
DWORD WINAPI speech_thread(LPVOID context) {
  SpeechRequest* request = static_cast<SpeechRequest*>(context);
  HMODULE library = LoadLibraryW(u"Zym32.dll");
  if (library == nullptr) return 0;
  ZymClient client{};
  if (find_client(library, client)) request->said = say_as_client(client, request->text);
  FreeLibrary(library);
  return 0;
}

}  // namespace

bool say_startup_problem(const WCHAR* text) {
  SpeechRequest request = {text, false};
  HANDLE thread = text != nullptr && text[0] != 0 ? CreateThread(nullptr, 0, speech_thread, &request, 0, nullptr)
                                                  : nullptr;
  if (thread != nullptr) {
    // The thread ends within its own limits, and holds the request until then.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  if (!request.said) MessageBeep(MB_ICONHAND);
  return request.said;
}

const WCHAR* file_fault(const WCHAR* path) {
  DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A name that cannot name a file names nothing there.
    DWORD error = GetLastError();
    bool nothing_there = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                         error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME;
    return nothing_there ? u"missing" : u"unreadable";
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return u"unreadable";
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return u"unreadable";
  CloseHandle(file);
  return u"damaged";
}
