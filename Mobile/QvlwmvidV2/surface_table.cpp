// The surface table: adding, announcing, checking content, purging and the display search.
#include "surface_table.h"

#include <drawing_records.h>

#include "content_checksums.h"
#include "interceptor_log.h"
#include "record_writers.h"

namespace {

uint32_t handle_of(const SURFOBJ& surface) { return reinterpret_cast<uint32_t>(surface.hsurf); }

bool same_shape(const SurfaceRecord& record, const SURFOBJ& surface) {
  return record.width == surface.sizlBitmap.cx && record.height == surface.sizlBitmap.cy &&
         record.format == static_cast<int32_t>(surface.iBitmapFormat);
}

}  // namespace

int16_t announced_bits_per_pixel(const SURFOBJ& surface, bool is_display) {
  int bits = bits_per_pixel_of_format(surface.iBitmapFormat);
  return static_cast<int16_t>(bits == 0 && !is_display ? 9 : bits);
}

SurfaceTable::~SurfaceTable() { clear(); }

void SurfaceTable::clear() {
  for (SurfaceRecord*& record : slots_) {
    delete record;
    record = nullptr;
  }
  count_ = 0;
  start_ = 0;
  adds_ = 0;
  display_handle_ = 0;
  display_found_ = false;
  display_ = nullptr;
}

SurfaceRecord* SurfaceTable::find_by_handle(uint32_t handle, uint32_t mask) {
  for (SurfaceRecord* record : slots_)
    if (record != nullptr && (record->handle & mask) == (handle & mask)) return record;
  return nullptr;
}

SurfaceRecord* SurfaceTable::find_by_device_surface(uint32_t value) {
  for (SurfaceRecord* record : slots_)
    if (record != nullptr && record->device_surface_value == value) return record;
  return nullptr;
}

void SurfaceTable::remove(SurfaceRecord* record) {
  if (record == nullptr || record->slot < 0 || slots_[record->slot] != record) return;
  slots_[record->slot] = nullptr;
  if (record->is_display) display_found_ = false;
  if (record == display_) display_ = nullptr;
  delete record;
  if (count_ > 0) --count_;
}

void SurfaceTable::drop(RecordChain& chain, SurfaceRecord* record) {
  if (record == nullptr) return;
  append_delete(chain, record->handle);
  remove(record);
}

bool SurfaceTable::is_valid(const SurfaceRecord& record) const {
  if (record.is_display) return true;
  return services_.handle_exists != nullptr && services_.handle_exists(record.handle);
}

void SurfaceTable::purge(RecordChain& chain) {
  for (SurfaceRecord* record : slots_)
    if (record != nullptr && !is_valid(*record)) drop(chain, record);
}

void SurfaceTable::check_content_found(RecordChain& chain, const SURFOBJ* surface, bool drawn) {
  SurfaceRecord* record = find_by_handle(handle_of(*surface));
  if (record != nullptr && same_shape(*record, *surface)) {
    record->object = surface;
    if (drawn) record->drawn = 1;
    if (record->drawn || record->kind == SurfaceRecord::device_surface) return;
    SurfaceRecord fresh = *record;
    compute_checksums(*surface, fresh);
    if (fresh.first_checksum == record->first_checksum &&
        fresh.second_checksum == record->second_checksum)
      return;
    record->first_checksum = fresh.first_checksum;
    record->second_checksum = fresh.second_checksum;
    append_checksum(chain, ChecksumFields{record->handle, static_cast<int16_t>(record->width),
                                          static_cast<int16_t>(record->height),
                                          record->first_checksum, record->second_checksum});
    return;
  }
  if (record != nullptr) drop(chain, record);
  add(chain, surface, drawn);
}

int SurfaceTable::free_slot() {
  for (int slot = start_; slot < slot_count; ++slot)
    if (slots_[slot] == nullptr) return slot;
  for (int slot = 0; slot < start_; ++slot)
    if (slots_[slot] == nullptr) return slot;
  return -1;
}

