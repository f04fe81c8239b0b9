// The unit's command queue: what the server's open, append, speak and mute calls put into it,
// and its working-off through the device, one engine call a command.
#include "synth_context.h"

#include "composed_text.h"
#include "debug_print.h"

#include <stdlib.h>
#include <string.h>
#include <wctype.h>

BOOL class_holds(const CharacterClass& character_class, WCHAR character);

namespace {

// A character that the language's classes do not list still goes to the engine when it is
// punctuation, a symbol or a blank (an en dash, curly quotes, an ellipsis, a bullet, the euro
// sign, a thin space): what a page shows between its words is never lost, and the engine gets it
// in its code page or as its annotation. A letter the classes do not list, a control character
// and the soft hyphen (shown only where a line breaks) are left out.
BOOL shown_between_words(WCHAR character) {
  if (character == 0x00AD || iswcntrl(character)) return FALSE;
  return iswpunct(character) || iswspace(character);
}

}  // namespace

BOOL SynthContext::queue_command(CommandKind kind, LONG first, LONG second, const WCHAR* text, int text_length) {
  auto* command = static_cast<QueuedCommand*>(calloc(1, sizeof(QueuedCommand)));
  if (command == nullptr) return FALSE;
  command->kind = kind;
  command->first = first;
  command->second = second;
  if (text != nullptr) {
    command->text = static_cast<WCHAR*>(malloc((text_length + 1) * sizeof(WCHAR)));
    if (command->text == nullptr) {
      free(command);
      return FALSE;
    }
    memcpy(command->text, text, text_length * sizeof(WCHAR));
    command->text[text_length] = 0;
  }
  if (queue_tail_ != nullptr) queue_tail_->next = command;
  else queue_head_ = command;
  queue_tail_ = command;
  return TRUE;
}

void SynthContext::queue_speak_marker() {
  auto* marker = static_cast<QueuedCommand*>(calloc(1, sizeof(QueuedCommand)));
  if (marker == nullptr) return;
  marker->kind = COMMAND_SPEAK_MARKER;
  marker->next = queue_head_;
  queue_head_ = marker;
  if (queue_tail_ == nullptr) queue_tail_ = marker;
  // A new front command starts its attempts afresh.
  front_failures_ = 0;
}

void SynthContext::remove_front_command() {
  QueuedCommand* front = queue_head_;
  if (front == nullptr) return;
  queue_head_ = front->next;
  if (queue_head_ == nullptr) queue_tail_ = nullptr;
  free(front->text);
  free(front);
  front_failures_ = 0;
}

void SynthContext::clear_queue() {
  while (queue_head_ != nullptr) remove_front_command();
  if (values_ == nullptr) return;
  LONG* current = values_[voice_count_];
  const LONG* applied = values_[voice_count_ + 1];
  if (current != nullptr && applied != nullptr) memcpy(current, applied, parameter_count() * sizeof(LONG));
}

void SynthContext::work_off_queue() {
  // A command's engine call may dispatch nothing, but a caller inside one must not start a
  // second working-off of the same queue.
  if (working_off_) return;
  working_off_ = TRUE;
  for (;;) {
    BOOL had_command = queue_head_ != nullptr;
    if (device_->ProcessQueueItem(this)) {
      QueuedCommand* front = queue_head_;
      if (front == nullptr) break;
      if (front->kind == COMMAND_PARAMETER && front->first >= 0 && front->first < parameter_count())
        values_[voice_count_ + 1][front->first] = front->second;
      remove_front_command();
      continue;
    }
    if (!had_command || queue_head_ == nullptr) break;
    if (++front_failures_ < COMMAND_ATTEMPTS) break;
    zym_debug_print(u"Fluvane: command %d dropped after %d failed attempts\n", queue_head_->kind, COMMAND_ATTEMPTS);
    remove_front_command();
  }
  working_off_ = FALSE;
}

DWORD SynthContext::OpenSynth(DriverDevice*, int) {
  if (open_) return DRIVER_ALREADY_OPEN;
  LONG* current = values_[voice_count_];
  memcpy(current, values_[0], parameter_count() * sizeof(LONG));
  mode_ = 0;
  speaking_ = FALSE;
  if (!engine_->Reset()) return DRIVER_FAILED;
  open_ = TRUE;
  for (int p = 0; p < parameter_count(); ++p)
    if (current[p] != -1) queue_command(COMMAND_PARAMETER, p, current[p]);
  return DRIVER_OK;
}

DWORD SynthContext::CloseSynth(DriverDevice*, int) {
  if (!open_) return DRIVER_NOT_OPEN;
  BOOL stopped = engine_->Stop();
  open_ = FALSE;
  clear_queue();
  return stopped ? DRIVER_OK : DRIVER_FAILED;
}

