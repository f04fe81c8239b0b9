// A program outside the page server that uses the reader's client end of the page channel,
// with its own process id as client id. Command line: "<rounds> <bytes>": it registers without
// a window and asks for the status once, then <rounds> times for a reply of <bytes> bytes of
// the pattern (for the status again when <bytes> is 0), and checks each answer. Ends with one
// of the codes of page_client_program.h.
#include <windows.h>

#include "page_client.h"
#include "page_client_program.h"
#include "qvl_mem.h"

namespace {

DWORD next_number(LPCWSTR* text) {
  DWORD value = 0;
  while (**text == u' ') ++*text;
  for (; **text >= u'0' && **text <= u'9'; ++*text) value = value * 10 + (**text - u'0');
  return value;
}

bool reply_is_pattern(const PAGE_REPLY& reply, DWORD bytes) {
  if (reply.status != PAGE_STATUS_DONE || reply.length != bytes) return false;
  for (DWORD i = 0; i < bytes; ++i)
    if (reply.data[i] != page_client_pattern_byte(i)) return false;
  return true;
}

bool status_answered(PageChannel& channel) {
  PAGE_REPLY reply;
  if (!channel.request(PAGE_CMD_STATUS, nullptr, 0, &reply)) return false;
  bool fits = reply.status == PAGE_STATUS_DONE && reply.length == 4;
  qvl_delete(reply.data);
  return fits;
}

int ask(PageChannel& channel, DWORD rounds, DWORD bytes) {
  if (!channel.register_client(nullptr)) return page_client_not_registered;
  if (!status_answered(channel)) return page_client_wrong_status;
  for (DWORD round = 0; round < rounds; ++round) {
    if (bytes == 0) {
      if (!status_answered(channel)) return page_client_wrong_status;
      continue;
    }
    PAGE_REPLY reply;
    if (!channel.request(page_client_sized_code, nullptr, 0, &reply))
      return page_client_wrong_reply;
    bool fits = reply_is_pattern(reply, bytes);
    qvl_delete(reply.data);
    if (!fits) return page_client_wrong_reply;
  }
  return page_client_done;
}

}  // namespace

extern "C" int WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  LPCWSTR line = command_line != nullptr ? command_line : u"";
  DWORD rounds = next_number(&line);
  DWORD bytes = next_number(&line);
  if (rounds == 0) return page_client_bad_command_line;
  PageChannel channel;
  if (!channel.open()) return page_client_no_channel;
  return ask(channel, rounds, bytes);
}
