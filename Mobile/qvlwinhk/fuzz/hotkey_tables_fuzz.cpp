// libFuzzer target of the hot-key matcher over the tables the reader publishes: the control
// blocks (current mode, entries per mode, each mode's count, catch-alls and defaults), the
// entry rows of the current modes, the key-adjust layouts and a run of key presses all come
// from the input, as another process could leave them in the shared memory. Every key press
// goes through the matcher; what it posts is taken off the queues afterwards. Built
// by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <windows.h>

#include <vector>

#include "../../../tools/fuzz/seed_files.h"
#include "hook_state.h"

namespace {

// Reads the input front to back; past its end every read gives zeros.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void read(void* out, size_t bytes) {
    size_t available = position_ < size_ ? size_ - position_ : 0;
    size_t taken = bytes < available ? bytes : available;
    memcpy(out, data_ + position_, taken);
    memset(static_cast<uint8_t*>(out) + taken, 0, bytes - taken);
    position_ += bytes;
  }
  template <class T>
  T next() {
    T value;
    read(&value, sizeof value);
    return value;
  }
  bool at_end() const { return position_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// A count of entries per mode: small ones, and now and then one too large to map.
DWORD entries_per_mode_from(WORD raw) { return raw & 0x8000 ? 0x40000000 : raw & 0x1FF; }

HookState* initial_state = nullptr;
HWND reader_window = nullptr;
HWND detect_window = nullptr;

LPCWSTR plain_class() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.lpszClassName = u"HotkeyFuzzPlain";
  RegisterClassW(&window_class);
  return u"HotkeyFuzzPlain";
}

HWND make_window() {
  return CreateWindowExW(0, plain_class(), u"", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                         nullptr, nullptr);
}

void drain_queues() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_PAINT) DispatchMessageW(&message);
  }
  while (PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
  }
}

void read_set(InputReader& input, HotKeySet set) {
  HOTKEYLISTS& lists = hook_state().sets[set];
  lists.current_mode = input.next<BYTE>();
  lists.entries_per_mode = entries_per_mode_from(input.next<WORD>());
  for (HOTKEYLIST& mode : lists.modes) mode = input.next<HOTKEYLIST>();
}

// Rows of the set's current mode, written into the view as the reader writes them.
void read_entries(InputReader& input, HotKeySet set) {
  adjust_set(set, nullptr);
  const HOTKEYLISTS& lists = hook_state().sets[set];
  const HOTKEYLISTS_LOCAL& local = process_state().locals[set];
  DWORD rows = input.next<BYTE>();
  if (lists.current_mode >= HOTKEY_MODES || local.modes[lists.current_mode].entries == nullptr) {
    return;
  }
  HOTKEY_ENTRY* entries = local.modes[lists.current_mode].entries;
  DWORD count = local.modes[lists.current_mode].count;
  for (DWORD i = 0; i < rows && i < count; ++i) entries[i] = input.next<HOTKEY_ENTRY>();
}

void read_key_adjust(InputReader& input) {
  key_adjust_loaded = input.next<BYTE>() & 1;
  hook_state().key_layout = input.next<BYTE>();
  for (int layout = 0; layout < 4; ++layout) {
    for (int code = 0; code < 256; ++code) key_adjust.layouts[layout][code] = BYTE(code);
  }
  for (int changes = input.next<BYTE>() & 15; changes > 0; --changes) {
    BYTE layout = input.next<BYTE>();
    BYTE code = input.next<BYTE>();
    key_adjust.layouts[layout & 3][code] = input.next<BYTE>();
  }
}

struct KeyPress {
  KEYPRESS keypress;
  BYTE down_and_flags;
  BYTE virtual_key;
};

void press_keys(InputReader& input) {
  for (int presses = 0; !input.at_end() && presses < 64; ++presses) {
    KeyPress press = input.next<KeyPress>();
    process_state().current_modifiers = press.down_and_flags >> 4;
    KEYPRESS keypress = press.keypress;
    test_for_action(&keypress, press.down_and_flags & 1, keypress_code(keypress),
                    (press.down_and_flags >> 1) & 3, press.virtual_key, 0,
                    (press.down_and_flags >> 3) & 1);
  }
}

std::vector<unsigned char> bytes_of(const void* data, size_t size) {
  auto* start = static_cast<const unsigned char*>(data);
  return std::vector<unsigned char>(start, start + size);
}

// A seed: both sets in mode 0 with `count` entries a mode, the normal set holding `entries`,
// then the key presses.
fuzz_seeds::Seed seed(const char* name, const std::vector<HOTKEY_ENTRY>& entries,
                      DWORD catch_all, const std::vector<KEYPRESS>& presses, BYTE adjust = 0) {
  std::vector<unsigned char> bytes;
  auto append = [&bytes](const void* data, size_t size) {
    auto more = bytes_of(data, size);
    bytes.insert(bytes.end(), more.begin(), more.end());
  };
  for (int set = 0; set < 2; ++set) {
    BYTE mode = 0;
    WORD count = 64;
    append(&mode, 1);
    append(&count, 2);
    for (int m = 0; m < HOTKEY_MODES; ++m) {
      HOTKEYLIST list{};
      if (set == 0 && m == 0) list = {DWORD(entries.size()), catch_all, {0, 0, 7}};
      append(&list, sizeof list);
    }
  }
  HOTKEYLIST global{};
  append(&global, sizeof global);
  BYTE flags[3] = {adjust, 0, 0};
  append(flags, sizeof flags);
  for (int set = 0; set < 2; ++set) {
    BYTE rows = set == 0 ? BYTE(entries.size()) : 0;
    append(&rows, 1);
    if (set == 0) append(entries.data(), entries.size() * sizeof(HOTKEY_ENTRY));
  }
  for (KEYPRESS keypress : presses) {
    KeyPress press{keypress, 1, BYTE(keypress_code(keypress))};
    append(&press, sizeof press);
    press.down_and_flags = 0;
    append(&press, sizeof press);
  }
  return {name, bytes};
}

void write_seeds() {
  const KEYPRESS down = 0x28 << KEYPRESS_CODE_SHIFT, star = 0x6A << KEYPRESS_CODE_SHIFT;
  const KEYPRESS ctrl_a = (0x41 << KEYPRESS_CODE_SHIFT) | KEYPRESS_LEFT_CTRL;
  fuzz_seeds::write_when_asked({
      seed("one_entry", {{0, down, 100}}, 0, {down, star}),
      seed("several_entries",
           {{HOTKEY_SWALLOW, ctrl_a, 1}, {HOTKEY_ANNOUNCE, down, 2}, {HOTKEY_NO_REPEAT, star, 3}},
           0, {ctrl_a, down, star | KEYPRESS_REPEAT}),
      seed("catch_all", {}, HOTKEY_CATCH_ALL | HOTKEY_CATCH_CHARACTERS, {down, 0x41 << 7}),
      seed("adjusted_layout", {{HOTKEY_RELEASE_ACTION, star, 9}}, 0, {star}, 1),
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  write_seeds();
  winhook_process_attach();
  reader_window = make_window();
  detect_window = make_window();
  Set_Reader(reader_window);
  Set_Osm(detect_window, 0);
  memset(process_state().share, 0, OSMSHARE_BYTES);
  initial_state = new HookState(hook_state());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hook_state() = *initial_state;
  InputReader input(data, size);
  read_set(input, normal_set);
  read_set(input, dynamic_set);
  hook_state().global_all_hot = input.next<HOTKEYLIST>();
  read_key_adjust(input);
  read_entries(input, normal_set);
  read_entries(input, dynamic_set);
  press_keys(input);
  drain_queues();
  return 0;
}
