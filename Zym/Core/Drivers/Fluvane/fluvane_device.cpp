#include "fluvane_device.h"

#include <new>

FluvaneDevice::FluvaneDevice() : DriverDevice(u"Fluvane", 1) {
  engine_ = new (std::nothrow) EciEngine(this, &sample_rate_);
  if (engine_ != nullptr) add_port(engine_);
}

void FluvaneDevice::CreateUnit(int, DevicePort*) {
  // FIXME: make the synthesiser unit over the engine here, once the synthesiser context exists.
}
