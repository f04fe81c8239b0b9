// One call into the graphics engine: it holds the engine lock and, while the graphics process
// runs, runs the calling thread inside that process, as the platform's graphics calls do. The
// display driver and any filter in its table are called under it.
#pragma once

#include "gdi/gdi_objects.h"
#include "gdi/process/process_migration.h"

namespace host::gdi {

class GraphicsCall {
 public:
  GraphicsCall();

 private:
  std::unique_lock<RecursiveFutexLock> lock_;
  ProcessMigration migration_;
};

}  // namespace host::gdi
