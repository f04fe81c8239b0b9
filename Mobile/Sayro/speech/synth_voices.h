// The voices of a synthesiser's user record, built from the synthesiser's own voices per
// language and brought up to date at every open, and the six role voices the reader speaks
// with: role 0 for its prompts (prompt language), roles 1 to 5 for screen text (screen
// language), marked by role bits in each voice's flags.
#pragma once

#include <windows.h>

class ReaderSettings;
class SynthUserSettings;
class SynthVoice;

constexpr int VOICE_ROLES = 6;
constexpr DWORD NO_SPEECH_VOICE_PROMPT = 3011;

void build_voices(SynthUserSettings* record, bool all_languages);
void reconcile_voices(DWORD unit, ReaderSettings* settings);
void rebuild_voices(ReaderSettings* settings, bool all_languages);
// With a name pattern: the prompt voice and the screen voice by that name (0 when either is
// missing; the roles are then chosen by the rules).
int choose_voices(ReaderSettings* settings, const WCHAR* pattern);
void choose_role_voices(SynthUserSettings* record, ReaderSettings* settings);
void settle_synth_voices();
void copy_synth_voices(ReaderSettings* target, ReaderSettings* source);
// The n-th voice of the screen language of the current user record, or null.
SynthVoice* nth_voice_of_language(DWORD n);
DWORD current_voice_number();
// The role of a block's voice role code (1 prompt, 4 text, 7 navigation, 8 document, 6 menu,
// other: default).
int role_of_voice_code(DWORD code);
// The current user record's voice of a role, or null.
SynthVoice* role_voice(int role);
// The parameter values of the voice for a block's voice role code (its style word); null when
// that voice does not exist or does not hold a value for every parameter.
LONG* role_voice_values(DWORD code);

// A parameter's value in the voice of a role code, else its live value; 0 without either.
int get_voice_param(int p, LONG* value, DWORD code);
// For the options: 0 for volume and speed (set in every voice), 1 for any other.
int set_param_value(int p, LONG value);
// For the spoken menu: the volume or speed of every voice.
void set_shared_param(int p, LONG value);

// The voice work in the rendering (the role voices) and in the open steps.
struct RenderLinks;
struct SynthOpenLinks;
void fill_synth_voice_links(RenderLinks* links);
void fill_synth_voice_links(SynthOpenLinks* links);
