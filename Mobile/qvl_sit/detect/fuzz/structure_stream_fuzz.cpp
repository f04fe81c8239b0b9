// libFuzzer target of the structure stream: a snapshot situation built from the input (window
// records with their texts, rectangles and regions as other programs' windows give them, and a
// display copy with solids, image pieces sharing images, caret regions, characters with their
// styles and fonts) is written to "\structs.bin" and read back. The stream must parse whole,
// every identity once, every link to a record of the stream; the run stops otherwise.
// Input: the display copy's width and height (1 to 64 each), then steps, each an operation
// byte and its operands (see `apply_step`), to the input's end.
// Built by CMake under PHONE_FUZZ (cmake/fuzz_targets.cmake); the screen is the host's display
// driver on the phone's graphics process, started once.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <host/graphics_process.h>
#include <host/registry_store.h>

#include <set>
#include <string>
#include <vector>

#include "base_bitmap.h"
#include "bitmap.h"
#include "caret_regions.h"
#include "container.h"
#include "fonts.h"
#include "heap_strings.h"
#include "remote_link.h"
#include "situation.h"
#include "solid.h"
#include "structure_stream.h"
#include "system_colours.h"
#include "tagged_files.h"
#include "testing/device_root_fixture.h"
#include "tests/stream_reader.h"
#include "text_styles.h"
#include "wininfo.h"

