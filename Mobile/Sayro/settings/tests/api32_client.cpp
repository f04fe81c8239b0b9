// A program outside the reader that uses its external settings interface as any client
// would: it opens the block and the event by name, writes one request, posts it to the reader
// window and waits for the answer with a time-out. Command line: kind id length value tag
// message-tag (decimal numbers), then optionally a device file for the answer. When done it
// posts api32_client_done (answer, length) to the reader window, writes the answer file when one
// was named (a line "answer length", then the data's bytes up to the length, as hexadecimal
// pairs) and ends with the answer: the status, or a code of its own below.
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

struct Answer {
  DWORD answer = 0;
  DWORD length = 0;
  BYTE data[API32_DATA_SIZE] = {};
};

// The rest of the command line after its numbers, without the spaces around it.
void rest_of_line(LPCWSTR text, WCHAR* out, int room) {
  while (*text == u' ') ++text;
  int count = 0;
  for (; text[count] != 0 && count + 1 < room; ++count) out[count] = text[count];
  while (count > 0 && out[count - 1] == u' ') --count;
  out[count] = 0;
}

const char digits[] = "0123456789abcdef";

int write_decimal(char* out, DWORD value) {
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = digits[value % 10];
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

void write_answer_file(LPCWSTR file_name, const Answer& answer) {
  HANDLE file = CreateFileW(file_name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  char text[32 + 2 * API32_DATA_SIZE + 2];
  int used = write_decimal(text, answer.answer);
  text[used++] = ' ';
  used += write_decimal(text + used, answer.length);
  text[used++] = '\n';
  DWORD bytes = answer.length < API32_DATA_SIZE ? answer.length : API32_DATA_SIZE;
  for (DWORD i = 0; i < bytes; ++i) {
    text[used++] = digits[answer.data[i] >> 4];
    text[used++] = digits[answer.data[i] & 15];
  }
  text[used++] = '\n';
  DWORD written = 0;
  WriteFile(file, text, used, &written, nullptr);
  CloseHandle(file);
}

DWORD ask(LPCWSTR& line, HWND* window, Answer* answer) {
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
  answer->length = block->length;
  for (DWORD i = 0; i < API32_DATA_SIZE; ++i) answer->data[i] = block->data[i];
  DWORD status = waited == WAIT_OBJECT_0 ? block->status : api32_client_timed_out;
  UnmapViewOfFile(const_cast<API32_SHARE*>(block));
  CloseHandle(mapping);
  CloseHandle(event);
  return status;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  HWND window = nullptr;
  Answer answer;
  LPCWSTR line = command_line != nullptr ? command_line : u"";
  answer.answer = ask(line, &window, &answer);
  if (window != nullptr) PostMessageW(window, api32_client_done, answer.answer, answer.length);
  WCHAR answer_file[MAX_PATH];
  rest_of_line(line, answer_file, MAX_PATH);
  if (answer_file[0] != 0) write_answer_file(answer_file, answer);
  return static_cast<int>(answer.answer);
}
