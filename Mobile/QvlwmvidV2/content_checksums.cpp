// The two content checksums.
#include "content_checksums.h"

#include <guarded_section.h>

namespace {

constexpr int32_t largest_area = 0x100000;
constexpr int rows_per_sample = 4000;

const uint16_t partial_masks16[16] = {0x0000, 0x0080, 0x00C0, 0x00E0, 0x00F0, 0x00F8,
                                      0x00FC, 0x00FE, 0x00FF, 0x80FF, 0xC0FF, 0xE0FF,
                                      0xF0FF, 0xF8FF, 0xFCFF, 0xFEFF};

// The first k bits of a 32-bit word as stored (byte by byte, high bit first); all for k = 0.
uint32_t partial_mask32(int k) {
  if (k == 0) return 0xFFFFFFFFu;
  uint32_t mask = 0;
  for (int byte = 0; byte < 4; ++byte) {
    int bits = k - byte * 8;
    if (bits <= 0) break;
    uint32_t value = bits >= 8 ? 0xFFu : (0xFFu << (8 - bits)) & 0xFFu;
    mask |= value << (byte * 8);
  }
  return mask;
}

uint32_t partial_mask(int word_bits, int k) {
  return word_bits == 16 ? partial_masks16[k] : partial_mask32(k);
}

uint32_t word_at(const uint8_t* row, int index, int word_bits) {
  if (word_bits == 16) return row[index * 2] | (row[index * 2 + 1] << 8);
  const uint8_t* p = row + index * 4;
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void mix_row(ChecksumMixer& mixer, const uint8_t* row, int words, int word_bits,
             int bits_per_row) {
  int tail = bits_per_row % word_bits;
  for (int i = 0; i < words; ++i) {
    uint32_t word = word_at(row, i, word_bits);
    if (i == 0 && bits_per_row < word_bits) word &= partial_mask(word_bits, bits_per_row);
    else if (i > 0 && i == words - 1) word &= partial_mask(word_bits, tail);
    mixer.mix(word);
  }
}

uint32_t hash_run_length(const SURFOBJ& surface) {
  const auto* bits = static_cast<const uint8_t*>(surface.pvBits);
  size_t length = run_length_extent(bits, surface.cjBits, surface.iBitmapFormat == BMF_4RLE);
  if (length < 2) return 0;
  ChecksumMixer mixer(checksum16_seed);
  for (size_t i = 0; i + 1 < length; i += 2) mixer.mix(bits[i] | (bits[i + 1] << 8));
  return mixer.h;
}

uint32_t hash_rows(const SURFOBJ& surface, int word_bits, uint32_t seed) {
  int bits_per_row = surface.sizlBitmap.cx * bits_per_pixel_of_format(surface.iBitmapFormat);
  int words = (bits_per_row + word_bits - 1) / word_bits;
  int height = surface.sizlBitmap.cy;
  int step = 1 + words * height / rows_per_sample;
  ChecksumMixer mixer(seed);
  const auto* scan0 = static_cast<const uint8_t*>(surface.pvScan0);
  for (int row = height - 1; row >= 0; row -= step)
    mix_row(mixer, scan0 + row * surface.lDelta, words, word_bits, bits_per_row);
  return mixer.h;
}

uint32_t checksum(const SURFOBJ& surface, int word_bits, uint32_t seed) {
  LONG width = surface.sizlBitmap.cx, height = surface.sizlBitmap.cy;
  if (width < 1) return static_cast<uint32_t>(checksum_no_width);
  if (height < 1) return static_cast<uint32_t>(checksum_no_height);
  if (width > largest_area / height) return static_cast<uint32_t>(checksum_too_large);
  if (surface.iBitmapFormat > BMF_8RLE) return static_cast<uint32_t>(checksum_bad_format);
  if (surface.pvBits == nullptr || surface.pvScan0 == nullptr)
    return static_cast<uint32_t>(checksum_no_bits);
  bool run_length = surface.iBitmapFormat == BMF_4RLE || surface.iBitmapFormat == BMF_8RLE;
  if (word_bits == 32 &&
      ((reinterpret_cast<uintptr_t>(surface.pvBits) | static_cast<uint32_t>(surface.lDelta)) & 3))
    return static_cast<uint32_t>(checksum_misaligned);
  uint32_t result = static_cast<uint32_t>(checksum_no_bits);
  // Bits that vanish under the reading count as no bits.
  host::guarded([&] {
    result = run_length ? hash_run_length(surface) : hash_rows(surface, word_bits, seed);
  });
  return result;
}

}  // namespace

void ChecksumMixer::mix(uint32_t word) {
  h ^= word;
  uint32_t b = (s ^ (s >> 4)) & 1;
  s = (b << 30) | (s >> 1);
  int rotation = b ? 3 : 7;
  h = (h >> rotation) | (h << (32 - rotation));
}

int bits_per_pixel_of_format(ULONG format) {
  static const int bits[10] = {0, 1, 4, 8, 16, 24, 32, 4, 8, 2};
  return format < 10 ? bits[format] : 0;
}

size_t run_length_extent(const uint8_t* bits, size_t available, bool four_bits) {
  size_t offset = 0;
  while (offset + 2 <= available) {
    uint8_t count = bits[offset], code = bits[offset + 1];
    offset += 2;
    if (count != 0 || code == 0) continue;  // an encoded run, or the end of a line
    if (code == 1) return offset;           // the end of the bitmap
    size_t data = code == 2 ? 2 : four_bits ? (code + 1) / 2 : code;
    offset += (data + 1) & ~static_cast<size_t>(1);
  }
  return offset < available ? offset : available;
}

uint32_t checksum16(const SURFOBJ& surface) { return checksum(surface, 16, checksum16_seed); }
uint32_t checksum32(const SURFOBJ& surface) { return checksum(surface, 32, checksum32_seed); }
