// The outside speech engine, eci.dll: the functions a synthesiser driver binds by name at run
// time. Instances and dictionaries are opaque handles; texts are 8-bit strings in the code
// page of the engine's current language. A driver links nothing: it takes each function's
// type from here (decltype(&eciNew)) and looks the function up by its name.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* EciHandle;
typedef void* EciDictHandle;

// Callback messages.
enum {
  eci_message_waveform = 0,    // value: the address of an EciWaveform, valid during the call
  eci_message_index_mark = 2,  // value: the index mark that the audio has reached
};

// One buffer of speech: 16-bit mono samples at the rate of setting 5.
typedef struct EciWaveform {
  const int16_t* samples;
  int count;
  int sample_rate;
} EciWaveform;

// callback(instance, message, value, context); the engine does not look at the answer.
typedef int (*EciCallback)(EciHandle instance, int message, long value, void* context);

// Settings of eciGetParam / eciSetParam.
enum {
  eci_param_synth_mode = 0,   // kept and returned: 0 or 1
  eci_param_text_mode = 2,    // 0 normal, 2 spell, 3 spell with pauses
  eci_param_input_type = 3,   // 0 plain text; 1 annotated: "`u" and four hexadecimal digits
                              // stand for that UTF-16 unit (a character the code page lacks)
  eci_param_sample_rate = 5,  // 0 = 8000 Hz, 1 = 11025 Hz
  eci_param_language = 9,     // an engine language code
};

// Voice parameters of eciGetVoiceParam / eciSetVoiceParam, with their ranges.
enum {
  eci_voice_gender = 0,           // 0 male, 1 female
  eci_voice_head_size = 1,        // 0..100
  eci_voice_pitch_base = 2,       // 0..100
  eci_voice_pitch_variation = 3,  // 0..100
  eci_voice_roughness = 4,        // 0..100
  eci_voice_breathiness = 5,      // 0..100
  eci_voice_speed = 6,            // 0..250
  eci_voice_volume = 7,           // 0..100
};
enum { eci_voice_current = 0, eci_voice_builtin_count = 8 };

// Results of the dictionary calls.
enum {
  eci_dict_ok = 0,
  eci_dict_no_entry = 1,    // no (further) entry; a missing key
  eci_dict_file_error = 2,  // a dictionary file that cannot be read or written
  eci_dict_invalid = 3,     // an unknown instance or dictionary, or an unusable key or text
};

// Status bits of eciProgStatus.
enum {
  eci_status_parameter = 0x1,  // an argument out of range or unknown
  eci_status_file = 0x2,       // a file could not be read or written
  eci_status_synthesis = 0x4,  // the synthesiser failed
  eci_status_forced = 0x100,   // a failure made on purpose by the host's test mode
};

enum { eci_version_size = 20, eci_error_message_size = 256 };

EciHandle eciNew(void);
// Answers null once the instance is gone, the handle when it is not an instance.
EciHandle eciDelete(EciHandle instance);
// Writes the version text (at most 20 bytes with its terminating zero).
void eciVersion(char* buffer);
int eciProgStatus(EciHandle instance);
// Writes the message of the last failure (at most 256 bytes with its terminating zero).
void eciErrorMessage(EciHandle instance, char* buffer);
void eciClearErrors(EciHandle instance);
// Speaks one text at once with a temporary instance, annotated when `annotations` is not 0;
// not 0 on success.
int eciSpeakText(const char* text, int annotations);

// Answer the value (set: the previous value); negative = failure.
int eciGetParam(EciHandle instance, int parameter);
int eciSetParam(EciHandle instance, int parameter, int value);
// Copies the values of voice `from` to voice `to` (0 = current, 1..8 built in); not 0 on success.
int eciCopyVoice(EciHandle instance, int from, int to);
int eciGetVoiceParam(EciHandle instance, int voice, int parameter);
int eciSetVoiceParam(EciHandle instance, int voice, int parameter, int value);

// Not 0 on success.
int eciAddText(EciHandle instance, const char* text);
int eciInsertIndex(EciHandle instance, int mark);
int eciSynthesize(EciHandle instance);
int eciStop(EciHandle instance);
// Not 0 until the last buffer of speech has played; reports the marks and buffers due.
int eciSpeaking(EciHandle instance);
void eciRegisterCallback(EciHandle instance, EciCallback callback, void* context);
// Answers how many languages the engine offers and writes at most `capacity` of their codes.
int eciGetAvailableLanguages(int* languages, int capacity);

// Dictionaries: one current dictionary per language and instance. `volume` must be 0.
EciDictHandle eciNewDict(EciHandle instance);
EciDictHandle eciGetDict(EciHandle instance);
int eciSetDict(EciHandle instance, EciDictHandle dictionary);
int eciDeleteDict(EciHandle instance, EciDictHandle dictionary);
// Text files of lines "key<TAB>translation"; loading replaces what the dictionary held.
int eciLoadDict(EciHandle instance, EciDictHandle dictionary, int volume, const char* path);
int eciSaveDict(EciHandle instance, EciDictHandle dictionary, int volume, const char* path);
// Adds or replaces an entry; a null translation removes it.
int eciUpdateDict(EciHandle instance, EciDictHandle dictionary, int volume, const char* key,
                  const char* translation);
// 0 while an entry is found, in key order. The texts stay valid until the next call on the
// dictionary.
int eciDictFindFirst(EciHandle instance, EciDictHandle dictionary, int volume, const char** key,
                     const char** translation);
int eciDictFindNext(EciHandle instance, EciDictHandle dictionary, int volume, const char** key,
                    const char** translation);

#ifdef __cplusplus
}
#endif

// The 28 functions in the order a driver looks them up: X(name) for each.
#define OUTSIDE_SPEECH_ENGINE_FUNCTIONS(X)                                                    \
  X(eciNew) X(eciDelete) X(eciVersion) X(eciProgStatus) X(eciErrorMessage) X(eciClearErrors)  \
  X(eciSpeakText) X(eciGetParam) X(eciSetParam) X(eciCopyVoice) X(eciGetVoiceParam)           \
  X(eciSetVoiceParam) X(eciAddText) X(eciInsertIndex) X(eciSynthesize) X(eciStop)            \
  X(eciSpeaking) X(eciRegisterCallback) X(eciGetAvailableLanguages) X(eciNewDict)            \
  X(eciGetDict) X(eciSetDict) X(eciDeleteDict) X(eciLoadDict) X(eciSaveDict) X(eciUpdateDict) \
  X(eciDictFindFirst) X(eciDictFindNext)

