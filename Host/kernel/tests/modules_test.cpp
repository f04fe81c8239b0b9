// The loader: attach once per simulated process, exports by name and ordinal, programs as
// processes, and the module snapshot.
#include <windows.h>
#include <stdio.h>
#include <tlhelp32.h>
#include <shellapi.h>

#include <host/loader_switches.h>

#include "testing/device_root_fixture.h"
#include "kernel/internal/clock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

constexpr DWORD safety_limit_ms = 20000;
constexpr DWORD sentinel_error = 0xDEADBEEF;

using CountFunction = LONG (*)();
using BumpFunction = int (*)();

class Loader : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<host::testing::TemporaryDeviceRoot>("loader_test");
    for (const char* file : {"attach_counter.dll", "fresh_counter.dll", "loader_probe.exe"})
      ASSERT_TRUE(root_->install(file));
  }
  static void TearDownTestSuite() { root_.reset(); }

  static HMODULE load_counter() { return LoadLibraryW(u"attach_counter.dll"); }
  static LONG call(HMODULE module, LPCWSTR name) {
    return reinterpret_cast<CountFunction>(GetProcAddress(module, name))();
  }

  // Runs the probe program to its end and returns its exit code.
  static DWORD run_probe(const char16_t* arguments) {
    PROCESS_INFORMATION info{};
    std::u16string args = arguments;
    EXPECT_TRUE(CreateProcessW(u"loader_probe.exe", args.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, safety_limit_ms));
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
  }

  static inline std::unique_ptr<host::testing::TemporaryDeviceRoot> root_;
};

TEST_F(Loader, LibraryLoadedTwiceInOneProcessAttachesOnceAndDetachesAtTheLastFree) {
  HMODULE first = load_counter();
  ASSERT_NE(nullptr, first);
  LONG attaches = call(first, u"attach_count");
  LONG detaches = call(first, u"detach_count");
  EXPECT_EQ(first, load_counter());
  EXPECT_EQ(attaches, call(first, u"attach_count"));
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(detaches, call(first, u"detach_count"));  // one reference is left
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(detaches + 1, call(first, u"detach_count"));
  SetLastError(sentinel_error);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(Loader, EachProcessAttachesAgainAndHasItsOwnProcessLocalState) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  auto bump = reinterpret_cast<BumpFunction>(GetProcAddress(module, u"bump_process_value"));
  int mine = bump();
  LONG attaches = call(module, u"attach_count");
  // The probe loads the library twice: one more attach; its own value starts at 1.
  EXPECT_EQ(static_cast<DWORD>((attaches + 1) * 10 + 1), run_probe(u""));
  EXPECT_EQ(mine + 1, bump());
  FreeLibrary(module);
}

TEST_F(Loader, ExportsAreFoundByNameAndOrdinalButNothingElse) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(GetProcAddress(module, u"attach_count"), GetProcAddress(module, MAKEINTRESOURCEW(1)));
  struct Case {
    LPCWSTR name;
  } missing[] = {{u"not_exported"}, {u"GetTickCount"}, {MAKEINTRESOURCEW(99)}};
  for (const Case& c : missing) {
    SetLastError(sentinel_error);
    EXPECT_EQ(nullptr, GetProcAddress(module, c.name));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PROC_NOT_FOUND), GetLastError());
  }
  FreeLibrary(module);
}

