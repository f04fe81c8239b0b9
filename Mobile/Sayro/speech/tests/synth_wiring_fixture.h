// The synthesiser's tables, languages and voices wired as the program wires them, for the tests
// that open, close and cycle a synthesiser.
#pragma once

#include "render.h"
#include "speech_links.h"
#include "speech_server_link.h"
#include "synth_languages.h"
#include "synth_open.h"
#include "synth_prompt_fields.h"
#include "synth_voices.h"

inline void wire_synth_tables() {
  fill_synth_table_links(&synth_open_links);
  fill_synth_voice_links(&synth_open_links);
  fill_synth_table_links(&voice_links);
  fill_synth_language_links(&synth_links);
  fill_synth_language_links(&render_links);
  fill_synth_voice_links(&render_links);
  register_synth_prompt_fields();
}
