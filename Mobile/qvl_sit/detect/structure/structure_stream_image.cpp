// The structure stream's screen image: a 16-bit bit-field bitmap of the live screen, read one
// row at a time through a one-row bitmap, from the bottom row to the top.
#include <cstring>

#include "structure_stream.h"

namespace {

struct STREAM_IMAGE_HEADER {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};
static_assert(sizeof(STREAM_IMAGE_HEADER) == STREAM_IMAGE_HEADER_BYTES, "image header");

STREAM_IMAGE_HEADER image_header(int width, int height) {
  STREAM_IMAGE_HEADER image = {};
  image.header.biSize = STREAM_IMAGE_HEADER_BYTES;
  image.header.biWidth = width;
  image.header.biHeight = height;
  image.header.biPlanes = 1;
  image.header.biBitCount = 16;
  image.header.biCompression = BI_BITFIELDS;
  image.header.biSizeImage = static_cast<DWORD>(((width * 16 + 31) / 32) * 4 * height);
  image.masks[0] = 0x7C00;
  image.masks[1] = 0x03E0;
  image.masks[2] = 0x001F;
  return image;
}

}  // namespace

void stream_screen_image(void* stream, int width, int height) {
  if (width <= 0 || height <= 0) return;
  STREAM_IMAGE_HEADER image = image_header(width, height);
  if (!stream_write(stream, &image, sizeof image)) return;
  DWORD row_bytes = static_cast<DWORD>(((width * 16 + 31) / 32) * 4);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  STREAM_IMAGE_HEADER row_info = image_header(width, 1);
  row_info.header.biSize = sizeof(BITMAPINFOHEADER);
  void* bits = nullptr;
  HBITMAP row = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&row_info), DIB_RGB_COLORS,
                                 &bits, nullptr, 0);
  if (memory != nullptr && row != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(memory, row);
    for (int y = height - 1; y >= 0; --y) {
      BitBlt(memory, 0, 0, width, 1, screen, 0, y, SRCCOPY);
      if (!stream_write(stream, bits, row_bytes)) break;
    }
    SelectObject(memory, previous);
  }
  if (row != nullptr) DeleteObject(row);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}