TEST_F(Loader, MissingFilesFailWithThePlatformsErrors) {
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, LoadLibraryW(u"no_such_library.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  PROCESS_INFORMATION info{};
  SetLastError(sentinel_error);
  EXPECT_FALSE(CreateProcessW(u"\\Windows\\no_such_program.exe", nullptr, nullptr, nullptr, FALSE,
                              0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST_F(Loader, AnArmedLoadFailureFailsOnlyTheNamedLibraryAndOnlyOnce) {
  host::fail_next_library_load(u"ATTACH_COUNTER.DLL", ERROR_BAD_EXE_FORMAT);
  EXPECT_EQ(nullptr, LoadLibraryW(u"no_such_library.dll")) << "another name is looked for as usual";
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, LoadLibraryW(u"\\Windows\\attach_counter.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_BAD_EXE_FORMAT), GetLastError());
  EXPECT_EQ(nullptr, GetModuleHandleW(u"attach_counter.dll")) << "nothing was loaded";
  HMODULE loaded = load_counter();
  EXPECT_NE(nullptr, loaded) << "used up";
  FreeLibrary(loaded);
  host::fail_next_library_load(u"attach_counter.dll", ERROR_BAD_EXE_FORMAT);
  host::fail_next_library_load(nullptr, 0);
  loaded = load_counter();
  EXPECT_NE(nullptr, loaded) << "disarmed";
  FreeLibrary(loaded);
}

TEST_F(Loader, ModuleFileNameAndHandleByName) {
  HMODULE module = load_counter();
  char16_t path[MAX_PATH] = {};
  EXPECT_EQ(27u, GetModuleFileNameW(module, path, MAX_PATH));
  EXPECT_EQ(std::u16string(u"\\Windows\\attach_counter.dll"), path);
  EXPECT_EQ(module, GetModuleHandleW(u"ATTACH_COUNTER.DLL"));
  EXPECT_EQ(module, GetModuleHandleW(u"attach_counter"));
  FreeLibrary(module);
  SetLastError(sentinel_error);
  EXPECT_EQ(nullptr, GetModuleHandleW(u"attach_counter.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
}

DWORD WINAPI return_at_once(LPVOID) { return 5; }
DWORD WINAPI leave_by_exit_thread(LPVOID) {
  ExitThread(6);
  return 0;
}

void run_thread_to_its_end(LPTHREAD_START_ROUTINE body) {
  HANDLE thread = CreateThread(nullptr, 0, body, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, safety_limit_ms));
  CloseHandle(thread);
}

TEST_F(Loader, ThreadsThatStartAndEndAreAnnouncedToLoadedLibrariesUntilTheyOptOut) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  struct Case {
    const char* how;
    LPTHREAD_START_ROUTINE body;
  } cases[] = {{"returns", return_at_once}, {"calls ExitThread", leave_by_exit_thread}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    LONG attaches = call(module, u"thread_attach_count");
    LONG detaches = call(module, u"thread_detach_count");
    run_thread_to_its_end(c.body);
    EXPECT_EQ(attaches + 1, call(module, u"thread_attach_count"));
    EXPECT_EQ(detaches + 1, call(module, u"thread_detach_count"));
  }
  LONG process_attaches = call(module, u"attach_count");

  EXPECT_EQ(TRUE, call(module, u"stop_thread_calls"));
  LONG attaches = call(module, u"thread_attach_count");
  LONG detaches = call(module, u"thread_detach_count");
  run_thread_to_its_end(return_at_once);
  EXPECT_EQ(attaches, call(module, u"thread_attach_count"));
  EXPECT_EQ(detaches, call(module, u"thread_detach_count"));
  EXPECT_EQ(process_attaches, call(module, u"attach_count"));
  FreeLibrary(module);

  SetLastError(sentinel_error);
  EXPECT_FALSE(DisableThreadLibraryCalls(reinterpret_cast<HMODULE>(0x1234)));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

// A thread of an ending process runs on to its next wait; the process's state (here the
// library's per-process record) is released only once it stopped there.
TEST_F(Loader, AThreadStillRunningAsItsProcessEndsSeesTheProcessStateUntilItStops) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  run_probe(u"l");
  EXPECT_EQ(1, call(module, u"late_thread_result"));
  FreeLibrary(module);
}

// A thread that runs on past the kernel's longest wait for the threads of its ending process:
// the process ends without it, but its state stays until the thread stopped.
TEST_F(Loader, AThreadRunningPastTheWaitForItKeepsItsProcessStateUntilItStops) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  LONG released = call(module, u"late_states_released_count");
  run_probe(u"s");
  EXPECT_EQ(released, call(module, u"late_states_released_count")) << "the running thread's state was kept";
  call(module, u"let_stuck_thread_go");
  for (DWORD waited = 0; call(module, u"late_states_released_count") == released && waited < safety_limit_ms;
       waited += 10)
    Sleep(10);
  EXPECT_EQ(released + 1, call(module, u"late_states_released_count")) << "the state went as the thread stopped";
  EXPECT_EQ(1, call(module, u"stuck_thread_result"));
  FreeLibrary(module);
}

DWORD WINAPI free_library(LPVOID module) { return FreeLibrary(static_cast<HMODULE>(module)); }

// The library's unload waits 2 s for its thread, whose end needs the loader, held by the
// unload: under the virtual clock the wait times out as on the platform rather than stopping
// time for good, and the library hears nothing more of that thread.
TEST_F(Loader, AnUnloadWaitingForAThreadThatNeedsTheLoaderTimesOutUnderTheVirtualClock) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  host::clock::use_virtual(true);
  ASSERT_EQ(TRUE, call(module, u"start_waited_thread"));
  LONG detaches = call(module, u"thread_detach_count");
  HANDLE unloader = CreateThread(nullptr, 0, free_library, module, 0, nullptr);
  ASSERT_NE(nullptr, unloader);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(unloader, safety_limit_ms));
  CloseHandle(unloader);
  host::clock::use_virtual(false);
  EXPECT_EQ(static_cast<LONG>(WAIT_TIMEOUT), call(module, u"unload_wait_result"));
  EXPECT_EQ(detaches, call(module, u"thread_detach_count"));
}

// What fresh_counter.dll noted each time it left memory, one line each time.
std::string fresh_counter_unloads(const std::filesystem::path& root) {
  std::ifstream file(root / "fresh_counter_unloads.txt");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string last_line(const std::string& text) {
  std::istringstream lines(text);
  std::string last;
  for (std::string line; std::getline(lines, line);) last = line;
  return last;
}

// Only processes load fresh_counter.dll here (the test body never does, which would keep it):
// once each has ended, the next load finds it gone and starts again from fresh data, and its
// static destructor has run as it left.
TEST_F(Loader, ALibraryLeavesMemoryOnceEveryProcessThatLoadedItEndedAndComesBackWithFreshData) {
  EXPECT_EQ(1u, run_probe(u"f"));
  EXPECT_EQ(1u, run_probe(u"f")) << "the second process sees the library's data fresh";
  EXPECT_EQ("left memory after 1 attaches", last_line(fresh_counter_unloads(root_->path())));
  EXPECT_EQ(1u, run_probe(u"f"));
}

TEST_F(Loader, ALibraryStillLoadedByALivingProcessKeepsItsData) {
  HANDLE loaded = CreateEventW(nullptr, TRUE, FALSE, u"fresh_counter_loaded");
  PROCESS_INFORMATION keeper{};
  std::u16string keep = u"fw";
  ASSERT_TRUE(CreateProcessW(u"loader_probe.exe", keep.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, nullptr, &keeper));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(loaded, safety_limit_ms));
  CloseHandle(loaded);
  EXPECT_EQ(2u, run_probe(u"f")) << "one copy of the library, attached by both processes";
  EXPECT_EQ(3u, run_probe(u"f")) << "still held by the first process";

  EXPECT_TRUE(TerminateProcess(keeper.hProcess, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(keeper.hProcess, safety_limit_ms));
  CloseHandle(keeper.hProcess);
  CloseHandle(keeper.hThread);
  EXPECT_EQ(1u, run_probe(u"f")) << "every process that loaded it has ended";
  EXPECT_EQ("left memory after 3 attaches", last_line(fresh_counter_unloads(root_->path())));
}

// The shell reads a running program's icon through the loader (as the task bar does): the
// program still leaves memory with its process, and its next run starts from fresh data.
TEST_F(Loader, AProgramWhoseIconWasReadWhileItRanStartsFreshAfterItEnds) {
  EXPECT_EQ(1u, run_probe(u"r"));
  HANDLE running = CreateEventW(nullptr, TRUE, FALSE, u"loader_probe_running");
  PROCESS_INFORMATION probe{};
  std::u16string wait = u"rw";
  ASSERT_TRUE(CreateProcessW(u"loader_probe.exe", wait.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             nullptr, &probe));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(running, safety_limit_ms));
  CloseHandle(running);
  HICON large = nullptr;
  ASSERT_NE(nullptr, ExtractIconExW(u"\\Windows\\loader_probe.exe", 0, &large, nullptr, 1));
  DestroyIcon(large);
  EXPECT_TRUE(TerminateProcess(probe.hProcess, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(probe.hProcess, safety_limit_ms));
  CloseHandle(probe.hProcess);
  CloseHandle(probe.hThread);
  EXPECT_EQ(1u, run_probe(u"r")) << "the program's image left memory with the process whose icon was read";
  EXPECT_EQ(1u, run_probe(u"r"));
}

TEST_F(Loader, SnapshotsListTheProgramAndItsModulesWhereTheyReallyLie) {
  PROCESS_INFORMATION info{};
  std::u16string wait = u"w";
  ASSERT_TRUE(CreateProcessW(u"loader_probe.exe", wait.data(), nullptr, nullptr, FALSE, 0,
                             nullptr, nullptr, nullptr, &info));
  Sleep(200);  // let the probe load its library

  HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
  PROCESSENTRY32 process{};
  process.dwSize = sizeof(process);
  bool found_probe = false;
  for (BOOL more = Process32First(processes, &process); more;
       more = Process32Next(processes, &process))
    if (process.th32ProcessID == info.dwProcessId)
      found_probe = std::u16string(process.szExeFile) == u"loader_probe.exe";
  EXPECT_TRUE(found_probe);
  CloseToolhelp32Snapshot(processes);

  HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, info.dwProcessId);
  MODULEENTRY32 module{};
  module.dwSize = sizeof(module);
  ASSERT_TRUE(Module32First(modules, &module));
  EXPECT_EQ(std::u16string(u"attach_counter.dll"), module.szModule);
  HMODULE mine = load_counter();
  auto function = reinterpret_cast<BYTE*>(GetProcAddress(mine, u"attach_count"));
  EXPECT_GE(function, module.modBaseAddr);
  EXPECT_LT(function, module.modBaseAddr + module.modBaseSize);
  EXPECT_EQ(reinterpret_cast<HMODULE>(module.modBaseAddr), module.hModule);
  SetLastError(sentinel_error);
  EXPECT_FALSE(Module32Next(modules, &module));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
  CloseToolhelp32Snapshot(modules);
  FreeLibrary(mine);

  EXPECT_TRUE(TerminateProcess(info.hProcess, 3));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, safety_limit_ms));
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  EXPECT_EQ(3u, code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

TEST(ProcessMemory, ReadsReadableMemoryAndFailsOnUnmappedPages) {
  static const DWORD words[2] = {0x12345678, 0x9ABCDEF0};
  DWORD copy[2] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadProcessMemory(GetCurrentProcess(), words, copy, sizeof(copy), &read));
  EXPECT_EQ(sizeof(copy), read);
  EXPECT_EQ(words[1], copy[1]);
  SetLastError(sentinel_error);
  EXPECT_FALSE(ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(0x1000), copy, 4,
                                 &read));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOACCESS), GetLastError());
  EXPECT_EQ(0u, read);
}

