// Recording, committing, browsing and replaying the spoken history on the reader thread.
#include "spoken_history.h"

#include "speech_server_link.h"

#include <new>
#include <string.h>

SpokenHistory spoken_history;

namespace {

bool may_record() { return spoken_history.recording && !spoken_history.replaying; }

SpokenEntry* entry_under_way() {
  if (spoken_history.under_way == nullptr)
    spoken_history.under_way = new (std::nothrow) SpokenEntry(nullptr, nullptr);
  return spoken_history.under_way;
}

bool same_values(const LONG* a, const LONG* b, DWORD count) {
  if (count == 0) return true;
  if (a == nullptr || b == nullptr) return a == b;
  return memcmp(a, b, count * sizeof(LONG)) == 0;
}

// Whether a synthesiser is there to hear a replayed part; else the idle flag goes up.
bool may_send() {
  if (speech_link.handle != 0 && speech_link.speech_on) return true;
  speech_link.idle = true;
  return false;
}

SpokenEntry* entry_of(List2* item) { return static_cast<SpokenEntry*>(item); }

void record_text(const WCHAR* text, DWORD length, DWORD mark, const LONG* values, DWORD flags) {
  SpokenEntry* entry = entry_under_way();
  if (entry == nullptr) return;
  DWORD count = speech_link.description.param_count;
  SpokenPart* last = entry->last_part();
  if (last != nullptr && last->matches_append(mark, values, count, flags)) {
    last->append_text(text, length);
    return;
  }
  auto* part = new (std::nothrow) SpokenTextPart(&entry->parts_head, &entry->parts_tail);
  if (part != nullptr && !part->hold(text, length, mark, values, count, flags)) delete part;
}

}  // namespace

bool SpokenPart::equals_speak(const SpokenSpeakPart*) const { return false; }
bool SpokenPart::equals_append(const SpokenTextPart*) const { return false; }

SpokenTextPart::~SpokenTextPart() {
  delete[] text;
  delete[] values;
}

bool SpokenTextPart::hold(const WCHAR* from_text, DWORD from_length, DWORD from_mark,
                          const LONG* from_values, DWORD count, DWORD from_flags) {
  mark = from_mark;
  flags = from_flags;
  if (count > 0 && from_values != nullptr) {
    values = new (std::nothrow) LONG[count];
    if (values == nullptr) return false;
    memcpy(values, from_values, count * sizeof(LONG));
    value_count = count;
  }
  return append_text(from_text, from_length);
}

bool SpokenTextPart::matches_speak(DWORD, DWORD) const { return false; }

bool SpokenTextPart::matches_append(DWORD other_mark, const LONG* other_values, DWORD count,
                                    DWORD other_flags) const {
  if (other_mark != mark || other_flags != flags) return false;
  DWORD other_count = other_values == nullptr ? 0 : count;
  return other_count == value_count && same_values(values, other_values, value_count);
}

bool SpokenTextPart::equals_append(const SpokenTextPart* other) const {
  if (other == nullptr) return false;
  return other->length == length && memcmp(other->text, text, length * sizeof(WCHAR)) == 0 &&
         matches_append(other->mark, other->values, other->value_count, other->flags);
}

bool SpokenTextPart::equals(const SpokenPart* other) const {
  return other != nullptr && other->equals_append(this);
}

bool SpokenTextPart::append_text(const WCHAR* more, DWORD more_length) {
  if (more_length == 0) return true;
  auto* joined = new (std::nothrow) WCHAR[length + more_length];
  if (joined == nullptr) return false;
  if (length > 0) memcpy(joined, text, length * sizeof(WCHAR));
  memcpy(joined + length, more, more_length * sizeof(WCHAR));
  delete[] text;
  text = joined;
  length += more_length;
  return true;
}

void SpokenTextPart::send() const {
  if (may_send()) zym_calls.append(speech_link.handle, text, length, mark, values, flags);
}

bool SpokenSpeakPart::matches_speak(DWORD other_mark, DWORD other_flags) const {
  return other_mark == mark && other_flags == flags;
}

