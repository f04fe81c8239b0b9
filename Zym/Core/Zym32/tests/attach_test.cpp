// Attach and detach: the library's exports, starting the server, versions, the 20 slots and
// threads that end.
#include "zym32_fixture.h"

#include "kernel/internal/clock.h"

#include <filesystem>

namespace {

TEST_F(Zym32Test, ExportsEveryFunctionByNameAndByItsOrdinal) {
  const char16_t* names[] = {
      u"ZymAppend", u"ZymCloseSynth", u"ZymControl", u"ZymEnd", u"ZymGetCharSet", u"ZymGetLangId",
      u"ZymGetVoice", u"ZymIndex", u"ZymInit", u"ZymMute", u"ZymOpenSynth", u"ZymQueryParam",
      u"ZymQueryParamChoice", u"ZymQueryParamDesc", u"ZymQueryParamValue", u"ZymQuerySynth",
      u"ZymRespond", u"ZymSpeak", u"ZymOpenBraille", u"ZymCloseBraille", u"ZymQueryBraille",
      u"ZymGetBrailleLangId", u"ZymQueryButton", u"ZymIsKeyValid", u"ZymGetButtonCombination",
      u"ZymSetDisplay", u"ZymClearDisplay", u"ZymSetCursor", u"ZymTranslateBraille", u"ZymPassKeyOn",
      u"ZymInitEx", u"ZymVersion", u"ZymQueryBrailleEx", u"ZymQueryStrip", u"ZymSetDisplayStrip",
      u"ZymClearDisplayStrip", u"ZymSetCursorStrip", u"ZymQueryButtonStrip", u"ZymIsKeyValidStrip",
      u"ZymGetButtonCombinationStrip", u"ZymGetButtonPressed", u"ZymGetDefaultVoice"};
  for (int ordinal = 1; ordinal <= 42; ++ordinal) {
    SCOPED_TRACE(ordinal);
    FARPROC by_name = GetProcAddress(library, names[ordinal - 1]);
    EXPECT_NE(nullptr, by_name);
    EXPECT_EQ(by_name, GetProcAddress(library, MAKEINTRESOURCEW(ordinal)));
  }
  EXPECT_EQ(nullptr, GetProcAddress(library, MAKEINTRESOURCEW(43)));
  EXPECT_EQ(nullptr, GetProcAddress(library, u"zym_arbitrate"));
  EXPECT_EQ(ZYM32_VERSION, zym.version());
}

TEST_F(Zym32Test, TheFirstAttachStartsTheServerAndASecondOneOfTheSameThreadIsRefused) {
  ASSERT_EQ(nullptr, view.block->server_window);
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_PRIMARY));
  EXPECT_NE(std::u16string(request_log->command_line).find(u"/s"), std::u16string::npos);
  ZYM_CLIENT* record = record_of_thread(GetCurrentThreadId());
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(window, record->window);
  EXPECT_EQ(client_message, record->message);
  EXPECT_EQ(DWORD{ZYM_KIND_PRIMARY}, record->kind);
  EXPECT_EQ(1u, record->stale[0]);
  EXPECT_EQ(1u, record->stale[49]);
  EXPECT_EQ(DWORD{ZYM_ERR_ALREADY_ATTACHED}, attach(ZYM_KIND_PRIMARY));
  EXPECT_EQ(DWORD{ZYM_OK}, zym.end());
  EXPECT_EQ(ZYM_NO_OFFSET, view.block->first_client);
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, zym.speak(1 ^ ZYM_SYNTH_HANDLE_BIT, 0, 0));
}

TEST_F(Zym32Test, AServerThatNeverShowsItsWindowGives10After120SecondsOfWaiting) {
  set_server(FAKE_NO_WINDOW);
  host::clock::use_virtual(true);
  DWORD start = GetTickCount();
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, attach(ZYM_KIND_PRIMARY));
  DWORD waited = GetTickCount() - start;
  EXPECT_GT(waited, 120000u);
  EXPECT_LE(waited, 120020u);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, FAKE_SERVER_STOP_EVENT);
  SetEvent(stop);
  Sleep(50);
  ResetEvent(stop);
  CloseHandle(stop);
  host::clock::use_virtual(false);
}

