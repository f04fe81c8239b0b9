// Small area trees for the text-run and focus-analysis tests: text segments whose characters
// have rectangles 10 pixels high, linked into lines of link order 0, under a window area.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "area.h"
#include "fonts.h"
#include "mstring.h"
#include "text_runs.h"
#include "utterance.h"

class TextLineTree {
 public:
  TextLineTree() {
    root = new Area(&model, nullptr);
    root->SetType(APPLICATION);
    RECT r = {0, 0, 240, 320};
    copy_loc(&root->loc, &r);
    font.logical.elfLogFont.lfHeight = 10;
    font.logical.elfLogFont.lfWidth = 4;
  }
  ~TextLineTree() {
    for (Area* a : texts)
      if (a->text != nullptr) a->text->font = nullptr;
    delete root;
  }
  TextLineTree(const TextLineTree&) = delete;
  TextLineTree& operator=(const TextLineTree&) = delete;

  // An area of the type below `parent` (null: the root).
  Area* area(AREA_TYPE type, RECT where, Area* parent = nullptr) {
    Area* a = new Area(&model, parent != nullptr ? parent : root);
    a->SetType(type);
    copy_loc(&a->loc, &where);
    return a;
  }
  // A text segment at (left, top) with characters `width` pixels wide, 10 high, baseline at
  // top + 8; a space is drawn like any character.
  Area* text(const char16_t* chars, long left, long top, Area* parent = nullptr, long width = 8,
             AREA_TYPE type = TEXT) {
    long count = static_cast<long>(std::u16string(chars).size());
    Area* a = area(type, {left, top, left + count * width, top + 10}, parent);
    create_mstring(&a->text, reinterpret_cast<const WCHAR*>(chars), &a->loc, 0, 0, 0);
    for (long i = 0; i < count; ++i) {
      MCHAR* c = a->text->Get(i);
      c->rect = {left + i * width, top, left + (i + 1) * width, top + 10};
      c->ref_x = c->rect.left;
      c->ref_y = top + 8;
    }
    a->text->font = &font;
    texts.push_back(a);
    return a;
  }
  // Links the segments as one line of order k (-1: of every order).
  static void line(const std::vector<Area*>& segments, int k = -1) {
    if (k < 0) {
      for (int order = 0; order < 4; ++order) line(segments, order);
      return;
    }
    for (size_t i = 0; i < segments.size(); ++i) {
      AREA_LINK& link = segments[i]->links[k];
      link.line_start = segments[0];
      link.next = i + 1 < segments.size() ? segments[i + 1] : nullptr;
      link.link_flags = i == 0 ? LINK_STARTS_LINE_BIT : 0;
    }
  }

  static constexpr DWORD LINK_STARTS_LINE_BIT = 1;
  Area model{0ul};
  Area* root;
  Base_font font;
  std::vector<Area*> texts;
};

// The codes of a run list: characters as they are, separators as letters
// (g gap, n narrow space, e embedded area, [ group start, ] group end).
inline std::string run_codes(const TextRuns& runs) {
  std::string out;
  for (long i = 0; i < runs.char_count; ++i) {
    DWORD code = runs.code_at(i);
    switch (code) {
      case RUN_GAP: out += 'g'; break;
      case RUN_NARROW_SPACE: out += 'n'; break;
      case RUN_EMBEDDED_AREA: out += 'e'; break;
      case RUN_GROUP_START: out += '['; break;
      case RUN_GROUP_END: out += ']'; break;
      default: out += code < 0x80 ? static_cast<char>(code) : '?';
    }
  }
  return out;
}

// What an utterance would speak: its plain text (codes below 0x10000, no separators).
inline std::string spoken_text(UString& utterance) {
  utterance.flush();
  WCHAR* text = utterance.plain_text(0);
  std::string out;
  for (WCHAR* c = text; c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
  DeleteString(&text);
  return out;
}
