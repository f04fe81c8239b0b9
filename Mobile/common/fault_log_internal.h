// The log writer's parts the exception report uses, and the reset its tests need.
#pragma once

// Sends log_write to the report (on) or the log file (off).
void set_report_mode(bool on);
// log_write of a formatted text (up to 511 characters).
void log_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Disarms the exception handler; true when it was armed.
bool disarm_exception_handler();
// Forgets the files opened in this process and arms the exception handler again.
void reset_log_writer();
