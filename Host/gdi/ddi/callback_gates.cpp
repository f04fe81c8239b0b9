#include "gdi/ddi/callback_gates.h"

#include "gdi/ddi/fixed_mapping.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace host::gdi {
namespace {

constexpr size_t page_size = 4096;
constexpr size_t gate_size = 8;

// A gate is `jmp dword ptr [slot]` (FF 25 and the slot's 32-bit address), padded with int3.
struct GatePage {
  uint8_t gates[callback_gate_count][gate_size];
  uint32_t slots[callback_gate_count];
};
static_assert(sizeof(GatePage) <= page_size);

void write_gate(GatePage& page, size_t index, void* target) {
  uint8_t* gate = page.gates[index];
  auto slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&page.slots[index]));
  gate[0] = 0xFF;
  gate[1] = 0x25;
  std::memcpy(gate + 2, &slot, sizeof(slot));
  gate[6] = gate[7] = 0xCC;
  page.slots[index] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target));
}

}  // namespace

void route_through_gates(void** entries, size_t count) {
  static_assert(sizeof(void*) == sizeof(uint32_t), "the gates are 32-bit code");
  if (count > callback_gate_count) return;
  // Above the engine's table heap and its other candidates' ranges.
  void* mapped = map_at_fixed_address(page_size, {0x00180000, 0x00280000, 0x00480000, 0x01080000,
                                                  0x04080000});
  if (mapped == nullptr) return;
  auto* page = static_cast<GatePage*>(mapped);
  std::memset(page->gates, 0xCC, sizeof(page->gates));
  for (size_t i = 0; i < count; ++i)
    if (entries[i] != nullptr) write_gate(*page, i, entries[i]);
  if (mprotect(mapped, page_size, PROT_READ | PROT_EXEC) != 0) {
    munmap(mapped, page_size);
    return;
  }
  for (size_t i = 0; i < count; ++i)
    if (entries[i] != nullptr) entries[i] = page->gates[i];
}

}  // namespace host::gdi
