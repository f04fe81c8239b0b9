// Every code point of the plane with its class, category and bidirectional class as the
// Unicode Character Database gives them, in runs; generated beside the tables.
#pragma once

struct UNICODE_REFERENCE_RUN {
  unsigned first;
  unsigned char script_class;
  unsigned char category;
  unsigned char bidi_class;
};

extern const UNICODE_REFERENCE_RUN unicode_reference_runs[];
extern const int unicode_reference_run_count;