TEST_F(Zym32Test, AServerOfAnotherBuildGives22AndLeavesTheThreadUnattached) {
  set_server(FAKE_OTHER_BUILD);
  EXPECT_EQ(DWORD{ZYM_ERR_WRONG_VERSION}, attach(ZYM_KIND_PRIMARY));
  EXPECT_EQ(ZYM_NO_OFFSET, view.block->first_client);
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, zym.speak(1 ^ ZYM_SYNTH_HANDLE_BIT, 0, 0));
}

struct AttachedThread {
  Zym32Test* test;
  ZymExports* zym;
  HANDLE attached;
  HANDLE release;
  DWORD result;
};

DWORD WINAPI attach_and_wait(LPVOID parameter) {
  auto* thread = static_cast<AttachedThread*>(parameter);
  thread->result = thread->zym->init(ZYM_KIND_UNRESTRICTED, nullptr, client_message);
  SetEvent(thread->attached);
  WaitForSingleObject(thread->release, bounded_wait_ms);
  return 0;  // the thread's end detaches it
}

TEST_F(Zym32Test, TwentyClientsFillTheBlockAndAThreadThatEndsFreesItsSlotForTheNext) {
  // Start the server from this thread, then free the slot again.
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_UNRESTRICTED));
  ASSERT_EQ(ZYM_OK, zym.end());
  AttachedThread threads[ZYM_MAX_CLIENTS];
  HANDLE handles[ZYM_MAX_CLIENTS];
  DWORD ids[ZYM_MAX_CLIENTS];
  for (int i = 0; i < ZYM_MAX_CLIENTS; ++i) {
    threads[i] = {this, &zym, CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr), 99};
    handles[i] = CreateThread(nullptr, 0, attach_and_wait, &threads[i], 0, &ids[i]);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(threads[i].attached, bounded_wait_ms));
    EXPECT_EQ(DWORD{ZYM_OK}, threads[i].result) << i;
  }
  EXPECT_EQ(-1, zym_first_free_slot(view.block));
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, attach(ZYM_KIND_UNRESTRICTED));

  DWORD freed = zym_offset_of(view.block, record_of_thread(ids[7]));
  SetEvent(threads[7].release);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handles[7], bounded_wait_ms));
  EXPECT_EQ(nullptr, record_of_thread(ids[7]));
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_UNRESTRICTED));
  EXPECT_EQ(freed, own_offset());

  for (int i = 0; i < ZYM_MAX_CLIENTS; ++i) {
    SetEvent(threads[i].release);
    WaitForSingleObject(handles[i], bounded_wait_ms);
    CloseHandle(handles[i]);
    CloseHandle(threads[i].attached);
    CloseHandle(threads[i].release);
  }
  EXPECT_EQ(own_offset(), view.block->first_client);  // every other thread detached as it ended
}

TEST_F(Zym32Test, AfterTheServerEndedCallsAnswer10AndTheThreadKeepsItsState) {
  ASSERT_EQ(ZYM_OK, attach(ZYM_KIND_UNRESTRICTED));
  DWORD handle = 0;
  ASSERT_EQ(ZYM_OK, zym.open_synth(1, &handle));
  stop_server();
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, zym.speak(handle, 0, 0));
  EXPECT_EQ(0u, zym.is_key_valid(1, 1));
  EXPECT_EQ(0, zym.control(ZYM_CONTROL_SYNTH_COUNT, 0));
  EXPECT_EQ(DWORD{ZYM_ERR_NOT_RUNNING}, zym.end());
  // Still attached: a new server serves the thread's next attach attempt as a second attach.
  EXPECT_EQ(DWORD{ZYM_ERR_ALREADY_ATTACHED}, attach(ZYM_KIND_UNRESTRICTED));
}

TEST_F(Zym32Test, TheServerIsStartedFromTheFolderTheInstallationNamed) {
  std::filesystem::path folder = root->path() / "Program Files" / "Quorvel" / "Zym";
  std::filesystem::create_directories(folder);
  std::filesystem::rename(root->path() / "Windows" / "zym.exe", folder / "zym.exe");
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZYM_SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr));
  const WCHAR value[] = u"\\Program Files\\Quorvel\\Zym\\";
  RegSetValueExW(key, ZYM_SERVER_FOLDER_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
  EXPECT_EQ(DWORD{ZYM_OK}, attach(ZYM_KIND_UNRESTRICTED));
  RegDeleteValueW(key, ZYM_SERVER_FOLDER_VALUE);
  RegCloseKey(key);
}

}  // namespace
