// Content checksums of a surface's bits, which let the model recognise images: a hash of
// 16-bit words and one of 32-bit words over a sample of rows (every row for surfaces up to about
// 4000 words), each with its own seed. Run-length encoded bits are hashed as they are stored, up
// to their end escape. Failures give negative codes in place of a checksum.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stddef.h>
#include <stdint.h>

enum ChecksumError : int32_t {
  checksum_no_width = -14,
  checksum_no_height = -13,
  checksum_too_large = -12,
  checksum_bad_format = -11,
  checksum_no_bits = -10,
  checksum_misaligned = -9,
  checksum_no_bitmap = -7,
};

// Bits per pixel of a bitmap format index; 0 outside 0..9.
int bits_per_pixel_of_format(ULONG format);

// The 16-bit and the 32-bit variant over the surface's bits.
uint32_t checksum16(const SURFOBJ& surface);
uint32_t checksum32(const SURFOBJ& surface);

// The mixing step of both variants, for a run of words: h and the shift register s carry over.
struct ChecksumMixer {
  uint32_t h = 0;
  uint32_t s;
  explicit ChecksumMixer(uint32_t seed) : s(seed) {}
  void mix(uint32_t word);
};

constexpr uint32_t checksum16_seed = 0x82738459u;
constexpr uint32_t checksum32_seed = 0x45982738u;

// Bytes of run-length encoded bits up to and including the end-of-bitmap escape, at most
// `available` (bits without that escape end where the bits end).
size_t run_length_extent(const uint8_t* bits, size_t available, bool four_bits);
