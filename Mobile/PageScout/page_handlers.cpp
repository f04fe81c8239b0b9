// The page server's handler table, with the handlers of register, unregister and status. The
// handlers of the page queries, moves and actions fill their rows as they are built.
#include <string.h>

#include "page_server.h"

namespace {

// The window handle travels as the request's 4 data bytes; other lengths register window 0.
int handle_register(PageServer& server, DWORD client_id) {
  DWORD window = 0;
  if (server.request().chunk_length == sizeof(window))
    memcpy(&window, server.request().data, sizeof(window));
  server.register_client(client_id, reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)));
  server.write_reply(client_id, PAGE_CMD_REGISTER, PAGE_STATUS_DONE, nullptr, 0);
  return 1;
}

int handle_unregister(PageServer& server, DWORD client_id) {
  server.unregister_client(client_id);
  server.write_reply(client_id, PAGE_CMD_UNREGISTER, PAGE_STATUS_DONE, nullptr, 0);
  return 1;
}

// 1 busy, else 2 on a compatible page, else the browser's ready state. Without a status
// source the server has no page: busy.
int handle_status(PageServer& server, DWORD client_id) {
  PageStatusSource* source = server.status_source();
  DWORD value = 1;
  if (source != nullptr && !source->is_busy())
    value = source->is_compatible_page() ? 2 : source->ready_state();
  server.write_reply(client_id, PAGE_CMD_STATUS, PAGE_STATUS_DONE, &value, sizeof(value));
  return 1;
}

PAGE_HANDLERS make_table() {
  PAGE_HANDLERS table{};
  table.by_code[PAGE_CMD_REGISTER] = handle_register;
  table.by_code[PAGE_CMD_UNREGISTER] = handle_unregister;
  table.by_code[PAGE_CMD_STATUS] = handle_status;
  return table;
}

}  // namespace

const PAGE_HANDLERS page_handlers = make_table();