bool SpokenSpeakPart::equals_speak(const SpokenSpeakPart* other) const {
  return other != nullptr && other->mark == mark && other->flags == flags;
}

bool SpokenSpeakPart::equals(const SpokenPart* other) const {
  return other != nullptr && other->equals_speak(this);
}

void SpokenSpeakPart::send() const {
  if (may_send()) zym_calls.speak(speech_link.handle, mark, flags);
}

SpokenEntry::~SpokenEntry() {
  if (spoken_history.cursor == this) spoken_history.cursor = nullptr;
  if (spoken_history.last_spoken == this) spoken_history.last_spoken = nullptr;
  clear();
}

void SpokenEntry::clear() {
  while (parts_head != nullptr) delete parts_head;
}

DWORD record_and_append(DWORD handle, const WCHAR* text, DWORD length, DWORD mark,
                        const LONG* values, DWORD flags) {
  if (may_record()) record_text(text, length, mark, values, flags);
  return zym_calls.append(handle, text, length, mark, values, flags);
}

DWORD record_and_speak(DWORD handle, DWORD mark, DWORD flags) {
  if (may_record()) {
    SpokenEntry* entry = entry_under_way();
    SpokenPart* last = entry != nullptr ? entry->last_part() : nullptr;
    if (entry != nullptr && (last == nullptr || !last->matches_speak(mark, flags)))
      new (std::nothrow) SpokenSpeakPart(&entry->parts_head, &entry->parts_tail, mark, flags);
  }
  return zym_calls.speak(handle, mark, flags);
}

void history_commit() {
  SpokenEntry* entry = spoken_history.under_way;
  if (entry == nullptr) {
    entry_under_way();
    return;
  }
  if (entry->parts_head == nullptr) return;
  SpokenEntry* fresh = new (std::nothrow) SpokenEntry(nullptr, nullptr);
  // Without memory for a new entry the one under way keeps recording.
  if (fresh == nullptr) return;
  entry->add_to_tail(&spoken_history.head, &spoken_history.tail);
  spoken_history.last_spoken = entry;
  // Browsing starts again from what was said last.
  spoken_history.cursor = nullptr;
  spoken_history.under_way = fresh;
  if (++spoken_history.count > HISTORY_LIMIT) {
    delete spoken_history.head;
    spoken_history.count = HISTORY_LIMIT;
  }
}

int history_go_newest() {
  spoken_history.cursor = entry_of(spoken_history.tail);
  return spoken_history.cursor != nullptr ? 1 : 0;
}

int history_go_oldest() {
  spoken_history.cursor = entry_of(spoken_history.head);
  return spoken_history.cursor != nullptr ? 1 : 0;
}

int history_go_older() {
  if (spoken_history.cursor == nullptr && history_go_newest() == 0) return 0;
  if (spoken_history.cursor->prev == nullptr) return 0;
  spoken_history.cursor = entry_of(spoken_history.cursor->prev);
  return 1;
}

int history_go_newer() {
  if (spoken_history.cursor == nullptr && history_go_newest() == 0) return 0;
  if (spoken_history.cursor->next == nullptr) return 0;
  spoken_history.cursor = entry_of(spoken_history.cursor->next);
  return 1;
}

int history_go_last_spoken() {
  spoken_history.cursor = spoken_history.last_spoken;
  return spoken_history.cursor != nullptr ? 1 : 0;
}

int history_replay() {
  if (spoken_history.cursor == nullptr && history_go_newest() == 0) return 0;
  SpokenEntry* entry = spoken_history.cursor;
  spoken_history.last_spoken = entry;
  for (List2* part = entry->parts_head; part != nullptr; part = part->next)
    static_cast<SpokenPart*>(part)->send();
  return 1;
}

void clear_history() {
  delete spoken_history.under_way;
  spoken_history.under_way = nullptr;
  while (spoken_history.head != nullptr) delete spoken_history.head;
  spoken_history.count = 0;
}

void history_entry_under_way_clear() {
  SpokenEntry* entry = entry_under_way();
  if (entry != nullptr) entry->clear();
}
