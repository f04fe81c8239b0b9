// What the tests of the magnifier read off the screen: a screenshot's pixels, the contacts list's
// focused row, and the part of the screen the magnified view shows around it.
#pragma once

#include <host/display_escapes.h>
#include <host/screenshot.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

namespace phone_test {

constexpr int CONTACTS_LIST_ID = 100;
constexpr int MAGNIFIED_FACTOR = MAGNIFYING_DRIVER_FACTOR;

// A PNG screenshot as the screen's 0x00RRGGBB pixels; empty when it cannot be read.
inline host::Screen read_png(const std::filesystem::path& file) {
  host::Screen screen;
  FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return screen;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<png_byte> bytes;
  if (png_image_begin_read_from_stdio(&image, in)) {
    image.format = PNG_FORMAT_RGB;
    bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) bytes.clear();
  }
  std::fclose(in);
  if (bytes.empty()) return screen;
  screen.width = static_cast<int>(image.width);
  screen.height = static_cast<int>(image.height);
  for (size_t at = 0; at + 2 < bytes.size(); at += 3)
    screen.pixels.push_back((uint32_t{bytes[at]} << 16) | (uint32_t{bytes[at + 1]} << 8) | bytes[at + 2]);
  return screen;
}

// The focused row of the contacts list on the screen.
inline RECT contacts_focused_row() {
  HWND list = GetDlgItem(FindWindowW(u"ContactsList", nullptr), CONTACTS_LIST_ID);
  EXPECT_NE(list, nullptr);
  RECT row{};
  LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  EXPECT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&row)), LB_ERR);
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
  return row;
}

// The part of the screen the view shows: a half of each side around the row's ring (the ring
// reaching `ring_reach` pixels outside the row), kept on the screen; on each axis centred on the
// ring where the ring fits in the view, else from the ring's start, where the row's text and
// check box begin.
inline POINT source_origin(RECT row, LONG ring_reach, const host::Screen& screen) {
  auto start = [ring_reach](LONG from, LONG to, LONG view, LONG whole) {
    from -= ring_reach;
    to += ring_reach;
    LONG wanted = to - from > view ? from : (from + to) / 2 - view / 2;
    return std::clamp(wanted, 0L, whole - view);
  };
  int width = screen.width / MAGNIFIED_FACTOR, height = screen.height / MAGNIFIED_FACTOR;
  return {start(row.left, row.right, width, screen.width), start(row.top, row.bottom, height, screen.height)};
}

// The middle of the part of the row that the view shows, across.
inline LONG shown_middle_x(RECT row, POINT origin, const host::Screen& screen) {
  LONG right = std::min(row.right, origin.x + static_cast<LONG>(screen.width / MAGNIFIED_FACTOR));
  return (std::max(row.left, origin.x) + right) / 2;
}

inline std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace phone_test
