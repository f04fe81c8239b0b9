// The request kinds, chosen through a table by the kind in the block.
#include "request_kinds.h"

#include "input_method_queries.h"
#include "list_box_rows.h"

namespace {

using RequestFunction = void (*)(RequestBlock* block, HWND target);

BYTE* wparam_data(RequestBlock* block) { return block->data; }
BYTE* lparam_data(RequestBlock* block) { return block->data + block->wparam_size; }

// Kinds 0 and 4: the message with its parameters pointing into the block when they carry data.
void send_message(RequestBlock* block, HWND target) {
  WPARAM wparam = block->wparam_size != 0 ? reinterpret_cast<WPARAM>(wparam_data(block))
                                          : block->wparam;
  LPARAM lparam = block->lparam_size != 0 ? reinterpret_cast<LPARAM>(lparam_data(block))
                                          : static_cast<LPARAM>(block->lparam);
  block->result = static_cast<LONG>(SendMessageW(target, block->message, wparam, lparam));
}

// Kind 3: the dialog-unit rectangle in the data converted to pixels.
void dialog_rectangle(RequestBlock* block, HWND target) {
  if (block->wparam_size + block->lparam_size < sizeof(RECT)) {
    block->result = 0;
    return;
  }
  block->result = MapDialogRect(target, reinterpret_cast<RECT*>(block->data));
}

// Kind 8: words 6 and 7 of the record at the start of the data point to the lParam area and
// give its size in characters; the message gets the record as its lParam.
void send_with_text_record(RequestBlock* block, HWND target) {
  constexpr DWORD record_size = 8 * sizeof(DWORD);
  if (block->wparam_size < record_size) {
    block->result = 0;
    return;
  }
  auto* words = reinterpret_cast<DWORD*>(block->data);
  words[6] = static_cast<DWORD>(reinterpret_cast<uintptr_t>(lparam_data(block)));
  words[7] = block->lparam_size / sizeof(WCHAR);
  block->result = static_cast<LONG>(
      SendMessageW(target, block->message, 0, reinterpret_cast<LPARAM>(block->data)));
}

// Kind 1: the scroll information of bar `message` into the record at the start of the data.
void scroll_information(RequestBlock* block, HWND target) {
  if (block->wparam_size + block->lparam_size < sizeof(SCROLLINFO)) {
    block->result = 0;
    return;
  }
  auto* info = reinterpret_cast<SCROLLINFO*>(block->data);
  block->result = GetScrollInfo(target, static_cast<int>(block->message), info);
}

// Kind 13: the composition string into the lParam buffer, its cursor and the start of its
// last change into the first two words of the wParam data.
void composition_string(RequestBlock* block, HWND target) {
  constexpr DWORD positions_size = 2 * sizeof(DWORD);
  if (block->wparam_size < positions_size || block->lparam_size == 0) {
    block->result = 0;
    return;
  }
  block->result = read_composition_string(target, reinterpret_cast<DWORD*>(wparam_data(block)),
                                          reinterpret_cast<WCHAR*>(lparam_data(block)), block->lparam_size);
}

// Kind 14: the input mode of the target's input context.
void input_mode(RequestBlock* block, HWND target) { block->result = read_input_mode(target); }

// Kind 15: the rows of the list box from the first index (the wParam value), as many as
// `message` says, into the lParam buffer (list_box_rows.h).
void list_box_rows(RequestBlock* block, HWND target) {
  block->result = read_list_box_rows(target, block->wparam, block->message, lparam_data(block), block->lparam_size);
}

// Kind 16: the list box's view, the question in the wParam data, the answer into the lParam
// buffer (list_box_rows.h).
void list_box_view(RequestBlock* block, HWND target) {
  block->result = read_list_box_view(target, wparam_data(block), block->wparam_size, lparam_data(block), block->lparam_size);
}

void leave_unchanged(RequestBlock*, HWND) {}

constexpr RequestFunction request_table[] = {
    send_message,          // 0
    scroll_information,    // 1
    leave_unchanged,       // 2
    dialog_rectangle,      // 3
    send_message,          // 4
    leave_unchanged,       // 5
    leave_unchanged,       // 6
    leave_unchanged,       // 7
    send_with_text_record, // 8
    leave_unchanged,       // 9
    leave_unchanged,       // 10
    leave_unchanged,       // 11
    leave_unchanged,       // 12
    composition_string,    // 13
    input_mode,            // 14
    list_box_rows,         // 15
    list_box_view,         // 16
};

bool sizes_fit(const RequestBlock* block, DWORD mapped_size) {
  if (mapped_size < request_head_size) return false;
  DWORD room = mapped_size - request_head_size;
  return block->wparam_size <= room && block->lparam_size <= room - block->wparam_size;
}

}  // namespace

bool execute_request(RequestBlock* block, DWORD mapped_size) {
  if (!sizes_fit(block, mapped_size)) return false;
  constexpr DWORD kinds = sizeof(request_table) / sizeof(request_table[0]);
  HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(block->window));
  RequestFunction run = block->kind < kinds ? request_table[block->kind] : leave_unchanged;
  if (run == leave_unchanged) return true;
  if (!IsWindow(target)) {
    block->result = 0;
    return true;
  }
  run(block, target);
  return true;
}
