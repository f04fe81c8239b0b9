// The clipboard: one thread at a time has it open; the data of each format is a LocalAlloc
// block that belongs to the clipboard from a successful SetClipboardData until the next
// EmptyClipboard (or a newer block of the same format) frees it on the heap it came from.
#include <host/clipboard_switches.h>
#include <windows.h>

#include <map>
#include <mutex>

namespace host {
namespace {

struct HeldBlock {
  HANDLE block;
  HANDLE heap;  // the process heap of the program that handed it over
};

struct Clipboard {
  std::mutex lock;
  DWORD open_thread = 0;  // 0: closed
  HWND open_window = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HeldBlock> data;
  int failing_opens = 0;
  int failing_handovers = 0;
};

Clipboard& clipboard() {
  static auto* board = new Clipboard;
  return *board;
}

bool is_open_here(const Clipboard& board) { return board.open_thread != 0 && board.open_thread == GetCurrentThreadId(); }

void free_block(const HeldBlock& held) { HeapFree(held.heap, 0, held.block); }

// Lock held.
void free_all(Clipboard& board) {
  for (auto& [format, held] : board.data) free_block(held);
  board.data.clear();
}

bool is_local_block(HANDLE block) {
  if (block == nullptr) return false;
  SetLastError(ERROR_SUCCESS);
  return LocalSize(block) != 0 || GetLastError() == ERROR_SUCCESS;
}

// Fails the call with ERROR_CLIPBOARD_NOT_OPEN when the calling thread has not opened it.
bool check_open(const Clipboard& board) {
  if (is_open_here(board)) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

}  // namespace

void fail_next_clipboard_opens(int count) {
  std::lock_guard hold(clipboard().lock);
  clipboard().failing_opens = count;
}

void fail_next_clipboard_handovers(int count) {
  std::lock_guard hold(clipboard().lock);
  clipboard().failing_handovers = count;
}

void reset_clipboard() {
  Clipboard& board = clipboard();
  std::lock_guard hold(board.lock);
  free_all(board);
  board.open_thread = 0;
  board.open_window = board.owner = nullptr;
  board.failing_opens = board.failing_handovers = 0;
}

}  // namespace host

using namespace host;

extern "C" {

BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
  Clipboard& board = clipboard();
  std::lock_guard hold(board.lock);
  bool held_elsewhere = board.open_thread != 0 && !is_open_here(board);
  if (board.failing_opens > 0 || held_elsewhere) {
    if (!held_elsewhere) --board.failing_opens;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  board.open_thread = GetCurrentThreadId();
  board.open_window = hWndNewOwner;
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  Clipboard& board = clipboard();
  std::lock_guard hold(board.lock);
  if (!check_open(board)) return FALSE;
  board.open_thread = 0;
  board.open_window = nullptr;
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  Clipboard& board = clipboard();
  std::lock_guard hold(board.lock);
  if (!check_open(board)) return FALSE;
  free_all(board);
  board.owner = board.open_window;
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
  Clipboard& board = clipboard();
  std::lock_guard hold(board.lock);
  if (!check_open(board)) return nullptr;
  if (!is_local_block(hMem)) {  // no delayed rendering on the host
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (board.failing_handovers > 0) {
    --board.failing_handovers;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto previous = board.data.find(uFormat);
  if (previous != board.data.end() && previous->second.block != hMem) free_block(previous->second);
  board.data[uFormat] = {hMem, GetProcessHeap()};
  return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
  Clipboard& board = clipboard();
  std::lock_guard hold(board.lock);
  if (!check_open(board)) return nullptr;
  auto found = board.data.find(uFormat);
  if (found == board.data.end()) {
    SetLastError(ERROR_NOT_FOUND);
    return nullptr;
  }
  return found->second.block;
}

}  // extern "C"
