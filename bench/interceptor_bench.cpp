// The display interceptor's cost per drawing, run a given number of rounds so that an
// instruction counter can price one round. The graphics process runs the host display driver;
// with "recording" and "applying" the interceptor is loaded into it as the situation library
// loads it and the model's link is open, so every drawing becomes records.
//   text: 20 lines of 44 characters drawn on the screen;
//   list: the small list screen of small_screen_app and its row redraw, drawn by the
//         application's own entry called on this thread;
//   contacts: the contacts list of the sample applications (title, list box with its
//         highlight bar, soft-key bar), repainted whole from this thread; the application's
//         own thread draws it.
//   poll: nothing drawn; each round is the model's poll escape finding no records (with
//         "recording", the interceptor loaded).
//   plain:     the interceptor not loaded;
//   recording: loaded and recording; after the rounds another thread fetches the records;
//   applying:  as recording, and that thread also applies them to the model.
// The rounds are drawn on thread 0 (contacts: the application's thread); the fetch (and
// application) runs on the last thread.
// Usage: interceptor_bench text|list|contacts|poll plain|recording|applying ROUNDS
// (bench/count_instructions.sh runs it under the counter and prints the ratios).
#include <windows.h>

#include <host/graphics_process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "model_buffers.h"
#include "model_link.h"
#include "osm_handler.h"
#include "phone_display.h"

namespace {

using ApplicationEntry = int (*)(HINSTANCE, HINSTANCE, LPWSTR, int);

enum class Mode { plain, recording, applying };

struct Fetched {
  long records = 0;
  long blocks = 0;
};

// Fetches every waiting block through the model's escapes and, when asked, applies it.
Fetched fetch_waiting_records(bool apply) {
  Fetched fetched;
  for (;;) {
    osm_struct->records_pending = 0;
    get_osm_messages(0, GetCurrentThread());
    uint32_t pending = osm_struct->records_pending;
    if (pending == 0 && osm_fetch_buffer->more == 0) break;
    fetched.records += pending;
    ++fetched.blocks;
    if (apply) handle_osm_messages(0, nullptr, nullptr);
    if (osm_fetch_buffer->more == 0) break;
  }
  osm_struct->records_pending = 0;
  return fetched;
}

struct FetchJob {
  bool apply;
  Fetched fetched;
};

DWORD WINAPI fetch_on_own_thread(LPVOID parameter) {
  auto* job = static_cast<FetchJob*>(parameter);
  job->fetched = fetch_waiting_records(job->apply);
  return 0;
}

Fetched fetch_on_another_thread(bool apply) {
  FetchJob job{apply, {}};
  HANDLE thread = CreateThread(nullptr, 0, fetch_on_own_thread, &job, 0, nullptr);
  if (thread == nullptr) return job.fetched;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return job.fetched;
}

void draw_screen_of_text(HDC screen) {
  static const char16_t line[] = u"The quick brown fox jumps over 13 lazy dogs.";
  constexpr UINT length = sizeof line / sizeof line[0] - 1;
  static_assert(length == 44);
  for (int y = 0; y < 20; ++y) ExtTextOutW(screen, 2, y * 16, 0, nullptr, line, length, nullptr);
}

void draw_list_screen(ApplicationEntry application) {
  static char16_t whole[] = u"";
  static char16_t redraw[] = u"redraw";
  application(nullptr, nullptr, whole, 0);
  application(nullptr, nullptr, redraw, 0);
}

// Starts the contacts list in its own process and waits (bounded) for its window.
HWND start_contacts(host::testing::TemporaryDeviceRoot& root) {
  if (!root.install("contacts.exe")) return nullptr;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(u"\\Windows\\contacts.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, nullptr, &info))
    return nullptr;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  HWND window = nullptr;
  for (int tries = 0; tries < 1000 && window == nullptr; ++tries) {
    window = FindWindowW(u"ContactsList", nullptr);
    if (window == nullptr) Sleep(10);
  }
  // Answered once the application's loop runs, so its window and controls are all made.
  DWORD_PTR answer = 0;
  if (window != nullptr && !SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer))
    return nullptr;
  return window;
}

// The poll thread's question: do records wait? Here none do.
void poll_once() {
  DWORD answer[3] = {};
  send_osm_command(OSM_CMD_POLL, 0, 0, sizeof(answer), answer);
}

void repaint_whole(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool parse_mode(const char* name, Mode& mode) {
  if (strcmp(name, "plain") == 0) mode = Mode::plain;
  else if (strcmp(name, "recording") == 0) mode = Mode::recording;
  else if (strcmp(name, "applying") == 0) mode = Mode::applying;
  else return false;
  return true;
}

int usage() {
  fprintf(stderr, "usage: interceptor_bench text|list|contacts|poll plain|recording|applying ROUNDS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  bool text = strcmp(argv[1], "text") == 0;
  bool list = strcmp(argv[1], "list") == 0;
  bool contacts = strcmp(argv[1], "contacts") == 0;
  bool poll = strcmp(argv[1], "poll") == 0;
  Mode mode;
  long rounds = atol(argv[3]);
  if ((!text && !list && !contacts && !poll) || !parse_mode(argv[2], mode) || rounds <= 0)
    return usage();

  host::testing::TemporaryDeviceRoot root("interceptor_bench");
  if (!start_phone_display(root)) {
    fprintf(stderr, "the graphics process did not start\n");
    return 1;
  }
  if (mode != Mode::plain) {
    if (!load_interceptor_and_open_link()) {
      fprintf(stderr, "the interceptor could not be loaded or the model's link opened\n");
      return 1;
    }
    fetch_waiting_records(false);  // the whole picture sent when the link opened
  }
  HWND contacts_window = nullptr;
  if (contacts) {
    contacts_window = start_contacts(root);
    if (contacts_window == nullptr) {
      fprintf(stderr, "the contacts list did not start\n");
      return 1;
    }
    repaint_whole(contacts_window);
    if (mode != Mode::plain) fetch_waiting_records(false);
  }
  ApplicationEntry application = nullptr;
  if (list) {
    HMODULE module = LoadLibraryW(u"\\Windows\\small_screen_app.exe");
    application = reinterpret_cast<ApplicationEntry>(
        reinterpret_cast<void*>(GetProcAddress(module, "WinMain")));
    if (application == nullptr) {
      fprintf(stderr, "small_screen_app.exe could not be loaded\n");
      return 1;
    }
  }
  HDC screen = GetDC(nullptr);
  SetBkMode(screen, OPAQUE);
  for (long round = 0; round < rounds; ++round) {
    if (text) draw_screen_of_text(screen);
    else if (list) draw_list_screen(application);
    else if (contacts) repaint_whole(contacts_window);
    else poll_once();
  }
  ReleaseDC(nullptr, screen);
  if (contacts_window != nullptr) PostMessageW(contacts_window, WM_CLOSE, 0, 0);

  if (mode != Mode::plain) {
    Fetched fetched = fetch_on_another_thread(mode == Mode::applying);
    printf("%s %s: %ld rounds, %ld records in %ld blocks\n", argv[1], argv[2], rounds,
           fetched.records, fetched.blocks);
    osm_close();
    osm_close_buffers();
  } else {
    printf("%s %s: %ld rounds\n", argv[1], argv[2], rounds);
  }
  host::stop_graphics_process();
  return 0;
}
