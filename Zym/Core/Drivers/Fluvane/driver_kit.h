// The driver kit: the device base from which a speech or Braille driver is built. A device
// holds the driver's registry settings, its ports (how the hardware or engine is reached) and
// its units (what the server sees), polls its units on a 120 ms timer, detects units on its
// ports, answers the control entry point and runs the configuration dialog.
#pragma once

#include <windows.h>

#include "zym_protocol.h"

class DriverDevice;

// Codes the driver entry points answer.
enum DriverResult : DWORD {
  DRIVER_OK = 0,
  DRIVER_FAULT = 1,
  DRIVER_NO_UNIT = 2,
  DRIVER_ALREADY_OPEN = 4,
  DRIVER_NO_PARAMETER = 5,
  DRIVER_NO_LANGUAGE = 6,
  DRIVER_NO_ENTRY = 8,
  DRIVER_NO_VOICE = 9,
  DRIVER_FAILED = 13,
  DRIVER_OUT_OF_RANGE = 16,
  DRIVER_NOT_OPEN = 17,
};

// Dialog resources and controls of the kit's configuration dialog.
enum : WORD {
  IDD_DRIVER_CONFIGURATION = 900,
  IDC_CLEAR_CONNECTIONS = 901,
  IDC_FILL_CONNECTIONS = 902,
  IDC_DETECT_AUTOMATIC = 903,
  IDC_DETECT_MANUAL = 904,
  IDC_CONNECTION_LIST = 905,
  IDC_STATUS_OFF = 906,
  IDC_STATUS_ON = 907,
  IDC_DRIVER_INFORMATION = 908,
  IDR_DRIVER_CONFIGURATION_MENU = 915,
};

// A connection through which a device answers (abstract; the engine binding is one).
class DevicePort {
 public:
  explicit DevicePort(DriverDevice* device) : device_(device) {}
  virtual ~DevicePort() = default;
  virtual void Open(HKEY registry_key) = 0;
  virtual BOOL Reset() = 0;
  virtual BOOL Stop() = 0;
  virtual void UnusedSlot4() = 0;
  virtual DWORD Read(BYTE* buffer, DWORD size, DWORD reserved) = 0;
  virtual BOOL IsReady() = 0;
  virtual void UnusedSlot7() = 0;
  virtual BOOL Probe(int mode) = 0;
  virtual void VersionText(WCHAR* buffer, int size) = 0;
  virtual BOOL DialogHook(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;

  DriverDevice* device() const { return device_; }
  int unit_slot() const { return unit_slot_; }
  void set_unit_slot(int slot) { unit_slot_ = slot; }

 private:
  DriverDevice* device_;
  int unit_slot_ = -1;
};

// A synthesiser unit as the kit and the entry points see it; the driver supplies the class.
class SynthesiserUnit {
 public:
  virtual ~SynthesiserUnit() = default;
  virtual DevicePort* port() = 0;
  virtual BOOL is_open() = 0;
  // Works off what the unit has queued (called by the polling timer while it is open).
  virtual void poll() = 0;
  // The unit's line of the information box, ended by a carriage return and line feed.
  virtual void information_line(WCHAR* buffer, int size) = 0;

  virtual DWORD GetCharSet(DWORD kind, WCHAR* buffer, DWORD* count, DWORD language) = 0;
  virtual DWORD QuerySynth(SYNTH_DESCRIPTION* description, DWORD language) = 0;
  virtual DWORD QueryParam(DWORD parameter, PARAM_DESCRIPTION* description) = 0;
  virtual DWORD QueryParamDesc(DWORD parameter, DWORD language, WCHAR* text, DWORD* length) = 0;
  virtual DWORD QueryParamValue(DWORD parameter, DWORD index, LONG* value) = 0;
  virtual DWORD QueryParamChoice(LONG parameter, LONG value, DWORD language, WCHAR* text,
                                 DWORD* length) = 0;
  virtual DWORD GetLangId(DWORD index, DWORD* language) = 0;
  virtual DWORD OpenSynth(DriverDevice* device, int slot) = 0;
  virtual DWORD CloseSynth(DriverDevice* device, int slot) = 0;
  virtual DWORD GetVoice(DWORD voice, LONG* values) = 0;
  virtual DWORD Append(const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values,
                       DWORD flags) = 0;
  virtual DWORD Mute(DriverDevice* device, int slot) = 0;
  virtual DWORD Speak(DWORD index_mark, DWORD flags) = 0;
  virtual DWORD Index(DWORD* last_index_mark, DWORD* speaking) = 0;
};

// A Braille unit as the kit sees it; no driver built here has one.
class BrailleUnit {
 public:
  virtual ~BrailleUnit() = default;
  virtual DevicePort* port() = 0;
  virtual BOOL is_open() = 0;
  virtual void poll(DWORD tick_time) = 0;
  virtual void close() = 0;
  virtual void information_line(WCHAR* buffer, int size) = 0;
};

// An entry of the dialog's connection list: its port (none for "No Display"), a second word
// and its name, which it owns.
class ConnectionItem {
 public:
  ConnectionItem(DevicePort* port, LONG word, const WCHAR* name);
  virtual ~ConnectionItem();
  ConnectionItem(const ConnectionItem&) = delete;
  ConnectionItem& operator=(const ConnectionItem&) = delete;

