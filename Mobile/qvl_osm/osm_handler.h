// The record pump and the link functions around it: the detection thread fetches drawing
// records into the fetch buffer and runs the pump, which applies them to the model one by one
// and numbers them with a 16-bit counter that other parts wait on.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <osm_escape.h>

// Applies pending records up to the record number in the low word of message's lParam (when
// its message number is non-zero), else all of them. Nothing happens in client mode.
EXTERN_C void handle_osm_messages(unsigned long flags, void* location, const MSG* message);
// 0 without a model; 1 at once while records are pending; otherwise fetches (with `retry`,
// once more after letting drawing go on at a lower priority of `thread`) and gives 1.
EXTERN_C int get_osm_messages(int retry, HANDLE thread);
// 1 when nothing is pending, the link is stopped or the record counter has reached `number`
// (modulo 65536); 0 otherwise.
EXTERN_C int osm_message_reached(uint16_t number);
// Clears the stopped flag and opens the link with the fetch buffer; the link's result code.
EXTERN_C int osm_nt_initilise(int off, HWND window, osm_version* version);
EXTERN_C void stop_messages(void);
EXTERN_C void start_messages(void);
EXTERN_C void pause_messages(void);
EXTERN_C void resume_messages(void);
EXTERN_C void stop_sr(void);
EXTERN_C void start_sr(void);
EXTERN_C void report_syscolour(int index);
// Stops the records and closes the link.
EXTERN_C void osm_close(void);
// Hands the detection window and the shared block to the message monitor; 0 when the monitor
// library is not there.
EXTERN_C int connect_osm_to_winhook(HWND window);

// Fetches and applies records until the interceptor holds no more, drops the poll messages
// waiting for `window` and arms the poll again, as the detection thread does once it has taken
// the records.
void apply_all_records(HWND window);

// The records of one type (OSM_MSG_TEXT, ...) applied since the library loaded; 0 for a type
// that does not exist. For the test that follows a key's drawing on the running phone.
EXTERN_C DWORD osm_records_applied(DWORD type);
// The model's record number (records applied since osm_init, modulo 65536).
uint16_t osm_record_counter();
// osm_init: the record counter and the read offset start again at 0.
void reset_record_counter();
// Close_model: the pump drops its kept payloads and saved records.
void close_record_pump();
