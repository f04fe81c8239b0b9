// libFuzzer target of the page server's command handlers over an attached page. The input is
// a page and a script of requests:
//   byte 0: bit 0 chooses the compact flavour, bit 1 writes LI without end tags, bit 2 makes
//           compact input types unreadable;
//   then the page's bytes up to the first 0xFF (all of the rest when there is none);
//   after it, requests: a code byte (5 + byte % 64: every code of the channel and a few past
//   it), a length byte n (n % 64) and n bytes of request data.
// The page is attached to the process's document state in a browser window with form-control
// child windows; a running page server answers the reader's own client, as in the browser. Each
// request must get a whole reply within the reply limit, answered or refused with the request's
// code. Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <host/html_documents.h>
#include <host/html_switches.h>
#include <host/input_log.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string_view>

#include "cursor_moves.h"
#include "document_state.h"
#include "page_client.h"
#include "page_lock.h"
#include "page_model.h"
#include "page_process.h"
#include "page_server.h"
#include "qvl_mem.h"
#include "spoken_text.h"

namespace {

constexpr DWORD CLIENT_ID = 0x100;
constexpr size_t MOST_REQUESTS = 48;

LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_window(const char16_t* class_name, HWND parent) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = plain_procedure;
  window_class.lpszClassName = class_name;
  RegisterClassW(&window_class);
  DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_VISIBLE;
  return CreateWindowW(class_name, u"", style, 0, 20, 240, 280, parent, nullptr, nullptr, nullptr);
}

struct FuzzStatus : PageStatusSource {
  bool is_busy() override { return false; }
  bool is_compatible_page() override { return documentState != nullptr && is_compatible(*documentState); }
  DWORD ready_state() override { return 4; }
};

FuzzStatus status;
PageServer* server = nullptr;
PageChannel* client = nullptr;
HWND browser = nullptr;

void check(bool condition) {
  if (!condition) abort();
}

struct Asking {
  DWORD command;
  const void* data;
  DWORD length;
  PAGE_REPLY reply;
  bool answered;
};

DWORD WINAPI ask_on_thread(LPVOID context) {
  Asking* asking = static_cast<Asking*>(context);
  asking->answered = client->request(asking->command, asking->data, asking->length, &asking->reply);
  return 0;
}

// The request is made on a thread of its own while this thread, which owns the windows as the
// browser's thread does, answers the messages the handlers send to them.
void ask(DWORD command, const uint8_t* data, DWORD length) {
  Asking asking{command, data, length, {}, false};
  HANDLE thread = CreateThread(nullptr, 0, ask_on_thread, &asking, 0, nullptr);
  check(thread != nullptr);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    DWORD waited = MsgWaitForMultipleObjects(1, &thread, FALSE, 2 * PAGE_CLIENT_WAIT_MS, QS_ALLINPUT);
    if (waited == WAIT_OBJECT_0) break;
    check(waited == WAIT_OBJECT_0 + 1);  // a request that never ends is a hang
  }
  CloseHandle(thread);
  // A request the client could not make (data above a chunk) is refused before it is sent.
  if (length > PAGE_CHUNK_SIZE) return check(!asking.answered);
  check(asking.answered);
  check(asking.reply.status == PAGE_STATUS_DONE || asking.reply.status == PAGE_STATUS_REFUSED);
  check(asking.reply.length <= PAGE_REPLY_LIMIT);
  check((asking.reply.data == nullptr) == (asking.reply.length == 0));
  if (asking.reply.status == PAGE_STATUS_REFUSED) check(asking.reply.length == 0);
  qvl_delete(asking.reply.data);
}

void attach(IUnknown* document, bool compact) {
  PageLockHold hold;
  mshtmlFlavour = !compact;
  documentState->reset();
  if (compact) {
    documentState->attach_compact(query<ICompactDocument>(document, IID_ICompactDocument).get(), browser);
  } else {
    documentState->attach_mshtml(query<IHTMLDocument2>(document, IID_IHTMLDocument2).get(), browser);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  browser = make_window(u"page_fuzz_browser", nullptr);
  for (const char16_t* name : {u"ATL:EDIT", u"ATL:sbedit", u"ATL:BUTTON", u"ATL:COMBOBOX", u"ATL:LISTBOX"}) {
    make_window(name, browser);
    make_window(name, browser);
  }
  static PageModel model;
  static DocumentState state(model);
  documentState = &state;
  server = new PageServer;
  if (!server->start(&status)) abort();
  client = new PageChannel(CLIENT_ID);
  if (!client->open() || !client->register_client(browser)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bool compact = (data[0] & 1) != 0;
  host::HtmlDocumentOptions options;
  options.flavour = compact ? host::HtmlFlavour::compact : host::HtmlFlavour::mshtml;
  options.li_end_tags = (data[0] & 2) == 0;
  options.url = u"https://www.example.com/pages/page.htm#a";
  if ((data[0] & 4) != 0) host::fail_html_member("ICompactInput", "get_type");
  const uint8_t* end = data + size;
  const uint8_t* page_end = static_cast<const uint8_t*>(memchr(data + 1, 0xFF, size - 1));
  if (page_end == nullptr) page_end = end;
  std::string_view html(reinterpret_cast<const char*>(data + 1), page_end - (data + 1));
  IUnknown* document = nullptr;
  if (SUCCEEDED(host::create_html_document_from_string(html, options, &document))) {
    attach(document, compact);
    pageMark = 0;
    const uint8_t* at = page_end < end ? page_end + 1 : end;
    for (size_t made = 0; at < end && made < MOST_REQUESTS; ++made) {
      DWORD command = 5 + at[0] % 64;
      DWORD length = at + 1 < end ? at[1] % 64 : 0;
      at += at + 1 < end ? 2 : 1;
      if (length > static_cast<DWORD>(end - at)) length = static_cast<DWORD>(end - at);
      // Register and unregister would drop this client: the script keeps it.
      if (command != PAGE_CMD_REGISTER && command != PAGE_CMD_UNREGISTER) ask(command, at, length);
      at += length;
    }
    {
      PageLockHold hold;
      documentState->reset();
    }
    document->Release();
  }
  host::clear_html_member_failures();
  host::take_pointer_log();  // the clicks' pointer events, kept by the host until taken
  return 0;
}
