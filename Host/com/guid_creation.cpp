// CoCreateGuid: random version-4 GUIDs, or the ones a test queued beforehand.
#include <host/com_switches.h>
#include <objbase.h>

#include <deque>
#include <mutex>
#include <random>

namespace host {
namespace {

struct GuidSource {
  std::mutex lock;
  std::deque<GUID> queued;
  std::mt19937 generator{std::random_device{}()};
};

GuidSource& guid_source() {
  static auto* source = new GuidSource;
  return *source;
}

// A random GUID with the version (4) and variant (10xx) bits of a random GUID.
GUID random_guid(std::mt19937& generator) {
  GUID guid;
  guid.Data1 = generator();
  DWORD word = generator();
  guid.Data2 = static_cast<WORD>(word);
  guid.Data3 = static_cast<WORD>(((word >> 16) & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; i += 4) {
    DWORD bytes = generator();
    for (int j = 0; j < 4; ++j) guid.Data4[i + j] = static_cast<BYTE>(bytes >> (8 * j));
  }
  guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80);
  return guid;
}

}  // namespace

void queue_next_guids(const GUID* guids, int count) {
  GuidSource& source = guid_source();
  std::lock_guard hold(source.lock);
  for (int i = 0; i < count; ++i) source.queued.push_back(guids[i]);
}

void clear_queued_guids() {
  GuidSource& source = guid_source();
  std::lock_guard hold(source.lock);
  source.queued.clear();
}

}  // namespace host

extern "C" HRESULT WINAPI CoCreateGuid(GUID* pguid) {
  if (pguid == nullptr) return E_INVALIDARG;
  host::GuidSource& source = host::guid_source();
  std::lock_guard hold(source.lock);
  if (!source.queued.empty()) {
    *pguid = source.queued.front();
    source.queued.pop_front();
  } else {
    *pguid = host::random_guid(source.generator);
  }
  return S_OK;
}
