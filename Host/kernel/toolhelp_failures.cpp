// The failure switch of the tool help snapshots and the program file behind a process handle.
#include <host/toolhelp_switches.h>

#include <atomic>

#include "kernel/internal/process_image.h"
#include "kernel/internal/snapshot_failures.h"
#include "kernel/internal/thread.h"

namespace host {
namespace {

std::atomic<int> snapshot_failures{0};

}  // namespace

void fail_next_toolhelp_snapshots(int count) { snapshot_failures.store(count > 0 ? count : 0); }

bool snapshot_should_fail() {
  int left = snapshot_failures.load();
  while (left > 0)
    if (snapshot_failures.compare_exchange_weak(left, left - 1)) return true;
  return false;
}

bool process_image_path(HMODULE handle, std::u16string* path) {
  auto process = handle_lookup_as<Process>(reinterpret_cast<HANDLE>(handle));
  if (!process) return false;
  *path = process->image_path;
  return true;
}

}  // namespace host