DWORD SynthContext::Mute(DriverDevice*, int) {
  if (!engine_->is_ready()) return DRIVER_NOT_OPEN;
  clear_queue();
  queue_command(COMMAND_STOP, 0);
  work_off_queue();
  return DRIVER_OK;
}

DWORD SynthContext::Speak(DWORD index_mark, DWORD) {
  if (!engine_->is_ready()) return DRIVER_NOT_OPEN;
  queue_command(COMMAND_INDEX_MARK, static_cast<LONG>(index_mark));
  queue_command(COMMAND_SYNTHESIZE, 0);
  queue_speak_marker();
  work_off_queue();
  return DRIVER_OK;
}

DWORD SynthContext::append(const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values, DWORD flags) {
  if (!engine_->is_ready()) return DRIVER_NOT_OPEN;
  LONG* current = values_[voice_count_];
  if (values != nullptr) {
    // Every value is checked before anything is queued, so that a bad one changes nothing.
    for (int p = 0; p < parameter_count(); ++p)
      if (values[p] != -1 && values[p] != current[p] && !valid_value(p, values[p])) return DRIVER_OUT_OF_RANGE;
    for (int p = 0; p < parameter_count(); ++p) {
      if (values[p] == -1 || values[p] == current[p]) continue;
      queue_command(COMMAND_PARAMETER, p, values[p]);
      current[p] = values[p];
    }
  }
  if ((mode_mask_ & mode_) != (mode_mask_ & flags)) {
    queue_command(COMMAND_MODE, static_cast<LONG>(flags));
    mode_ = flags;
  }
  queue_command(COMMAND_INDEX_MARK, static_cast<LONG>(index_mark));
  SynthLanguage* language = nullptr;
  if (language_parameter_ >= 0) {
    LONG chosen = current[language_parameter_];
    if (parameters_[language_parameter_].role == ROLE_LANGUAGE_HIGH_WORD) chosen = (chosen >> 16) & 0xFFFF;
    language = language_record(static_cast<DWORD>(chosen));
  }
  if (language == nullptr) language = language_record(languages_[0].number);
  if (text != nullptr && language != nullptr) queue_text(text, length != 0 ? length : wcslen(text), *language);
  work_off_queue();
  return DRIVER_OK;
}

void SynthContext::queue_text(const WCHAR* given, DWORD given_length, const SynthLanguage& language) {
  // Letters written with combining marks are composed (NFC) first: the language's classes list
  // the composed letters ("\u00f6"), and a mark alone is no letter of theirs and would be left out.
  WCHAR* composed = static_cast<WCHAR*>(malloc((3 * given_length + 1) * sizeof(WCHAR)));
  if (composed == nullptr) return;
  int made = compose_text(given, static_cast<int>(given_length), composed, static_cast<int>(3 * given_length));
  const WCHAR* text = made >= 0 ? composed : given;
  DWORD length = made >= 0 ? static_cast<DWORD>(made) : given_length;
  WCHAR* run = static_cast<WCHAR*>(malloc((length + 1) * sizeof(WCHAR)));
  if (run == nullptr) {
    free(composed);
    return;
  }
  int run_length = 0;
  const BOOL spelling = (mode_ & MODE_SPELLING) != 0;
  for (DWORD i = 0; i < length; ++i) {
    WCHAR character = text[i];
    BOOL punctuation = class_holds(language.classes[CLASS_PUNCTUATION], character);
    const WCHAR* key = nullptr;
    if ((punctuation || spelling) && language.replacement_keys != nullptr && character != 0)
      key = wcschr(language.replacement_keys, character);
    if (key != nullptr) {
      if (run_length > 0) queue_command(COMMAND_TEXT, 0, 0, run, run_length);
      run_length = 0;
      const WCHAR* replacement = language.replacements[key - language.replacement_keys];
      if (spelling) queue_command(COMMAND_MODE, static_cast<LONG>(mode_ & ~MODE_SPELLING));
      queue_command(COMMAND_TEXT, 0, 0, replacement, static_cast<int>(wcslen(replacement)));
      if (spelling) queue_command(COMMAND_MODE, static_cast<LONG>(mode_));
      continue;
    }
    if (punctuation || class_holds(language.classes[CLASS_ALPHABETIC], character) ||
        class_holds(language.classes[CLASS_MODIFIER], character) || shown_between_words(character))
      run[run_length++] = character;
  }
  if (run_length > 0) queue_command(COMMAND_TEXT, 0, 0, run, run_length);
  free(run);
  free(composed);
}
