// A program outside the reader that uses its external settings interface as any client
// would: it opens the block and the event by name, writes one request, posts it to the reader
// window and waits for the answer with a time-out. Command line: kind id length value tag
// message-tag (decimal numbers). When done it posts api32_client_done (answer, length) to the
// reader window and ends with the answer: the status, or a code of its own below.
#include <windows.h>

#include "api32_client.h"
#include "api32_share.h"

namespace {

DWORD next_number(LPCWSTR* text) {
  DWORD value = 0;
  while (**text == u' ') ++*text;
  for (; **text >= u'0' && **text <= u'9'; ++*text) value = value * 10 + (**text - u'0');
  return value;
}

DWORD ask(LPCWSTR line, HWND* window, DWORD* length) {
  DWORD kind = next_number(&line);
  DWORD id = next_number(&line);
  DWORD wanted_length = next_number(&line);
  DWORD value = next_number(&line);
  DWORD tag = next_number(&line);
  DWORD message_tag = next_number(&line);
  HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, API32_SHARE_NAME);
  if (mapping == nullptr) return api32_client_no_block;
  auto* block = static_cast<volatile API32_SHARE*>(
      MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(API32_SHARE)));
  HANDLE event = OpenEventW(EVENT_ALL_ACCESS, FALSE, API32_EVENT_NAME);
  if (block == nullptr || event == nullptr) return api32_client_no_block;
  *window = reinterpret_cast<HWND>(static_cast<uintptr_t>(block->reader_window));
  if (*window == nullptr) return api32_client_no_reader;
  ResetEvent(event);
  block->tag = tag;
  block->id = id;
  block->length = wanted_length;
  for (int i = 0; i < 4; ++i) block->data[i] = static_cast<BYTE>(value >> (8 * i));
  PostMessageW(*window, WM_READER_API_REQUEST, kind, message_tag);
  DWORD waited = WaitForSingleObject(event, api32_client_wait_ms);
  *length = block->length;
  DWORD answer = waited == WAIT_OBJECT_0 ? block->status : api32_client_timed_out;
  UnmapViewOfFile(const_cast<API32_SHARE*>(block));
  CloseHandle(mapping);
  CloseHandle(event);
  return answer;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  HWND window = nullptr;
  DWORD length = 0;
  DWORD answer = ask(command_line != nullptr ? command_line : u"", &window, &length);
  if (window != nullptr) PostMessageW(window, api32_client_done, answer, length);
  return static_cast<int>(answer);
}
