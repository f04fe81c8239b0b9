// The surfaces announced to the model: each gets record 1 once, record 2 when it goes, and
// record 10 when its content changed while it serves only as a source of copies. The display
// surface is found by drawing one pixel on the screen and catching which surface it reaches.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stddef.h>
#include <stdint.h>

#include "record_chain.h"

struct SurfaceRecord {
  static constexpr uint32_t magic_value = 0x194732B;
  enum Kind : int32_t { ordinary = 1, device_surface = 6 };

  uint32_t magic = magic_value;
  int32_t kind = ordinary;
  int32_t slot = -1;
  uint32_t handle = 0;  // the identifier in the records
  int32_t width = 0;
  int32_t height = 0;
  uint32_t uniqueness = 0;
  uint32_t bits = 0;
  int32_t format = 0;
  uint32_t device_surface_value = 0;  // the driver's surface value
  uint32_t device = 0;
  uint32_t device_value = 0;
  uint32_t first_checksum = 0;
  uint32_t second_checksum = 0;
  const SURFOBJ* object = nullptr;  // as last seen
  uint8_t is_display = 0;
  uint8_t drawn = 0;
};

// What the table needs from its surroundings; tests give their own.
struct SurfaceServices {
  // The surface object the screen draws on, or null when none was caught.
  const SURFOBJ* (*identify_screen)() = nullptr;
  // True while the platform still knows the handle as an object.
  bool (*handle_exists)(uint32_t handle) = nullptr;
  // The second checksum of a surface whose bits cannot be read.
  uint32_t (*device_bitmap_checksum)(const SURFOBJ& surface) = nullptr;
  // The current device's value, copied into new records (0 without one).
  uint32_t (*current_device_value)() = nullptr;
};

class SurfaceTable {
 public:
  static constexpr int slot_count = 2048;
  static constexpr int adds_per_purge = 11;

  SurfaceTable() = default;
  ~SurfaceTable();
  SurfaceTable(const SurfaceTable&) = delete;
  SurfaceTable& operator=(const SurfaceTable&) = delete;

  void set_services(const SurfaceServices& services) { services_ = services; }

  // Before a drawing is recorded: the destination with `drawn`, the source without. Inline for
  // the display once it was drawn on, which most drawing reaches: its record is the one the
  // table keeps as the display, found without a search.
  void check_content(RecordChain& chain, const SURFOBJ* surface, bool drawn) {
    if (surface == nullptr) return;
    SurfaceRecord* display = display_;
    if (display != nullptr && display->handle == reinterpret_cast<uint32_t>(surface->hsurf) &&
        display->width == surface->sizlBitmap.cx && display->height == surface->sizlBitmap.cy &&
        display->format == static_cast<int32_t>(surface->iBitmapFormat) &&
        (drawn || display->drawn)) {
      display->object = surface;
      display->drawn = 1;
      return;
    }
    check_content_found(chain, surface, drawn);
  }
  SurfaceRecord* find_by_handle(uint32_t handle, uint32_t mask = 0xFFFFFFFFu);
  SurfaceRecord* find_by_device_surface(uint32_t value);
  // Sends record 2 for the record and removes it.
  void drop(RecordChain& chain, SurfaceRecord* record);
  void remove(SurfaceRecord* record);
  // Every record that is no longer valid gets record 2 and is removed.
  void purge(RecordChain& chain);
  // Finds the display among the records (adding it when the screen's surface has none) and
  // announces it afresh; every other record is forgotten. True when found.
  bool find_display(RecordChain& chain);
  // Frees every record and clears the counters.
  void clear();

  int count() const { return count_; }
  bool display_found() const { return display_found_; }
  uint32_t display_handle() const { return display_handle_; }

 private:
  bool is_valid(const SurfaceRecord& record) const;
  void check_content_found(RecordChain& chain, const SURFOBJ* surface, bool drawn);
  void add(RecordChain& chain, const SURFOBJ* surface, bool drawn);
  int free_slot();
  SurfaceRecord* make_record(const SURFOBJ& surface);
  void store(SurfaceRecord* record, int slot);
  void announce(RecordChain& chain, SurfaceRecord* record);
  void announce_display(RecordChain& chain, SurfaceRecord* record);
  void compute_checksums(const SURFOBJ& surface, SurfaceRecord& record) const;

  SurfaceServices services_;
  SurfaceRecord* slots_[slot_count] = {};
  int count_ = 0;
  int start_ = 0;
  uint32_t adds_ = 0;
  uint32_t display_handle_ = 0;
  bool display_found_ = false;
  // The display's record while the table holds it (the one record marked as the display).
  SurfaceRecord* display_ = nullptr;
};

// Bits per pixel as record 1 carries them: 9 for a surface whose format gives none.
int16_t announced_bits_per_pixel(const SURFOBJ& surface, bool is_display);
