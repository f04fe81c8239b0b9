/* Preloaded into a sanitized 32-bit program run by qemu-i386 (never on the device): the
 * emulator gives a 32-bit guest the whole 4 GiB, and places its mappings from the top down,
 * but AddressSanitizer's shadow covers only the addresses below 0xc0000000 and above its own
 * low boundary; a block, stack or library placed outside them stops the program on the
 * sanitizer's own CHECK. Before the program's main runs, every range still free there is
 * reserved (no access, no memory behind it), so later mappings land where the shadow covers. */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/mman.h>

static const unsigned long low_end = 0x01000000ul;   /* below 16 MiB */
static const unsigned long high_start = 0xbfe00000ul; /* the top of the covered range */
static const unsigned long page = 0x1000ul;

static void reserve(unsigned long start, unsigned long end) {
  if (start < page) start = page;
  if (end <= start) return;
  mmap((void*)start, end - start, PROT_NONE,
       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
}

/* The gaps between the mappings /proc/self/maps lists, cut to the two ranges. */
static void reserve_free_ranges(void) {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (maps == NULL) return;
  unsigned long gap_start = 0, start = 0, end = 0;
  char line[512];
  while (fgets(line, sizeof line, maps) != NULL) {
    if (sscanf(line, "%lx-%lx", &start, &end) != 2) continue;
    if (gap_start < low_end) reserve(gap_start, start < low_end ? start : low_end);
    if (start > high_start) reserve(gap_start > high_start ? gap_start : high_start, start);
    gap_start = end;
  }
  fclose(maps);
  if (gap_start != 0 && gap_start < 0xfffff000ul)
    reserve(gap_start > high_start ? gap_start : high_start, 0xfffff000ul);
}

__attribute__((constructor)) static void reserve_uncovered_address_space(void) { reserve_free_ranges(); }