  DevicePort* port() const { return port_; }
  LONG word() const { return word_; }
  const WCHAR* name() const { return name_; }

 private:
  DevicePort* port_;
  LONG word_;
  WCHAR* name_;
};

constexpr UINT DRIVER_TIMER_PERIOD_MS = 120;
constexpr DWORD DRIVER_POLL_BYTES = 256;

class DriverDevice {
 public:
  DriverDevice(const WCHAR* name, int capacity);
  virtual ~DriverDevice();
  DriverDevice(const DriverDevice&) = delete;
  DriverDevice& operator=(const DriverDevice&) = delete;

  virtual void Detect(int mode);
  virtual BOOL PortIsFree(DevicePort* port);
  virtual DWORD Configure();
  virtual void ShowInformation();
  virtual void AddUnit(int slot, SynthesiserUnit* synthesiser, BrailleUnit* braille);
  virtual void Initialise(const WCHAR* key_path, DWORD reserved);
  virtual void CloseDown();
  virtual DWORD Control(DWORD code, DWORD reserved);
  virtual INT_PTR DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual void PollPort(int slot);
  virtual void AfterInitialise() {}
  virtual BOOL ProbePort(DevicePort* port, int mode) = 0;
  virtual BOOL UnusedHook14() { return TRUE; }
  virtual void CreateUnit(int slot, DevicePort* port) = 0;
  virtual void PortInput(int /*slot*/, BYTE /*byte*/) {}
  virtual void UnusedHook17() {}
  virtual BOOL ProcessQueueItem(SynthesiserUnit* /*unit*/) { return FALSE; }

  // Ports are owned by the device from here on.
  void add_port(DevicePort* port);
  // The polling timer's tick: polls every open unit and reads its port.
  void on_timer_tick(DWORD tick_time);

  const WCHAR* name() const { return name_; }
  const WCHAR* module_folder() const { return module_folder_; }
  HKEY registry_key() const { return registry_key_; }
  int capacity() const { return capacity_; }
  int unit_count() const { return unit_count_; }
  SynthesiserUnit* synthesiser(int slot) const;
  BrailleUnit* braille(int slot) const;
  int port_count() const { return port_count_; }
  DevicePort* port(int index) const { return ports_[index]; }
  DWORD manual() const { return manual_; }
  DWORD status() const { return status_; }
  LONG connection() const { return connection_; }
  UINT_PTR timer() const { return timer_; }
  HWND configuration_window() const { return configuration_window_; }
  DWORD dialog_result() const { return dialog_result_; }
  void set_dialog_result(DWORD result) { dialog_result_ = result; }

 protected:
  void write_registry_value(const WCHAR* name, DWORD value);
  void read_registry_value(const WCHAR* name, DWORD* value);

 private:
  void open_registry_key(const WCHAR* key_path);
  int port_index(DevicePort* port) const;
  BOOL unit_uses_port(int slot, DevicePort* port) const;
  void set_up_dialog(HWND window);
  void fill_connection_list(HWND window);
  void clear_connection_list(HWND window);
  void enable_connection_list(HWND window);
  void accept_dialog(HWND window);
  BOOL offer_to_ports(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  const WCHAR* name_;
  WCHAR module_folder_[MAX_PATH] = {};
  WCHAR registry_key_path_[MAX_PATH] = {};
  HKEY registry_key_ = nullptr;
  int capacity_;
  int unit_count_ = 0;
  BrailleUnit** braille_units_;
  SynthesiserUnit** synthesiser_units_;
  int port_count_ = 0;
  DevicePort** ports_ = nullptr;
  DWORD manual_ = 0;
  DWORD status_ = 0;
  LONG connection_ = -1;
  UINT timer_period_ = DRIVER_TIMER_PERIOD_MS;
  UINT_PTR timer_ = 0;
  HWND configuration_window_ = nullptr;
  DWORD dialog_result_ = 0;
};

// The driver library's module handle and its one device (set by the module entry).
extern HMODULE driver_module;
extern DriverDevice* driver_device;

// An INI value with escapes: a backslash and four hexadecimal digits give that character, a
// backslash and any other character gives that character. The key is a format when it holds a
// percent sign; the default is one when `default_is_format`. The answer stays valid until the
// next call.
const WCHAR* ReadIniEscaped(const WCHAR* file, const WCHAR* section, const WCHAR* key_format,
                            int number, const WCHAR* default_value, BOOL default_is_format);
// The same on a file read once (ini_text.h), for many values of one file.
struct IniText;
const WCHAR* ReadIniEscaped(const IniText& text, const WCHAR* section, const WCHAR* key_format,
                            int number, const WCHAR* default_value, BOOL default_is_format);
