// The driver's synthesiser unit: it describes itself from built-in tables and the per-language
// settings files beside the driver, turns the server's append, speak and mute calls into a
// queue of engine commands and works that queue off through the device.
#pragma once

#include "eci_engine.h"

// A choice of a choice or language list: its value and its name in each of the unit's languages.
struct ParameterChoice {
  LONG value;
  WCHAR** names;
};

struct SynthParameter {
  const WCHAR* name;  // built-in: the settings files' key and the default text
  DWORD count;
  LONG minimum;
  BYTE kind;
  BYTE kind_high;
  WORD role;
  WCHAR** names;  // one per language, loaded when first asked for
  int language_count;
  ParameterChoice* choices;  // count entries for a choice or language list, else none
};

enum : BYTE {
  PARAMETER_RANGE = 1,
  PARAMETER_CHOICES = 2,
  PARAMETER_LANGUAGES = 3,
  PARAMETER_KIND_MASK = 0x0F,
  PARAMETER_VOICE = 0x40,
};

enum : WORD {
  ROLE_VOLUME = 0,
  ROLE_SPEED = 1,
  ROLE_PITCH = 2,
  ROLE_PROSODY = 3,
  ROLE_LANGUAGE = 7,
  ROLE_LANGUAGE_HIGH_WORD = 13,
  ROLE_NONE = 0xFFFF,
};

enum CharacterClassKind { CLASS_ALPHABETIC = 0, CLASS_MODIFIER = 1, CLASS_PUNCTUATION = 2, CLASS_COUNT = 3 };

struct CharacterClass {
  WCHAR* characters;  // sorted
  int length;
};

struct SpecialPair {
  DWORD first;
  DWORD second;
};

struct SynthLanguage {
  DWORD number;
  BOOL classes_loaded;
  CharacterClass classes[CLASS_COUNT];
  SpecialPair* pairs;
  int pair_count;
  int replacement_count;
  WCHAR* replacement_keys;  // zero-terminated
  WCHAR** replacements;     // framed by blanks
};

enum CommandKind { COMMAND_TEXT, COMMAND_PARAMETER, COMMAND_MODE, COMMAND_INDEX_MARK, COMMAND_SYNTHESIZE,
                   COMMAND_STOP, COMMAND_SPEAK_MARKER };

struct QueuedCommand {
  CommandKind kind;
  QueuedCommand* next;
  LONG first;   // parameter number, mode flags or index mark
  LONG second;  // parameter value
  WCHAR* text;  // owned
};

// A command whose engine call keeps failing is dropped after this many attempts in a row.
constexpr int COMMAND_ATTEMPTS = 3;

constexpr DWORD DEFAULT_SPEECH_LANGUAGE = 44;
constexpr DWORD MODE_SPELLING = 2;
constexpr DWORD MODE_SPELLING_REFINED = 8;

class SynthContext : public SynthesiserUnit {
 public:
  SynthContext(DriverDevice* device, EciEngine* engine, int slot, const WCHAR* prefix, const WCHAR* name,
               const char* short_name, int parameter_count, DWORD flags, int voice_count);
  ~SynthContext() override;
  SynthContext(const SynthContext&) = delete;
  SynthContext& operator=(const SynthContext&) = delete;

  DevicePort* port() override { return engine_; }
  BOOL is_open() override { return open_; }
  void poll() override { work_off_queue(); }
  void information_line(WCHAR* buffer, int size) override;

