// The library's start-up by the reader: the callbacks into the reader with their defaults,
// the class pools, type sets, window kinds and record schemas; the detection side's start
// and stop (osm_startup, osm_shutdown) with the display interceptor's check and loading;
// and the window scan that makes every process run once so that the agents come and go.
#pragma once

#include <windows.h>

class Applic;
class Area;
class Output_Atlas;

// The reader's callbacks (a null one takes the library's default where it has one).
typedef unsigned char (*SIT_CALLBACK_1)(void* unused, long value);
typedef int (*SIT_GRAPHICS_LEARNING)(void);
typedef Output_Atlas* (*SIT_OUTPUT_ATLAS)(Applic* application, int* other_maps);
typedef void (*SIT_KEY_STATISTICS)(unsigned long command_id);
typedef WCHAR* (*SIT_PROMPT_TEXT)(unsigned long prompt);
typedef void (*SIT_CONTROL_TEXT)(WCHAR** window_text, int control_id);
typedef WCHAR* (*SIT_SPOKEN_TEXT)(Area* area);

// osm_startup's codes besides those of the model and its link.
constexpr int OSM_STARTUP_NO_THREAD = 7;
constexpr int OSM_STARTUP_THREAD_ENDED = 8;     // the thread ended before its window existed
constexpr int OSM_STARTUP_NO_WINDOW_YET = 9;    // the window did not come within the wait
constexpr DWORD OSM_STARTUP_WINDOW_WAIT_MS = 30000;

// The interceptor's verdicts.
constexpr DWORD INTERCEPTOR_GOOD = 0;
constexpr DWORD INTERCEPTOR_NOT_WORKING = 1;
constexpr DWORD INTERCEPTOR_MISSING_OR_OLD = 2;
constexpr DWORD INTERCEPTOR_FIRST_GOOD_BUILD = 2007;

extern "C" {
void qvl_sit_dll_startup(SIT_CALLBACK_1 callback1, SIT_GRAPHICS_LEARNING graphics_learning,
                         SIT_OUTPUT_ATLAS output_atlas, SIT_KEY_STATISTICS key_statistics,
                         SIT_PROMPT_TEXT prompt_text, SIT_CONTROL_TEXT control_text);
void qvl_sit_dll_fullspeech_startup(SIT_SPOKEN_TEXT spoken_text);
void qvl_sit_dll_closedown(void);

int osm_startup(WCHAR* path, WCHAR* path2, int (*unused)(void), long x, long y, int client_mode);
void osm_shutdown(void);
int correct_smartphone_interceptor(void);
int fast_user_switch_osm_reinit(void);
int video_intercepted(void);
void window_scan(unsigned long mark);

extern DWORD interceptor_fail;
extern DWORD interceptor_ok;
extern DWORD interceptor_build;
extern DWORD end_session;  // set by the reader after the session end message
}

// What the rest of the library asks of the callbacks.
int graphics_learning();
Output_Atlas* reader_output_atlas(Applic* application, int* other_maps);
void report_command_key(unsigned long command_id);
// The prompt's text, or null when the reader has none.
const WCHAR* reader_prompt_text(unsigned long prompt);
// Offers a title-less control of the library's own process to the reader.
void offer_control_text(WCHAR** window_text, int control_id);
int library_started();
// The process that ran the library's start-up last (0 before any): the reader's.
DWORD starting_process();
int fullspeech_started();

// The area-type sets and window kinds of the start-up; forgotten at close-down.
void build_type_tables();
void forget_type_tables();

// Runs SetupStructure over every field table of the library; once per start-up.
void setup_map_tables();
// The tables it handles (for the tests): rows and table, in order.
struct MAP_TABLE {
  struct ATLAS_LINE* lines;
  int rows;
};
int map_table_count();
const MAP_TABLE* map_tables();
// The window rule's table (kept apart for the name its header brings).
MAP_TABLE window_rule_map_table();