TEST(ProcessMemory, WritesSucceedOnWritableMemoryAndFailOnAFaultingRange) {
  DWORD words[2] = {1, 2};
  const DWORD values[2] = {7, 8};
  DWORD written = 5;
  EXPECT_TRUE(WriteProcessMemory(GetCurrentProcess(), words, values, sizeof(values), &written));
  EXPECT_EQ(sizeof(values), written);
  EXPECT_EQ(8u, words[1]);
  SetLastError(sentinel_error);
  EXPECT_FALSE(WriteProcessMemory(GetCurrentProcess(), reinterpret_cast<LPVOID>(0x1000), values, 4, &written));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOACCESS), GetLastError());
  EXPECT_EQ(0u, written);
}

// Each setter keeps the new value and returns the one before; GetCurrentPermissions reads it.
TEST(ProcessMemory, KernelModeAndPermissionsAreSetAndRestoredByTheirReturnValues) {
  BOOL mode = SetKMode(TRUE);
  EXPECT_EQ(TRUE, SetKMode(mode));
  DWORD before = GetCurrentPermissions();
  EXPECT_EQ(before, SetProcPermissions(0xFFFFFFFF));
  EXPECT_EQ(0xFFFFFFFFu, GetCurrentPermissions());
  EXPECT_EQ(0xFFFFFFFFu, SetProcPermissions(before));
  EXPECT_EQ(before, GetCurrentPermissions());
}

