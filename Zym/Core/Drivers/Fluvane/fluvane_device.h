// The driver's one device: the kit's device with the engine binding as its only port.
#pragma once

#include "eci_engine.h"

class FluvaneDevice : public DriverDevice {
 public:
  FluvaneDevice();

  // The engine is the device: whenever the engine is ready, a device answers.
  BOOL ProbePort(DevicePort*, int) override { return TRUE; }
  void CreateUnit(int slot, DevicePort* port) override;

  EciEngine* engine() const { return engine_; }

 private:
  DWORD sample_rate_ = 1;
  EciEngine* engine_;
};