  DWORD GetCharSet(DWORD kind, WCHAR* buffer, DWORD* count, DWORD language) override;
  DWORD QuerySynth(SYNTH_DESCRIPTION* description, DWORD language) override;
  DWORD QueryParam(DWORD parameter, PARAM_DESCRIPTION* description) override;
  DWORD QueryParamDesc(DWORD parameter, DWORD language, WCHAR* text, DWORD* length) override;
  DWORD QueryParamValue(DWORD parameter, DWORD index, LONG* value) override;
  DWORD QueryParamChoice(LONG parameter, LONG value, DWORD language, WCHAR* text, DWORD* length) override;
  DWORD GetLangId(DWORD index, DWORD* language) override;
  DWORD OpenSynth(DriverDevice* device, int slot) override;
  DWORD CloseSynth(DriverDevice* device, int slot) override;
  DWORD GetVoice(DWORD voice, LONG* values) override;
  DWORD Append(const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values, DWORD flags) override;
  DWORD Mute(DriverDevice* device, int slot) override;
  DWORD Speak(DWORD index_mark, DWORD flags) override;
  DWORD Index(DWORD* last_index_mark, DWORD* speaking) override;

  // Defines parameter `index`; a choice or language list gets `count` choices from `minimum` up.
  BOOL define_parameter(int index, const WCHAR* name, BYTE kind, DWORD count, LONG minimum, WORD role);
  void set_choice_value(int parameter, int choice, LONG value);
  void set_voice_value(int voice, int parameter, LONG value);

  // Used by the device while it works the queue off.
  QueuedCommand* front_command() const { return queue_head_; }
  void set_speaking(BOOL speaking) { speaking_ = speaking; }
  void set_last_index_mark(LONG mark) { last_index_mark_ = mark; }
  EciEngine* engine() const { return engine_; }

  int parameter_count() const { return static_cast<int>(description_.param_count); }
  int language_count() const { return static_cast<int>(description_.language_count); }
  const SynthParameter& parameter(int index) const { return parameters_[index]; }
  int language_parameter() const { return language_parameter_; }
  DWORD mode_mask() const { return mode_mask_; }
  const LONG* current_values() const { return values_[voice_count_]; }
  const LONG* applied_values() const { return values_[voice_count_ + 1]; }
  // The language record of a language number, loaded; none when the unit lacks it.
  SynthLanguage* language_record(DWORD number);
  BOOL construction_failed() const { return construction_failed_; }

 private:
  void scan_languages();
  BOOL add_language(DWORD number);
  int language_index(DWORD number) const;
  void settings_file(DWORD number, WCHAR* path) const;
  void load_classes(SynthLanguage& language);
  void load_names(int language);
  BOOL valid_value(int parameter, LONG value) const;
  const ParameterChoice* find_choice(int parameter, LONG value) const;

  BOOL queue_command(CommandKind kind, LONG first, LONG second = 0, const WCHAR* text = nullptr,
                     int text_length = 0);
  void queue_speak_marker();
  void remove_front_command();
  void clear_queue();
  void work_off_queue();
  DWORD append(const WCHAR* text, DWORD length, DWORD index_mark, const LONG* values, DWORD flags);
  void queue_text(const WCHAR* text, DWORD length, const SynthLanguage& language);
  // Runs an entry point's body; a fault inside it answers 1.
  template <class Body>
  DWORD guarded_answer(Body&& body);

  SYNTH_DESCRIPTION description_ = {};
  DriverDevice* device_;
  EciEngine* engine_;
  int slot_;
  WCHAR prefix_[MAX_PATH] = {};
  SynthParameter* parameters_ = nullptr;
  int voice_count_;
  LONG** values_ = nullptr;
  DWORD mode_ = 0;
  DWORD mode_mask_ = 0;
  BOOL open_ = FALSE;
  BOOL speaking_ = FALSE;
  LONG last_index_mark_ = 0;
  SynthLanguage* languages_ = nullptr;
  int language_count_found_ = 0;
  int language_parameter_ = -1;
  QueuedCommand* queue_head_ = nullptr;
  QueuedCommand* queue_tail_ = nullptr;
  int front_failures_ = 0;
  BOOL working_off_ = FALSE;
  BOOL construction_failed_ = FALSE;
};

// The engine's language codes and the system's language numbers, looked up both ways.
DWORD engine_code_to_language(int code);
int language_to_engine_code(DWORD language);
// The ANSI code page of a language number; 1252 for a number the language table lacks.
UINT speech_code_page(DWORD language);