// As on the device, the file of a loaded module cannot be written, deleted or replaced until
// the last process lets it go; reading it and renaming it (below) stay possible.
TEST_F(Loader, TheFileOfALoadedLibraryCannotBeWrittenDeletedOrReplaced) {
  root_->write_file("Windows/other.dll", "other");
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  const std::u16string path = u"\\Windows\\attach_counter.dll";
  struct Attempt {
    const char* what;
    std::function<bool()> run;
  };
  const Attempt attempts[] = {
      {"open for writing",
       [&] {
         HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                   nullptr);
         if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
         return file != INVALID_HANDLE_VALUE;
       }},
      {"open to truncate",
       [&] {
         HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, CREATE_ALWAYS, 0, nullptr);
         if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
         return file != INVALID_HANDLE_VALUE;
       }},
      {"C runtime stream for writing",
       [&] {
         FILE* stream = _wfopen(path.c_str(), u"r+b");
         if (stream != nullptr) fclose(stream);
         return stream != nullptr;
       }},
      {"delete", [&] { return DeleteFileW(path.c_str()) != FALSE; }},
      {"copy over", [&] { return CopyFileW(u"\\Windows\\other.dll", path.c_str(), FALSE) != FALSE; }},
      {"delete and rename over",
       [&] { return DeleteAndRenameFile(path.c_str(), u"\\Windows\\other.dll") != FALSE; }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.what);
    SetLastError(sentinel_error);
    EXPECT_FALSE(attempt.run());
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), GetLastError());
  }
  HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, reader);
  CloseHandle(reader);
  EXPECT_GT(call(module, u"attach_count"), 0);  // the library still runs
  EXPECT_FALSE(root_->install("attach_counter.dll"));  // nor does a test replace it

  // With no process left that has it loaded, a new file may take its name, as on the device;
  // the host still maps the old one, so nothing writes into that one in place.
  EXPECT_TRUE(FreeLibrary(module));
  SetLastError(sentinel_error);
  EXPECT_FALSE(attempts[0].run());
  EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), GetLastError());
  EXPECT_FALSE(root_->install("attach_counter.dll"));
  EXPECT_TRUE(DeleteAndRenameFile(path.c_str(), u"\\Windows\\other.dll")) << GetLastError();
  EXPECT_TRUE(root_->install("attach_counter.dll"));  // a new file under the name
  module = load_counter();
  ASSERT_NE(nullptr, module);
  EXPECT_GT(call(module, u"attach_count"), 0);
  EXPECT_TRUE(FreeLibrary(module));
}