namespace {

constexpr size_t font_count = 2;
constexpr size_t image_count = 3;
constexpr size_t most_windows = 64;
constexpr size_t most_texts = 64;

host::testing::TemporaryDeviceRoot* root = nullptr;
// Held here, not on the heap: the model's library would free a font with its own heap.
Base_font fonts[font_count];

// The input read front to back; zeros once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  WORD word() { return static_cast<WORD>(byte() | (byte() << 8)); }
  DWORD dword() { return word() | (static_cast<DWORD>(word()) << 16); }
  // A rectangle of signed bytes, a little beyond the display copy on every side.
  RECT rect() {
    RECT r;
    r.left = static_cast<int8_t>(byte());
    r.top = static_cast<int8_t>(byte());
    r.right = static_cast<int8_t>(byte());
    r.bottom = static_cast<int8_t>(byte());
    return r;
  }
  // A wide text of up to 32 characters (a length of 255 stands for none).
  std::u16string text(bool* none) {
    uint8_t length = byte();
    *none = length == 255;
    std::u16string text;
    for (int i = 0; i < (length & 31); ++i) text += static_cast<char16_t>(word());
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct Snapshot {
  Situation* situation = nullptr;
  Container* container = nullptr;
  std::vector<WININFO*> windows;
  Base_bitmap* images[image_count] = {};
  OsmList* containers = nullptr;
  OsmList* styles = nullptr;
  std::vector<Base_text*> style_list;
};

void set_text(WCHAR** field, Input& in) {
  bool none = false;
  std::u16string text = in.text(&none);
  if (!none) NewString(field, text.c_str());
}

void add_window(Snapshot& s, Input& in) {
  if (s.windows.size() >= most_windows) return;
  WININFO* parent = s.windows.empty() ? nullptr : s.windows[in.byte() % s.windows.size()];
  auto* window = new WININFO(parent, 1);
  if (parent == nullptr) s.situation->window_root = window;
  set_text(&window->class_name, in);
  set_text(&window->window_text, in);
  window->window_rect = in.rect();
  s.windows.push_back(window);
}

// A rectangle added to the last window's region (its window, client or covered region).
void add_region(Snapshot& s, Input& in) {
  uint8_t which = in.byte();
  RECT r = in.rect();
  if (s.windows.empty()) return;
  WININFO* window = s.windows.back();
  HRGN* region = which % 3 == 0   ? &window->window_region
                 : which % 3 == 1 ? &window->client_region
                                  : &window->covered_region;
  HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  if (*region == nullptr) {
    *region = piece;
    return;
  }
  CombineRgn(*region, *region, piece, which & 4 ? RGN_XOR : RGN_OR);
  DeleteObject(piece);
}

void add_image_piece(Snapshot& s, Input& in) {
  RECT r = in.rect();
  size_t image = in.byte() % image_count;
  if (s.images[image] == nullptr) {
    s.images[image] = new Base_bitmap(1, 16, 16, 16, 0x1000 + image, 0x2000 + image);
    ++s.images[image]->use_count;  // the snapshot's own use, until it is deleted
  }
  new Bitmap(&r, &s.container->objects, s.images[image], r.left, r.top, 0, 0xCC);
}

void add_style(Snapshot& s, Input& in) {
  Base_font* font = &fonts[in.byte() % font_count];
  TEXT_STYLE wanted = {in.byte(), 400, in.byte(), in.byte(), in.byte(), font, in.dword(), 0};
  auto* style = new Base_text(&s.styles, wanted, 0);
  ++style->use_count;  // the snapshot's own use, until it is deleted
  s.style_list.push_back(style);
}

void add_character(Snapshot& s, Input& in) {
  int row = in.byte();
  int x = in.byte();
  int advance = in.byte() % 16;
  DWORD code = in.word();
  Base_text* style = s.style_list.empty() ? nullptr : s.style_list[in.byte() % s.style_list.size()];
  if (style == nullptr) return;
  add_character(&s.container->characters, NEW_CHARACTER{x, row, x, advance, code, code, style});
}

// One step: 0 a window record, 1 a region of the last window, 2 a solid, 3 an image piece,
// 4 a text style, 5 a character, 6 a caret region, 7 a font's name.
void apply_step(Snapshot& s, Input& in) {
  switch (in.byte() % 8) {
    case 0: add_window(s, in); break;
    case 1: add_region(s, in); break;
    case 2: {
      RECT r = in.rect();
      new Solid(&r, &s.container->objects, in.dword());
      break;
    }
    case 3: add_image_piece(s, in); break;
    case 4: add_style(s, in); break;
    case 5: add_character(s, in); break;
    case 6: {
      RECT r = in.rect();
      new_crsr_rgn(&r, in.byte(), in.dword(), in.byte() & 1, s.container, 0);
      break;
    }
    default: {
      Base_font& font = fonts[in.byte() % font_count];
      bool none = false;
      std::u16string name = in.text(&none);
      free(font.name);
      font.name = nullptr;
      if (none) break;
      font.name = static_cast<WCHAR*>(calloc(name.size() + 1, sizeof(WCHAR)));
      std::copy(name.begin(), name.end(), font.name);
      break;
    }
  }
}

std::string read_stream_file() {
  HANDLE file = CreateFileW(u"\\structs.bin", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

[[noreturn]] void stop(const std::string& why) {
  fprintf(stderr, "structure stream: %s\n", why.c_str());
  abort();
}

// The stream parses whole with its image, every identity once, every link resolving.
void check_stream(const std::string& bytes) {
  using namespace stream_testing;
  if (bytes.empty()) stop("no stream written");
  size_t at = 0;
  ParsedStream stream = StreamParser([&](void* into, size_t count) {
                          if (count > bytes.size() - at) return false;
                          memcpy(into, bytes.data() + at, count);
                          at += count;
                          return true;
                        }).parse(true);
  if (!stream.error.empty()) stop(stream.error);
  if (at != bytes.size()) stop("bytes after the screen image");
  std::set<DWORD> identities;
  for (const StreamRecord& record : stream.records)
    if (!identities.insert(record.identity).second)
      stop("identity written twice, kind " + std::to_string(record.kind));
  for (size_t i = 0; i < stream.links.size(); ++i)
    if (stream.links[i] != 0 && identities.count(stream.links[i]) == 0)
      stop("a link to no record, in kind " + std::to_string(stream.link_kinds[i]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  root = new host::testing::TemporaryDeviceRoot("structure_stream_fuzz");
  if (!root->install("host_display.dll")) abort();
  host::registry_reset();
  if (!host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                           "\"Display\"=\"host_display.dll\"\n").ok())
    abort();
  if (!host::start_graphics_process()) abort();
  sysc.count = 71;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Input in(data, size);
  int width = in.byte() % 64 + 1;
  int height = in.byte() % 64 + 1;
  Snapshot s;
  s.situation = new Situation(SITUATION_SNAPSHOT);
  s.container = new Container(&s.containers, 1, 0, width, height, 16);
  s.situation->display_copy = s.container;
  s.situation->display_container = s.container;
  for (size_t steps = 0; in.more() && steps < 4 * most_texts; ++steps) apply_step(s, in);
  StreamOutput(s.situation, STREAM_TO_FILE);
  check_stream(read_stream_file());
  delete s.situation;
  // The snapshot's own uses go last: what the deleted objects held is gone with them.
  for (Base_text* style : s.style_list)
    if (--style->use_count <= 0) delete style;
  for (Base_bitmap* image : s.images)
    if (image != nullptr && --image->use_count <= 0) delete image;
  return 0;
}
