// What the record pump keeps between records: the payloads that later records use, the text
// box of consecutive texts, and the saved highlight text and blit of the emboss merges.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <drawing_records.h>

class Character;
class Container;

// An owned copy of a record's payload: `count` units (bytes, code units or advances).
struct KEPT_PAYLOAD {
  void* data;
  int count;
  size_t capacity;  // bytes allocated at data
  bool present;     // a record gave it and it was not dropped since
};

struct PUMP_STATE {
  uint32_t read_offset;   // of the next record, from the start of the records
  uint16_t record_counter;
  int batch_counter;      // records since the last join of the containers
  int run_counter;        // what is left of the current run of fills
  bool stopped;
  KEPT_PAYLOAD last_bytes, previous_bytes;
  KEPT_PAYLOAD last_string, previous_string;
  KEPT_PAYLOAD last_advances;
  Character* lone_space;  // the single space the last text record drew
  bool text_box_valid;
  RECT text_box;
  Container* text_container;
  bool highlight_text_saved;
  OSM_TEXT_MSG highlight_text;
  KEPT_PAYLOAD highlight_string;
  bool highlight_blit_saved;
  OSM_BLIT_MSG highlight_blit;
};

extern PUMP_STATE pump;

// Copies `count` units of `unit` bytes into the payload; false when memory is out (the
// payload is then absent).
bool keep_payload(KEPT_PAYLOAD* kept, const void* data, int count, size_t unit);
void drop_payload(KEPT_PAYLOAD* kept);
void swap_payloads(KEPT_PAYLOAD* a, KEPT_PAYLOAD* b);
// Frees every kept payload and forgets the saved texts, blits, text box and lone space.
void reset_pump_state();
// Forgets the text box and the lone space (the character itself stays).
void forget_text_box();
// The container was destroyed: drop what the pump kept of it.
void forget_container(const Container* container);