// As on the device, a loaded library's file can be renamed, which is how a setup frees the name
// of a library in use: the library runs on under its new name, which cannot be deleted while
// it is loaded, and a new file may take the old name. Let go, it takes its name back.
TEST_F(Loader, TheFileOfALoadedLibraryCanBeRenamedButNotDeletedUnderItsNewName) {
  HMODULE module = load_counter();
  ASSERT_NE(nullptr, module);
  const std::u16string path = u"\\Windows\\attach_counter.dll";
  const std::u16string parked = u"\\Windows\\attach_counter.dl~";
  ASSERT_TRUE(MoveFileW(path.c_str(), parked.c_str())) << GetLastError();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
  EXPECT_GT(call(module, u"attach_count"), 0) << "the library runs on";
  SetLastError(sentinel_error);
  EXPECT_FALSE(DeleteFileW(parked.c_str()));
  EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), GetLastError());
  root_->write_file("Windows/attach_counter.dll", "a new file under the old name");
  EXPECT_TRUE(DeleteFileW(path.c_str())) << "the new file is not the loaded one";

  // A file open through a handle is not renamed.
  root_->write_file("Windows/open.txt", "open");
  HANDLE open = CreateFileW(u"\\Windows\\open.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, open);
  SetLastError(sentinel_error);
  EXPECT_FALSE(MoveFileW(u"\\Windows\\open.txt", u"\\Windows\\moved.txt"));
  EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), GetLastError());
  CloseHandle(open);

  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(MoveFileW(parked.c_str(), path.c_str())) << GetLastError();
  module = load_counter();
  ASSERT_NE(nullptr, module);
  EXPECT_TRUE(FreeLibrary(module));
}

