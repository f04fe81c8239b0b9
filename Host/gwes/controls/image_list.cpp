// Image lists: each image a bitmap of its own, cut from the bitmaps added; an image added with a
// mask colour is drawn with that colour left transparent.
#include <windows.h>

#include <commctrl.h>

#include <vector>

struct _HIMAGELIST {
  int cx;
  int cy;
  struct Image {
    HBITMAP bitmap;
    COLORREF mask;
  };
  std::vector<Image> images;
};

namespace {

bool valid(HIMAGELIST list) { return list != nullptr && list->cx > 0 && list->cy > 0; }

// Copies the image at `index` of a strip into a bitmap of its own; null on failure.
HBITMAP cut_image(HDC source, HIMAGELIST list, int index) {
  HDC screen = GetDC(nullptr);
  HBITMAP image = CreateCompatibleBitmap(screen, list->cx, list->cy);
  HDC target = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (image == nullptr || target == nullptr) {
    if (image != nullptr) DeleteObject(image);
    if (target != nullptr) DeleteDC(target);
    return nullptr;
  }
  HGDIOBJ previous = SelectObject(target, image);
  BitBlt(target, 0, 0, list->cx, list->cy, source, index * list->cx, 0, SRCCOPY);
  SelectObject(target, previous);
  DeleteDC(target);
  return image;
}

}  // namespace

extern "C" HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  return new (std::nothrow) _HIMAGELIST{cx, cy, {}};
}

extern "C" BOOL WINAPI ImageList_Destroy(HIMAGELIST list) {
  if (!valid(list)) return FALSE;
  for (const auto& image : list->images) DeleteObject(image.bitmap);
  delete list;
  return TRUE;
}

extern "C" int WINAPI ImageList_GetImageCount(HIMAGELIST list) {
  return valid(list) ? static_cast<int>(list->images.size()) : 0;
}

extern "C" int WINAPI ImageList_AddMasked(HIMAGELIST list, HBITMAP strip, COLORREF mask) {
  BITMAP size{};
  if (!valid(list) || strip == nullptr || GetObjectW(strip, sizeof(size), &size) == 0) return -1;
  int count = size.bmWidth / list->cx;
  if (count <= 0) return -1;
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (source == nullptr) return -1;
  HGDIOBJ previous = SelectObject(source, strip);
  int first = static_cast<int>(list->images.size());
  for (int index = 0; index < count; ++index) {
    HBITMAP image = cut_image(source, list, index);
    if (image == nullptr) break;
    list->images.push_back({image, mask});
  }
  SelectObject(source, previous);
  DeleteDC(source);
  return static_cast<int>(list->images.size()) > first ? first : -1;
}

extern "C" BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC target, int x, int y, UINT) {
  if (!valid(list) || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  const auto& image = list->images[index];
  return TransparentImage(target, x, y, list->cx, list->cy, image.bitmap, 0, 0, list->cx, list->cy,
                          image.mask);
}
