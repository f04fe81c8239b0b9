// The spoken history: the text runs and starts of speaking of each utterance are recorded on
// their way to the client library, and the last utterances can be browsed and heard again.
#pragma once

#include <windows.h>

#include "list2.h"

class SpokenTextPart;
class SpokenSpeakPart;

// One recorded call of the client library.
class SpokenPart : public List2 {
 public:
  SpokenPart(List2** head, List2** tail) : List2(head, tail) {}
  virtual bool matches_speak(DWORD mark, DWORD flags) const = 0;
  virtual bool matches_append(DWORD mark, const LONG* values, DWORD count, DWORD flags) const = 0;
  virtual bool equals_speak(const SpokenSpeakPart* other) const;
  virtual bool equals_append(const SpokenTextPart* other) const;
  virtual bool equals(const SpokenPart* other) const = 0;
  virtual bool append_text(const WCHAR* text, DWORD length) = 0;
  virtual void send() const = 0;
};

class SpokenTextPart : public SpokenPart {
 public:
  SpokenTextPart(List2** head, List2** tail) : SpokenPart(head, tail) {}
  ~SpokenTextPart() override;
  // Copies the text and the values; false when memory ran out.
  bool hold(const WCHAR* text, DWORD length, DWORD mark, const LONG* values, DWORD count,
            DWORD flags);
  bool matches_speak(DWORD mark, DWORD flags) const override;
  bool matches_append(DWORD mark, const LONG* values, DWORD count, DWORD flags) const override;
  bool equals_append(const SpokenTextPart* other) const override;
  bool equals(const SpokenPart* other) const override;
  bool append_text(const WCHAR* text, DWORD length) override;
  void send() const override;

  WCHAR* text = nullptr;
  DWORD length = 0;
  DWORD mark = 0;
  LONG* values = nullptr;
  DWORD value_count = 0;
  DWORD flags = 0;
};

class SpokenSpeakPart : public SpokenPart {
 public:
  SpokenSpeakPart(List2** head, List2** tail, DWORD mark, DWORD flags)
      : SpokenPart(head, tail), mark(mark), flags(flags) {}
  bool matches_speak(DWORD mark, DWORD flags) const override;
  bool matches_append(DWORD, const LONG*, DWORD, DWORD) const override { return false; }
  bool equals_speak(const SpokenSpeakPart* other) const override;
  bool equals(const SpokenPart* other) const override;
  bool append_text(const WCHAR*, DWORD) override { return true; }
  void send() const override;

  DWORD mark = 0;
  DWORD flags = 0;
};

// One utterance of the history: its recorded calls in order.
class SpokenEntry : public List2 {
 public:
  SpokenEntry(List2** head, List2** tail) : List2(head, tail) {}
  ~SpokenEntry() override;
  void clear();
  SpokenPart* last_part() const { return static_cast<SpokenPart*>(parts_tail); }

  List2* parts_head = nullptr;
  List2* parts_tail = nullptr;
};

constexpr int HISTORY_LIMIT = 20;

struct SpokenHistory {
  SpokenEntry* under_way = nullptr;
  List2* head = nullptr;  // oldest
  List2* tail = nullptr;  // newest
  int count = 0;
  SpokenEntry* cursor = nullptr;
  SpokenEntry* last_spoken = nullptr;
  bool recording = true;   // cleared as the reader key's mode opens, raised by its first command
  bool replaying = false;  // raised by a history action, lowered after every operation
};

extern SpokenHistory spoken_history;

DWORD record_and_append(DWORD handle, const WCHAR* text, DWORD length, DWORD mark,
                        const LONG* values, DWORD flags);
DWORD record_and_speak(DWORD handle, DWORD mark, DWORD flags);
void history_commit();
int history_go_newest();
int history_go_oldest();
int history_go_older();
int history_go_newer();
int history_go_last_spoken();
int history_replay();
void clear_history();
// Empties the entry under way, making one when there is none (at every open).
void history_entry_under_way_clear();
