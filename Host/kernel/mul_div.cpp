// MulDiv: a product of two 32-bit values divided by a third through 64 bits, rounded to the
// nearest integer with halves away from zero; -1 for a zero divisor or a result that does not
// fit 32 bits.
#include <windows.h>

#include <cstdint>

extern "C" int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
  int64_t divisor = nDenominator;
  bool negative = (product < 0) != (divisor < 0);
  uint64_t magnitude = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  uint64_t by = divisor < 0 ? 0 - static_cast<uint64_t>(divisor) : static_cast<uint64_t>(divisor);
  uint64_t rounded = (magnitude + by / 2) / by;
  if (rounded > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
  return negative ? static_cast<int>(0 - rounded) : static_cast<int>(rounded);
}