void SurfaceTable::compute_checksums(const SURFOBJ& surface, SurfaceRecord& record) const {
  record.first_checksum = checksum16(surface);
  if (record.kind == SurfaceRecord::device_surface)
    record.second_checksum = services_.device_bitmap_checksum != nullptr
                                 ? services_.device_bitmap_checksum(surface)
                                 : static_cast<uint32_t>(checksum_no_bitmap);
  else
    record.second_checksum = checksum32(surface);
}

SurfaceRecord* SurfaceTable::make_record(const SURFOBJ& surface) {
  auto* record = new SurfaceRecord;
  record->handle = handle_of(surface);
  record->width = surface.sizlBitmap.cx;
  record->height = surface.sizlBitmap.cy;
  record->uniqueness = surface.iUniq;
  record->bits = reinterpret_cast<uint32_t>(surface.pvBits);
  record->format = static_cast<int32_t>(surface.iBitmapFormat);
  record->device_surface_value = reinterpret_cast<uint32_t>(surface.dhsurf);
  record->device = reinterpret_cast<uint32_t>(surface.dhpdev);
  record->device_value =
      services_.current_device_value != nullptr ? services_.current_device_value() : 0;
  record->object = &surface;
  if (surface.dhsurf != nullptr && surface.pvBits == nullptr)
    record->kind = SurfaceRecord::device_surface;
  return record;
}

void SurfaceTable::store(SurfaceRecord* record, int slot) {
  record->slot = slot;
  slots_[slot] = record;
  start_ = (slot + 1) % slot_count;
  ++count_;
}

void SurfaceTable::add(RecordChain& chain, const SURFOBJ* surface, bool drawn) {
  if (++adds_ % adds_per_purge == 0) purge(chain);
  int slot = free_slot();
  if (slot < 0) {
    interceptor_log("error in add_a_bitmap(table full)\t%d\n", count_);
    return;
  }
  SurfaceRecord* record = make_record(*surface);
  compute_checksums(*surface, *record);
  record->drawn = drawn ? 1 : 0;
  store(record, slot);
  announce(chain, record);
}

void SurfaceTable::announce_display(RecordChain& chain, SurfaceRecord* record) {
  record->is_display = 1;
  display_found_ = true;
  display_ = record;
  display_handle_ = record->handle;
  append_surface(chain, SurfaceFields{OSM_SURFACE_DISPLAY, record->handle,
                                      static_cast<int16_t>(record->width),
                                      static_cast<int16_t>(record->height), 0,
                                      announced_bits_per_pixel(*record->object, true), 0});
}

void SurfaceTable::announce(RecordChain& chain, SurfaceRecord* record) {
  if (!display_found_ && find_display(chain)) return;  // it announced the display afresh
  if (display_found_ && record->handle == display_handle_ && !record->is_display) {
    announce_display(chain, record);
    return;
  }
  // A format without bits per pixel is announced as 9; the record keeps the surface's own
  // format, so that the next content check still finds it unchanged.
  append_surface(chain, SurfaceFields{OSM_SURFACE_OTHER, record->handle,
                                      static_cast<int16_t>(record->width),
                                      static_cast<int16_t>(record->height),
                                      record->first_checksum,
                                      announced_bits_per_pixel(*record->object, false),
                                      record->second_checksum});
}

bool SurfaceTable::find_display(RecordChain& chain) {
  const SURFOBJ* screen =
      services_.identify_screen != nullptr ? services_.identify_screen() : nullptr;
  if (screen == nullptr) return false;
  purge(chain);
  SurfaceRecord* display = find_by_handle(handle_of(*screen));
  if (display != nullptr && !same_shape(*display, *screen)) {
    remove(display);
    display = nullptr;
  }
  display_ = nullptr;  // marked again below
  for (SurfaceRecord*& record : slots_) {
    if (record == nullptr || record == display) continue;
    delete record;
    record = nullptr;
  }
  count_ = 0;
  if (display == nullptr) display = make_record(*screen);
  slots_[display->slot >= 0 ? display->slot : 0] = nullptr;
  display->first_checksum = display->second_checksum = 0;
  display->object = screen;
  store(display, 0);
  append_delete(chain, display->handle);
  announce_display(chain, display);
  interceptor_log("\nDisplay found\n");
  return true;
}
