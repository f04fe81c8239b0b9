// Preloaded into a sanitized 32-bit program (a test, a build step or a fuzz target) that runs
// under the emulator, never on the device: reserves the free address space below 16 MiB and
// above 0xbfe00000 before the program's own code runs. The emulator hands out addresses there,
// from the top down, that the address sanitizer of a 32-bit program does not count as memory,
// and it stops on its own check when a block, stack or library lies there.
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static const unsigned long page = 0x1000;
static const unsigned long lowest_mappable = page;  // the emulator maps below 64 KiB too
static const unsigned long low_end = 0x1000000;
static const unsigned long high_start = 0xbfe00000;

static char maps[1 << 16];

// Maps [start, end), free in the listing read just before, inaccessible. The emulator knows no
// request that fails where something is mapped already, so the listing decides. A range the
// emulator refuses (beyond the guest's space) is tried again in halves, down to a page.
static void reserve(unsigned long start, unsigned long end) {
  if (start >= end) return;
  void* got = mmap((void*)start, end - start, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
  if (got != MAP_FAILED || end - start <= page) return;
  unsigned long middle = start + ((end - start) / 2 & ~(page - 1));
  reserve(start, middle);
  reserve(middle, end);
}

// Reserves the gap [from, to) where it overlaps one of the two ranges.
static void reserve_gap(unsigned long from, unsigned long to) {
  reserve(from > lowest_mappable ? from : lowest_mappable, to < low_end ? to : low_end);
  if (to > high_start) reserve(from > high_start ? from : high_start, to);
}

static unsigned long hex_at(const char** at) {
  unsigned long value = 0;
  for (;; ++*at) {
    char c = **at;
    if (c >= '0' && c <= '9') value = value * 16 + (unsigned long)(c - '0');
    else if (c >= 'a' && c <= 'f') value = value * 16 + (unsigned long)(c - 'a' + 10);
    else return value;
  }
}

__attribute__((constructor)) static void reserve_free_address_space(void) {
  // The programs that the target starts (the symboliser, a 64-bit program) are not preloaded.
  unsetenv("LD_PRELOAD");
  int file = open("/proc/self/maps", O_RDONLY);
  if (file < 0) return;
  size_t length = 0;
  for (ssize_t got; length + 1 < sizeof maps &&
                    (got = read(file, maps + length, sizeof maps - 1 - length)) > 0;)
    length += (size_t)got;
  close(file);
  maps[length] = 0;
  // The listing is in address order: each line's start ends the gap that the line before left.
  unsigned long previous_end = 0;
  for (const char* at = maps; *at != 0;) {
    unsigned long start = hex_at(&at);
    if (*at != '-') break;
    ++at;
    unsigned long end = hex_at(&at);
    reserve_gap(previous_end, start);
    previous_end = end;
    while (*at != 0 && *at != '\n') ++at;
    if (*at == '\n') ++at;
  }
  reserve_gap(previous_end, 0xFFFFF000ul);
}
