// libFuzzer target of the record pump: arbitrary bytes as drawing records fetched from the
// interceptor, which runs in another process and writes them into shared memory. The input is
// a claimed record count, a split point and the record bytes; the bytes before the split are
// one fetch and the rest a second, so that payloads kept across fetches are read too. The
// unused rest of the fetch buffer is poisoned, so a read past the fetched bytes is reported,
// and a fault that a guarded section catches stops the run as a crash would. A fresh model is
// made for every input (the buffers once), on the host's graphics process. Built by CMake
// under PHONE_FUZZ (cmake/fuzz_targets.cmake).
#include <sanitizer/asan_interface.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include <host/graphics_process.h>
#include <host/registry_store.h>

#include <string>
#include <vector>

#include <drawing_records.h>

#include "../../../tools/fuzz/seed_files.h"
#include "fault_log.h"
#include "model_buffers.h"
#include "model_link.h"
#include "model_root.h"
#include "osm_handler.h"
#include "pump_state.h"
#include "testing/device_root_fixture.h"

namespace {

struct SystemColours {
  int count = 71;
  int highest_index = 70;
  DWORD colours[71] = {};
};
SystemColours system_colours;

struct InputHeader {
  uint16_t claimed_count;
  uint16_t split;
};

// Puts `bytes` into the fetch buffer as one fetch of `count` records and runs the pump.
void pump_one_fetch(const uint8_t* bytes, size_t size, uint16_t count) {
  uint8_t* records = osm_fetch_buffer->records;
  size_t room = sizeof osm_fetch_buffer->records;
  if (size > room) size = room;
  memcpy(records, bytes, size);
  osm_fetch_buffer->bytes = static_cast<uint32_t>(size);
  osm_fetch_buffer->count = count;
  osm_struct->records_pending = count;
  pump.read_offset = 0;
  ASAN_POISON_MEMORY_REGION(records + size, room - size);
  handle_osm_messages(0, nullptr, nullptr);
  ASAN_UNPOISON_MEMORY_REGION(records + size, room - size);
}

// Seeds: streams of well-formed records as the interceptor writes them.
class SeedStream {
 public:
  template <class Record>
  SeedStream& add(Record record, const void* payload = nullptr, size_t payload_bytes = 0) {
    record.header.size = sizeof(Record);
    append(&record, sizeof record);
    if (payload_bytes != 0) append(payload, payload_bytes);
    if (bytes_.size() % 2 != 0) bytes_.push_back(0);
    ++count_;
    return *this;
  }
  SeedStream& surface(uint32_t surface, int16_t kind) {
    OSM_SURFACE_MSG record{};
    record.header.type = OSM_MSG_SURFACE;
    record.kind = kind;
    record.surface = surface;
    record.width = 120;
    record.height = 60;
    record.bits_per_pixel = 16;
    return add(record);
  }
  SeedStream& string(const std::u16string& text) {
    OSM_STRING_MSG record{};
    record.header.type = OSM_MSG_STRING;
    record.count = static_cast<int16_t>(text.size());
    return add(record, text.data(), text.size() * 2);
  }
  SeedStream& font() {
    string(u"Regular").string(u"Tahoma");
    OSM_FONT_MSG record{};
    record.header.type = OSM_MSG_FONT;
    record.font_type = 4;
    record.font_number = 1;
    record.weight = 400;
    record.one = 1;
    return add(record);
  }
  SeedStream& text(const std::u16string& text, uint16_t style) {
    std::vector<int16_t> advances(text.size(), 6);
    OSM_ADVANCES_MSG record{};
    record.header.type = OSM_MSG_ADVANCES;
    record.count = static_cast<int16_t>(advances.size());
    add(record, advances.data(), advances.size() * 2);
    string(text);
    OSM_TEXT_MSG drawn{};
    drawn.header.type = OSM_MSG_TEXT;
    drawn.destination = 0x10;
    drawn.left = drawn.clip_left = 2;
    drawn.top = 10;
    drawn.baseline = 20;
    drawn.visible_right = 100;
    drawn.style = style;
    drawn.weight = 400;
    drawn.points = 9;
    drawn.height = 13;
    drawn.ascent = 10;
    drawn.font_number = 1;
    drawn.background_colour = 0xFFFFFF;
    return add(drawn);
  }
  SeedStream& fill(int16_t x, int16_t y, uint32_t colour) {
    OSM_FILL_MSG record{};
    record.header.type = OSM_MSG_FILL;
    record.destination = 0x10;
    record.left = x;
    record.top = y;
    record.width = 20;
    record.height = 10;
    record.colour = colour;
    return add(record);
  }
  SeedStream& blit(uint32_t source, uint8_t rop) {
    OSM_BLIT_MSG record{};
    record.header.type = OSM_MSG_BLIT;
    record.destination = 0x10;
    record.left = 4;
    record.top = 4;
    record.source = source;
    record.width = 30;
    record.height = 12;
    record.rop4 = static_cast<uint16_t>(rop << 8 | rop);
    record.rop3 = rop;
    record.colour = OSM_COLOUR_PLAIN_COPY;
    return add(record);
  }
  fuzz_seeds::Seed seed(const char* name, uint16_t split = 0) const {
    InputHeader header{static_cast<uint16_t>(count_), split};
    std::vector<unsigned char> bytes(sizeof header);
    memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), bytes_.begin(), bytes_.end());
    return {name, bytes};
  }

 private:
  void append(const void* data, size_t size) {
    auto* start = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), start, start + size);
  }
  std::vector<unsigned char> bytes_;
  int count_ = 0;
};

