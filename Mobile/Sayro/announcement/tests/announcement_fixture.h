// What the focus announcement's tests share: an output record for the current map, a prompt
// file in which each prompt says its own number ("p1805"), reader settings whose verbosity
// entries say nothing unless a test asks, and the plain text of an utterance.
#pragma once

#include <gtest/gtest.h>
#include <testing/device_root_fixture.h>

#include <string>

#include "announcement_links.h"
#include "area.h"
#include "area_reading_links.h"
#include "description_links.h"
#include "focus_announcement.h"
#include "focus_stage_links.h"
#include "heap_strings.h"
#include "link_orders.h"
#include "language_prompts.h"
#include "link_records.h"
#include "qvl_pro_s.h"
#include "reader_settings.h"
#include "mstring.h"
#include "settings_schema.h"
#include "speech_links.h"
#include "utterance.h"
#include "verbosity.h"

inline OutputSettings announcement_output = {};

struct AnnouncementSettings {
  static OutputSettings* output_of(ReaderSettings*) { return &announcement_output; }
  static GUID* no_identifier(ReaderSettings*) { return nullptr; }
  static OutputSettings* no_twin() { return nullptr; }

  // `extra` adds text after the prompt of that number (a field, say).
  AnnouncementSettings(host::testing::TemporaryDeviceRoot& root, int extra_prompt = -1,
                       const char* extra = "") {
    std::string file;
    for (int number = 0; number < 5200; ++number) {
      const WCHAR* label = qvlpro_GetPromptLabelW(number);
      if (label == nullptr || *label == 0) continue;
      std::string text = "p" + std::to_string(number) + (number == extra_prompt ? extra : "");
      file += std::string(label, label + std::char_traits<char16_t>::length(label)) + " = " +
              text + "\r\n";
    }
    root.write_file("Lang/PRO00044.INI", file);
    EXPECT_GT(load_prompts_for_language(44, u"\\Lang"), 0);
    reader_settings = new ReaderSettings;
    for (AreaVerbosity& entry : reader_settings->speech_schemes[current_scheme()].entries) {
      entry.enable = entry.on_exit = entry.order = entry.control = 0;
      while (entry.states.first != nullptr) delete entry.first_state();
    }
    announcement_output = OutputSettings{};
    static constexpr CURRENT_MAP_LINKS links = {no_identifier, output_of, no_twin};
    set_current_map_links(&links);
  }
  ~AnnouncementSettings() {
    set_current_map_links(nullptr);
    delete reader_settings;
    reader_settings = nullptr;
    qvlpro_DeletePrompts();
  }
  AnnouncementSettings(const AnnouncementSettings&) = delete;
  AnnouncementSettings& operator=(const AnnouncementSettings&) = delete;
};

// Each text area becomes the first member and line of its parent in every link order, so that
// the parent's contents are read.
template <class Built>
void link_texts_to_parents(const Built& built) {
  for (Area* area : built.areas) {
    if (area->type != TEXT || area->parent_area() == nullptr) continue;
    for (AREA_LINK& link : area->parent_area()->links) link.first_child = area;
    for (AREA_LINK& link : area->links) {
      link.line_start = area;
      link.link_flags = LINK_STARTS_LINE;
    }
  }
}

// The characters of each text lie in cells 10 pixels wide along their area's top edge, so that
// reading within a location finds them.
template <class Built>
void place_characters(const Built& built) {
  for (Area* area : built.areas) {
    if (area->text == nullptr) continue;
    const RECT& r = area->loc.rectangle;
    for (int i = 0; i < area->text->length; ++i) {
      MCHAR* c = area->text->Get(i);
      c->rect = {r.left + 10 * i, r.top, r.left + 10 * i + 10, r.bottom};
      c->ref_x = c->rect.left;
      c->ref_y = c->rect.bottom - 2;
    }
  }
}

// The utterance's codes as text, blocks apart by one space.
inline std::string spoken_text(UString& u) {
  u.flush();
  WCHAR* plain = u.plain_text(2);
  std::string out;
  for (const WCHAR* c = plain; c != nullptr && *c != 0; ++c) {
    char ch = *c < 128 ? static_cast<char>(*c) : '?';
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  DeleteString(&plain);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The reading of areas as the program wires it: the say functions and the speakers, and its
// entries in the focus stages, the description of areas and the blocks.
inline void wire_area_reading() {
  connect_area_speakers();
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_area_reading_links});
  set_filled_links(description_links(), set_description_links, {fill_area_reading_links});
  fill_area_reading_links(&block_links);
}

// The focus announcement's entries in the focus stages and the say functions' links to it.
inline void wire_focus_announcement() {
  set_filled_links(focus_stage_links(), set_focus_stage_links, {fill_focus_announcement_links});
  set_filled_links(focus_announcement_links(), set_focus_announcement_links, {fill_focus_announcement_links});
}
