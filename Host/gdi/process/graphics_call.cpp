#include "gdi/process/graphics_call.h"

#include "gdi/process/graphics_process_state.h"

namespace host::gdi {

GraphicsCall::GraphicsCall() : lock_(gdi_lock()), migration_(graphics_process_locked()) {}

}  // namespace host::gdi
