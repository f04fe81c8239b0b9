#include <stdlib.h>

#include "base_bitmap.h"
#include "bitmap.h"
#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "model_link.h"
#include "model_root.h"
#include "model_status.h"
#include "pump_state.h"
#include "record_appliers.h"
#include "solid.h"

namespace {

constexpr int NARROWEST_IMAGE = 5;
constexpr int DEVICE_HAS_PALETTE = 0x100;
constexpr int FEWEST_DIRECT_COLOUR_BITS = 4;
constexpr DWORD FAILED_PROBE = 0xFFFFFFFF;

bool channels_learnt = false;

// Covers a new container with one image of the whole surface, or with a solid without colour.
void cover_container(Container* container, const OSM_SURFACE_MSG& record, bool with_image) {
  RECT whole{0, 0, container->width, container->height};
  Object* cover = nullptr;
  if (with_image) {
    auto* image = new Base_bitmap(OSM_SURFACE_IMAGE, container->width, container->height,
                                  record.bits_per_pixel, record.first_checksum,
                                  record.second_checksum);
    if (image != nullptr)
      cover = new Bitmap(&whole, &container->objects, image, 0, 0, BITMAP_IMAGE_COLOUR,
                         BITMAP_SURFACE_ROP);
  } else {
    cover = new Solid(&whole, &container->objects, SOLID_NO_COLOUR);
  }
  if (cover == nullptr) note_model_out_of_memory();
}

// A surface announced again replaces its container: the interceptor announces a surface anew
// when its content can no longer be trusted, and the old container would only pile up.
void drop_container_of(DWORD surface) {
  Container* known = find_container(surface);
  if (known == nullptr) return;
  forget_container(known);
  delete known;
}

Container* make_container(const OSM_SURFACE_MSG& record, int width, int height) {
  drop_container_of(record.surface);
  auto* container = new Container(&model->containers, record.surface, record.kind, width, height,
                                  record.bits_per_pixel);
  if (container == nullptr) note_model_out_of_memory();
  return container;
}

// Draws a 1 x 1 rectangle at (0, 0) in a pure colour and reads what the probe saw; false when
// the probe gave nothing usable.
bool probe_channel(HDC dc, COLORREF pure, DWORD* mask) {
  send_osm_command(OSM_CMD_PROBE, 0, 0, 0, nullptr);
  HBRUSH brush = CreateSolidBrush(pure);
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, 0, 0, 1, 1, PATCOPY);
  SelectObject(dc, old);
  DeleteObject(brush);
  DWORD seen = FAILED_PROBE;
  if (send_osm_command(OSM_CMD_PROBE_READ, 0, 0, sizeof seen, &seen) <= 0) return false;
  if (seen == FAILED_PROBE || seen == 0) return false;
  *mask = seen;
  return true;
}

int highest_bit(DWORD value) {
  int bit = -1;
  for (; value != 0; value >>= 1) ++bit;
  return bit;
}

// Learns the display's colour channels by drawing pure red, green and blue at (0, 0) with the
// interceptor's probe armed; the pixel is put back afterwards. False when a probe failed.
bool learn_channels(HDC dc) {
  HDC saved_dc = CreateCompatibleDC(dc);
  HBITMAP saved = CreateCompatibleBitmap(dc, 1, 1);
  HGDIOBJ old = saved_dc != nullptr ? SelectObject(saved_dc, saved) : nullptr;
  if (saved_dc != nullptr) BitBlt(saved_dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY);
  DWORD red = 0, green = 0, blue = 0;
  bool learnt = probe_channel(dc, RGB(255, 0, 0), &red) &&
                probe_channel(dc, RGB(0, 255, 0), &green) &&
                probe_channel(dc, RGB(0, 0, 255), &blue);
  send_osm_command(OSM_CMD_PROBE_OFF, 0, 0, 0, nullptr);
  if (saved_dc != nullptr) {
    BitBlt(dc, 0, 0, 1, 1, saved_dc, 0, 0, SRCCOPY);
    SelectObject(saved_dc, old);
    DeleteDC(saved_dc);
  }
  if (saved != nullptr) DeleteObject(saved);
  if (!learnt) return false;
  set_colour_channels({red, 7 - highest_bit(red)}, {green, 15 - highest_bit(green)},
                      {blue, 23 - highest_bit(blue)});
  colour_or_mask = COLOUR_OR_MASK_AT_REST;
  colour_or_mask = (convert_colour(red | green | blue | 0xFF000000) ^ 0xF8F8F8) |
                   COLOUR_OR_MASK_AT_REST;
  return true;
}

void read_display_caps(Container* container) {
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (dc == nullptr) return;
  container->raster_caps = GetDeviceCaps(dc, RASTERCAPS);
  int colour_bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  if ((container->raster_caps & DEVICE_HAS_PALETTE) != 0 ||
      colour_bits <= FEWEST_DIRECT_COLOUR_BITS) {
    int entries = GetDeviceCaps(dc, SIZEPALETTE);
    if (entries > 0) {
      container->palette = static_cast<DWORD*>(calloc(entries, sizeof(DWORD)));
      if (container->palette == nullptr) note_model_out_of_memory();
      container->palette_count = container->palette != nullptr ? entries : 0;
    }
    colour_or_mask = COLOUR_OR_MASK_AT_REST;
  } else if (!channels_learnt && learn_channels(dc)) {
    channels_learnt = true;
    reconvert_model_colours(container);
  }
  DeleteDC(dc);
}

void become_display(Container* container) {
  read_display_caps(container);
  if (display != nullptr && display != container) display->kind = 0;
  display = container;
  displayRect = RECT{0, 0, container->width, container->height};
}

}  // namespace

void forget_learnt_channels() { channels_learnt = false; }

void apply_surface(const OSM_SURFACE_MSG& record) {
  if (model == nullptr || record.width <= 0 || record.height <= 0) return;
  int width = record.width, height = record.height;
  switch (record.kind) {
    case OSM_SURFACE_ON_DISPLAY: {
      Container* container = make_container(record, width, height);
      if (container != nullptr) {
        container->offset_x = record.x_offset;
        container->offset_y = record.y_offset;
      }
      return;
    }
    case OSM_SURFACE_IMAGE: {
      Container* container = make_container(record, width, height);
      if (container != nullptr) cover_container(container, record, width >= NARROWEST_IMAGE);
      return;
    }
    case OSM_SURFACE_DISPLAY:
      width = GetSystemMetrics(SM_CXVIRTUALSCREEN) + GetSystemMetrics(SM_XVIRTUALSCREEN);
      height = GetSystemMetrics(SM_CYVIRTUALSCREEN) + GetSystemMetrics(SM_YVIRTUALSCREEN);
      [[fallthrough]];
    case OSM_SURFACE_KIND_2:
    case OSM_SURFACE_OTHER: {
      Container* container = make_container(record, width, height);
      if (container == nullptr) return;
      cover_container(container, record, record.second_checksum != 0);
      if (record.kind == OSM_SURFACE_DISPLAY) become_display(container);
      return;
    }
    default: return;
  }
}

void apply_delete(const OSM_DELETE_MSG& record) { drop_container_of(record.surface); }
