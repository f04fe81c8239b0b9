#include "gdi/process/process_migration.h"

namespace host::gdi {

ProcessMigration::ProcessMigration(const ProcessRef& target) {
  if (!target) return;
  Thread& thread = Thread::current();
  // Only the thread itself moves itself, so it reads where it is without the lock.
  if (thread.process == target) return;
  KernelGuard guard(kernel_lock());
  home_ = std::move(thread.process);
  thread.process = target;
  thread_ = &thread;
}

ProcessMigration::~ProcessMigration() {
  if (!home_) return;
  KernelGuard guard(kernel_lock());
  thread_->process = std::move(home_);
}

}  // namespace host::gdi
