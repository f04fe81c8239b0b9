// The driver's one device: the kit's device with the engine binding as its only port and one
// synthesiser unit over it.
#pragma once

#include "synth_context.h"

class FluvaneDevice : public DriverDevice {
 public:
  FluvaneDevice();
  // The units close while the device is still whole, so that their engine calls reach it.
  ~FluvaneDevice() override;

  void AfterInitialise() override;
  // The engine is the device: whenever the engine is ready, a device answers.
  BOOL ProbePort(DevicePort*, int) override { return TRUE; }
  void CreateUnit(int slot, DevicePort* port) override;
  BOOL ProcessQueueItem(SynthesiserUnit* unit) override;
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

  EciEngine* engine() const { return engine_; }
  DWORD sample_rate() const { return sample_rate_; }
  UINT code_page() const { return code_page_; }

 private:
  BOOL process_command(SynthContext& unit, const QueuedCommand& command);
  BOOL set_language(int language);
  void load_dictionaries(const int* codes, int count);
  void set_up_configuration(HWND window);
  void accept_configuration(HWND window);

  DWORD sample_rate_ = 1;
  UINT code_page_ = 0;
  EciEngine* engine_;
};

// Dialog resources and controls of the driver's own additions to the configuration dialog.
enum : WORD {
  IDC_SAMPLE_RATE = 1020,
  IDC_DICTIONARY_EDITOR = 1021,
};
