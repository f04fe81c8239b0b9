// One driver library known to the server: where it is, whether it is enabled and loaded,
// its kinds, and its bound entry points, which the rest of the server reaches only through
// the forwarding operations below (they answer the not-loaded result without calling a
// driver that is not loaded).
#pragma once

#include "driver_interface.h"
#include "server_list.h"

enum DriverType : DWORD {
  DRIVER_TYPE_SYNTH = 1,
  DRIVER_TYPE_BRAILLE = 2,
  DRIVER_TYPE_CRASHED = 4,  // disabled after repeated crashes
};

constexpr int DRIVER_NAME_CHARS = 128;
constexpr int DRIVER_SHORT_NAME_CHARS = 256;
constexpr DWORD DRIVER_NOT_LOADED = 13;  // what a call to a driver that is not loaded answers

class driver : public ServerListNode {
 public:
  // Made listed; reads the settings file and loads the library unless disabled or "/n".
  // A driver whose library cannot be loaded deletes itself: use driver::Create.
  static driver* Create(const WCHAR* name, const WCHAR* library_path, ServerListNode** list,
                        DWORD close_seconds, bool external, bool enabled, DWORD type);
  ~driver() override;

  // 1 when the library is loaded, bound and initialised.
  BOOL Load();
  void Unload();

