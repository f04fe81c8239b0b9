// The fault log: a plain log file and, once per process, a report of the first unexpected
// exception, both 8-bit text files in the flash folder named in the registry (the root folder
// when none is named or it cannot take the file).
#pragma once

#include <windows.h>

#include <guarded_section.h>

// Appends `text` to the report while a report is being written, else to "qvl_log.txt". The
// first write in the process creates the file anew with its header.
void log_write(const char* text);
// Writes the device's model, platform type and processor.
void log_device_info();
// The exception filter's body: writes the report (once per process, playing
// "\exception1.wav") and gives EXCEPTION_EXECUTE_HANDLER; EXCEPTION_CONTINUE_SEARCH for every
// later exception. `first_line` and `last_line` (both non-zero) bound the guarded code.
int exception_handler(const EXCEPTION_POINTERS* exception, const char* source_file,
                      const char* function_name, int first_line, int last_line);

// Runs body(context) at a thread or entry boundary; a fault inside it is handed to
// exception_handler with the fault's code and addresses, and the call then returns FALSE.
BOOL run_guarded(void (*body)(void*), void* context, const char* source_file,
                 const char* function_name, int first_line, int last_line);
// The same report for a fault that a guarded section of the caller's own caught.
void report_guarded_fault(const GUARDED_FAULT& fault, const char* source_file, const char* function_name,
                          int first_line, int last_line);

// The report file's number for a local time: month + day + hour + minute + second.
int report_number(const SYSTEMTIME& time);