void write_seeds() {
  SeedStream screen;
  screen.surface(0x10, OSM_SURFACE_OTHER).font();
  SeedStream text = screen;
  text.text(u"Hello", OSM_TEXT_MARKER);
  SeedStream fills = screen;
  for (int i = 0; i < 12; ++i) fills.fill(static_cast<int16_t>(i * 2), 5, 0xFF0000FF);
  SeedStream blits = screen;
  blits.surface(0x20, OSM_SURFACE_IMAGE).blit(0x20, 0xCC).blit(0, 0x55).blit(0x10, 0xCC);
  SeedStream palette = screen;
  DWORD entries[4] = {0, 0xFFFFFF, 0xFF, 0xFF00};
  OSM_PALETTE_MSG record{};
  record.header.type = OSM_MSG_PALETTE;
  record.count = 4;
  palette.add(record, entries, sizeof entries);
  OSM_DELETE_MSG removed{};
  removed.header.type = OSM_MSG_DELETE;
  removed.surface = 0x10;
  palette.add(removed);
  SeedStream bold = screen;
  bold.text(u"Title", OSM_TEXT_MARKER | OSM_TEXT_BOLD | OSM_TEXT_UNDERLINED);
  fuzz_seeds::write_when_asked({text.seed("text"), text.seed("text_split", 120),
                                fills.seed("fills"), blits.seed("blits"),
                                palette.seed("palette"), bold.seed("bold_text")});
}

}  // namespace

// A record that faults is caught by the pump's guarded section and reported here; for the
// fuzzer that is a finding like any crash.
void report_guarded_fault(const GUARDED_FAULT& fault, const char* source_file,
                          const char* function_name, int first_line, int) {
  fprintf(stderr, "guarded fault 0x%08lx at %p on %p in %s (%s:%d)\n", fault.code,
          fault.instruction_address, fault.data_address, function_name, source_file, first_line);
  abort();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  write_seeds();
  static host::testing::TemporaryDeviceRoot root("record_pump_fuzz");
  if (!root.install("host_display.dll") || !root.install("qvlwinhk.dll")) abort();
  host::registry_reset();
  if (!host::registry_seed("[HKEY_LOCAL_MACHINE\\System\\GDI\\Drivers]\n"
                           "\"Display\"=\"host_display.dll\"\n")
           .ok() ||
      !host::start_graphics_process()) {
    abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputHeader header{};
  if (size < sizeof header) return 0;
  memcpy(&header, data, sizeof header);
  data += sizeof header;
  size -= sizeof header;
  size_t split = header.split < size ? header.split : size;
  // The buffers are made once; each input gets a fresh model and shared block state.
  static bool buffers_made = osm_init_buffers(nullptr, nullptr,
                                              reinterpret_cast<const SYS_COLOURS*>(&system_colours),
                                              0) == OSM_BUFFERS_READY;
  if (!buffers_made || Init_model() == 0) abort();
  osm_init(0, 0, 0);
  pump_one_fetch(data, split, header.claimed_count);
  pump_one_fetch(data + split, size - split, header.claimed_count);
  Close_model();
  return 0;
}
