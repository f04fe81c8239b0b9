// The applications running on the phone: one Applic per program file with the processes that
// run it (ApplicProcess), built from a process snapshot and refreshed when detection meets an
// unknown process. The library's own application, the placeholder for windows of unknown
// processes and the current application are tracked. process_lock guards the list.
#pragma once

#include <windows.h>

#include "class_pools.h"
#include "list3.h"

class Applic;
class AtlasRule;
class Detect_Atlas;
class HookThread;
class Output_Atlas;

// Applic flags.
constexpr DWORD APPLIC_OWN = 1;
constexpr DWORD APPLIC_CONSOLE = 2;
constexpr DWORD APPLIC_WINDOW_THREAD = 4;
constexpr DWORD APPLIC_OUTPUT_CANDIDATES = 8;
constexpr DWORD APPLIC_DETECT_CANDIDATES = 16;
constexpr DWORD APPLIC_LISTED = 64;
constexpr DWORD APPLIC_UNKNOWN = 128;
constexpr DWORD APPLIC_PROCESS_ADDED = 0x100;
constexpr DWORD APPLIC_STALE = 0x1000;
constexpr DWORD APPLIC_STALE_TWICE = 0x2000;
constexpr DWORD APPLIC_SCAN_MARK_1 = 0x10000000;
constexpr DWORD APPLIC_SCAN_MARK_2 = 0x20000000;

// ApplicProcess flags.
constexpr DWORD PROCESS_ENTRY_OWN = 1;
constexpr DWORD PROCESS_ENTRY_INITIAL = 2;
constexpr DWORD PROCESS_ENTRY_UNKNOWN = 4;
constexpr DWORD PROCESS_ENTRY_STALE = 0x1000;

constexpr int MODULE_PATH_LENGTH = 260;

class ApplicProcess : public List3, public ClassPooled<ApplicProcess, POOL_APPLICPROCESS> {
 public:
  ApplicProcess(Applic* owner, DWORD process_id, DWORD thread_id);
  ~ApplicProcess() override;

  Applic* owner;
  HookThread* agent = nullptr;
  LONG uses = 0;
  DWORD flags = PROCESS_ENTRY_INITIAL;
  DWORD created_mark = 1;
  DWORD created;
  DWORD process_id;
  DWORD thread_id;

  ApplicProcess* next_entry() const { return static_cast<ApplicProcess*>(next); }
};

class Applic : public List3, public ClassPooled<Applic, POOL_APPLIC> {
 public:
  Applic(LIST3* list, const char* lowered_path, const char* command_line);
  ~Applic() override;

  // Detection map: get_detect_atlas; flag 16 when the map has a next candidate.
  void set_detect_atlas();
  // Output map: the reader's callback; flag 8 when it reports the map found.
  void set_output_atlas();
  // Reads the version resource of the module (and clears both maps).
  void read_version_info();
  // The file name, or the module path when the application has no file name, or when its
  // flags masked with `mask` equal `value` and another application has the same file name.
  const char* module_name(DWORD mask, DWORD value) const;

  LONG references = 0;
  ApplicProcess* process_cursor = nullptr;
  char module_path[MODULE_PATH_LENGTH] = {};
  DWORD flags = 0;
  char* file_name = nullptr;
  DWORD file_version[2] = {};  // least significant word first
  WCHAR* company = nullptr;
  WCHAR* description = nullptr;
  WCHAR* product = nullptr;
  WCHAR* command_line = nullptr;
  DWORD language = 0;
  LIST3 processes = {};
  Detect_Atlas* detect_atlas = nullptr;
  Output_Atlas* output_atlas = nullptr;

  Applic* next_applic() const { return static_cast<Applic*>(next); }
  ApplicProcess* first_process() const { return static_cast<ApplicProcess*>(processes.first); }
};

// What map choice needs of the maps and of the reader: the detection map of an application
// (get_detect_atlas), the reader's output map (with its found flag), and whether an
// application rule matches an application by identity (AtlasRule::match). The maps' own
// choice is installed from the start; null gives it back.
struct APPLIC_MAP_CHOICE {
  Detect_Atlas* (*detect_atlas)(Applic* application);
  Output_Atlas* (*output_atlas)(Applic* application, int* found);
  int (*rule_matches)(AtlasRule* rule, Applic* application);
};
void set_applic_map_choice(const APPLIC_MAP_CHOICE* choice);

// The list's life: made from a snapshot at the reader's start, gone at its end.
int process_init();
void process_cleanup();
void refresh_applications();
Applic* register_process(const char* module_path, const char* command_line, DWORD process_id,
                         DWORD thread_id, DWORD extra);

// The recursive list lock (two sides: the detection thread, every other thread together).
void process_lock();
void process_unlock();
// Names the detection thread for the lock (0: none runs); the detection thread's start sets it.
void set_process_lock_thread(DWORD detection_thread_id);
DWORD process_lock_detection_count();
DWORD process_lock_other_count();

// The tracked applications, without a reference added.
Applic* self_applic();
Applic* unknown_applic();
Applic* applic_now();
Applic* current_applic();
Applic* first_application();

Applic* open_applic(Applic* application);
void close_applic(Applic** application);
Applic* set_applic(Applic* application);
Applic* set_applic(HWND window);
// The application of the front window that is not the library's own, with a reference; the
// unknown application when none.
Applic* topmost_applic();
void list_current_applications(DWORD mark);
void unlist_current_applications(DWORD mark);
Applic* find_applic(AtlasRule* rule);
// The module name of an application; "" for null.
const char* applic_module_name(const Applic* application, DWORD mask, DWORD value);
void application_detect_atlas_link();
void application_output_atlas_link();

Applic* find_process_applic(DWORD process_id, DWORD thread_id);
ApplicProcess* find_process_entry(DWORD process_id, DWORD thread_id);
ApplicProcess* open_process_entry(DWORD process_id, DWORD thread_id);
ApplicProcess* use_process_entry(ApplicProcess* entry);
void close_process_entry(ApplicProcess** entry);
ApplicProcess* own_process_entry();
ApplicProcess* unknown_process_entry();
Applic* own_process_applic();
Applic* unknown_process_applic();
DWORD last_window_process();
DWORD last_refresh_tick();
void link_agent_to_processes(HookThread* agent, DWORD process_id);
void unlink_agent_from_processes(HookThread* agent);
void UniversalDrives(DWORD on);

// The counting that areas and detection records use (adapters of the calls above).
void hold_applic_reference(Applic* application);
void release_applic_reference(Applic* application);
void use_process_entry_reference(ApplicProcess* entry);
void close_process_entry_reference(ApplicProcess* entry);
Applic* process_entry_owner(ApplicProcess* entry);

// The command line kept for a new application (null when none); the caller deletes it.
WCHAR* applic_command_line(const char* file_name, const char* command_line);