// A program started twice where the second process's thread has not run yet as the first ends
// (as a start-up list does): a load in between must not unload the image the second process is
// about to attach, which would fail it before its program ran. Created suspended to force that
// order every time.
TEST_F(Loader, AProgramStaysInMemoryForAProcessThatHasNotRunItYetWhenAnEarlierRunEnds) {
  PROCESS_INFORMATION first{};
  PROCESS_INFORMATION second{};
  std::u16string runs = u"r";
  ASSERT_TRUE(CreateProcessW(u"loader_probe.exe", runs.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             nullptr, nullptr, &first));
  ASSERT_TRUE(CreateProcessW(u"loader_probe.exe", runs.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             nullptr, nullptr, &second));
  ResumeThread(first.hThread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(first.hProcess, safety_limit_ms));
  HMODULE other = load_counter();  // a load, which lets modules no process needs leave memory
  ASSERT_NE(nullptr, other);
  EXPECT_TRUE(FreeLibrary(other));
  ResumeThread(second.hThread);
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(second.hProcess, safety_limit_ms));
  DWORD first_code = 0;
  DWORD second_code = 0;
  GetExitCodeProcess(first.hProcess, &first_code);
  GetExitCodeProcess(second.hProcess, &second_code);
  for (HANDLE handle : {first.hProcess, first.hThread, second.hProcess, second.hThread}) CloseHandle(handle);
  EXPECT_EQ(1u, first_code);
  EXPECT_EQ(2u, second_code) << "the second process ran its program, on the image still in memory";
  EXPECT_EQ(1u, run_probe(u"r")) << "once both ended, the image left memory";
}

// The same pair without forcing the order, as the start-up list starts programs: the second
// process's thread often runs only after the first process ended and a load came. Each round,
// both ran their program: as the first run of a fresh image, or as the second when the other
// run still held it.
TEST_F(Loader, TwoRunsOfAProgramStartedTogetherBothRunWhateverOrderTheirThreadsTake) {
  constexpr int rounds = 100;
  int failed_rounds = 0;
  std::string first_failure;
  for (int round = 0; round < rounds; ++round) {
    PROCESS_INFORMATION runs[2]{};
    for (PROCESS_INFORMATION& run : runs) {
      std::u16string count_runs = u"r";
      ASSERT_TRUE(CreateProcessW(u"loader_probe.exe", count_runs.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, nullptr, &run));
    }
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(runs[0].hProcess, safety_limit_ms));
    HMODULE other = load_counter();  // a load, which lets modules no process needs leave memory
    ASSERT_NE(nullptr, other);
    EXPECT_TRUE(FreeLibrary(other));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(runs[1].hProcess, safety_limit_ms));
    DWORD codes[2] = {};
    for (int i = 0; i < 2; ++i) {
      GetExitCodeProcess(runs[i].hProcess, &codes[i]);
      CloseHandle(runs[i].hProcess);
      CloseHandle(runs[i].hThread);
    }
    auto ran = [](DWORD code) { return code == 1 || code == 2; };
    if (ran(codes[0]) && ran(codes[1])) continue;
    if (failed_rounds++ == 0)
      first_failure = "round " + std::to_string(round) + ": exit codes " + std::to_string(codes[0]) + " and " +
                      std::to_string(codes[1]);
  }
  EXPECT_EQ(0, failed_rounds) << "of " << rounds << "; first " << first_failure;
}

// A living process that lets a library go (FreeLibrary) no longer keeps it in memory: the next
// process that loads it finds its data fresh, as on the device.
TEST_F(Loader, ALibraryThatALivingProcessLetGoLeavesMemory) {
  HMODULE module = LoadLibraryW(u"fresh_counter.dll");
  ASSERT_NE(nullptr, module);
  auto count = reinterpret_cast<LONG (*)()>(GetProcAddress(module, u"fresh_attach_count"));
  ASSERT_NE(nullptr, count);
  EXPECT_GE(count(), 1);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(1u, run_probe(u"f")) << "the probe loads it afresh";
  EXPECT_EQ("left memory after 1 attaches", last_line(fresh_counter_unloads(root_->path())));
}

}  // namespace