  DWORD type() const { return type_; }
  void mark_type(DWORD bits) { type_ |= bits; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  bool external() const { return external_; }
  bool loaded() const { return loaded_; }
  DWORD crash_count() const { return crash_count_; }
  void reset_crash_count() { crash_count_ = 0; }
  bool configuring() const { return configuring_; }
  void set_configuring(bool configuring) { configuring_ = configuring; }
  DWORD close_time() const { return close_time_; }
  const WCHAR* display_name() const { return display_name_; }
  const WCHAR* short_name() const { return short_name_; }
  const WCHAR* library_path() const { return library_path_; }
  const WCHAR* registry_key() const { return registry_key_; }
  const DriverEntryPoints& entry_points() const { return entry_; }
  bool is_synth() const { return (type_ & DRIVER_TYPE_SYNTH) != 0; }
  bool is_braille() const { return (type_ & DRIVER_TYPE_BRAILLE) != 0; }

  // Forwarding operations: the entry point's result, or the not-loaded result (13; 0 for
  // the control entry points) when the driver is not loaded or lacks the entry point.
  void SyndInitialise(const WCHAR* key_path, DWORD reserved);
  void SyndCloseDown();
  DWORD SyndControl(DWORD code);
  DWORD SyndGetCharSet(DWORD unit, DWORD kind, WCHAR* buffer, DWORD* count, DWORD language);
  DWORD SyndQuerySynth(DWORD unit, SYNTH_DESCRIPTION* description, DWORD language);
  DWORD SyndQueryParam(DWORD unit, DWORD parameter, PARAM_DESCRIPTION* description);
  DWORD SyndQueryParamDesc(DWORD unit, DWORD parameter, DWORD language, WCHAR* text,
                           DWORD* length);
  DWORD SyndQueryParamValue(DWORD unit, DWORD parameter, DWORD index, LONG* value);
  DWORD SyndQueryParamChoice(DWORD unit, LONG parameter, LONG value, DWORD language, WCHAR* text,
                             DWORD* length);
  DWORD SyndGetLangId(DWORD unit, DWORD index, DWORD* language);
  DWORD SyndOpenSynth(DWORD unit);
  DWORD SyndCloseSynth(DWORD unit);
  DWORD SyndGetVoice(DWORD unit, DWORD voice, LONG* values);
  DWORD SyndGetDefaultVoice(DWORD unit, DWORD language, LONG* values);
  DWORD SyndAppend(DWORD unit, const WCHAR* text, DWORD length, DWORD index_mark,
                   const LONG* values, DWORD flags);
  DWORD SyndMute(DWORD unit);
  DWORD SyndSpeak(DWORD unit, DWORD index_mark, DWORD flags);
  DWORD SyndIndex(DWORD unit, DWORD* last_index_mark, DWORD* speaking);
  void BrldInitialise(const WCHAR* key_path, DWORD reserved);
  void BrldCloseDown();
  DWORD BrldControl(DWORD code);
  DWORD BrldOpenBraille(DWORD unit, BrailleKeyCallback callback, void* context);
  DWORD BrldCloseBraille(DWORD unit);
  DWORD BrldGetLangId(DWORD unit, DWORD index, DWORD* language);
  DWORD BrldQueryBraille(DWORD unit, BRAILLE_DESCRIPTION* description, DWORD language);
  DWORD BrldSetDisplay(DWORD unit, const WORD* display_cells, const WORD* status_cells);
  DWORD BrldClearDisplay(DWORD unit);
  DWORD BrldSetCursor(DWORD unit, DWORD position, WORD form, DWORD option);
  DWORD BrldQueryButton(DWORD unit, DWORD button, WCHAR* text, DWORD* length, DWORD language);
  DWORD BrldIsKeyValid(DWORD unit, DWORD key);
  DWORD BrldGetButtonCombination(DWORD unit, DWORD key, DWORD* combination);
  DWORD BrldQueryBrailleEx(DWORD unit, BRAILLE_DESCRIPTION_EX* description, DWORD* size,
                           DWORD language);
  DWORD BrldQueryStrip(DWORD unit, DWORD strip, STRIP_DESCRIPTION* description, DWORD* size,
                       DWORD language);
  DWORD BrldSetDisplayStrip(DWORD unit, DWORD strip, const WORD* cells);
  DWORD BrldClearDisplayStrip(DWORD unit, DWORD strip);
  DWORD BrldSetCursorStrip(DWORD unit, DWORD strip, DWORD position, WORD form, DWORD option);
  DWORD BrldQueryButtonStrip(DWORD unit, DWORD strip, DWORD button, WCHAR* text, DWORD* length,
                             DWORD language);
  DWORD BrldIsKeyValidStrip(DWORD unit, DWORD strip, const BYTE* keys);
  DWORD BrldGetButtonCombinationStrip(DWORD unit, DWORD key, DWORD* strip, BYTE* keys);
  void DrvrSetNotify(DriverEventCallback callback, void* context);

 private:
  driver(const WCHAR* name, const WCHAR* library_path, ServerListNode** list,
         DWORD close_seconds, bool external, bool enabled, DWORD type);
  // Settings and loading at construction; false when the driver must not stay listed.
  bool Start();
  void ReadSettings();
  BOOL BindEntryPoints();
  bool bind_set(const WCHAR* const* names, int count);
  bool bind(const WCHAR* name);

  DWORD type_;
  bool enabled_;
  bool external_;
  bool loaded_ = false;
  DWORD crash_count_ = 0;
  WCHAR display_name_[DRIVER_NAME_CHARS] = {};
  WCHAR short_name_[DRIVER_SHORT_NAME_CHARS] = {};
  WCHAR library_path_[MAX_PATH] = {};
  WCHAR registry_key_[MAX_PATH] = {};
  bool configuring_ = false;
  DWORD close_time_;
  HMODULE library_ = nullptr;
  DriverEntryPoints entry_ = {};
};

// The callback every driver gets through DrvrSetNotify: events 1 to 4 go to the server
// window as WM_ZYM_DRIVER_EVENT (code, driver); other codes are ignored. Answers 0.
DWORD zym_driver_event_callback(void* context, DWORD code);

// Loads a listed driver that is not loaded and, when it reports units, has the server make
// its units again; with no units only the configuration dialog's list is refreshed.
void ReloadDriver(driver* target);

// Lists (and loads) the drivers described by "*.sdi" files one folder below the server
// folder, and notes the path of the driver settings file.
void SearchDriverFiles();
