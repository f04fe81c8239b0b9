// The corpus of web pages (data/Web) as a user must hear it, read from web_corpus_pages.txt, and
// the judge of one step played on a page: what the reader said after the step against the page
// as it shows, each fault of the step named by its kind (said nothing, went back, passed over a
// shown element, said a thing twice, said the window's title or cut the page's title, cut a text
// or label, named the wrong kind, read hidden text, changed a letter, said what the page does
// not show). The judge keeps where on the page the reader is, so that the next step is judged
// from there.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace web_corpus {

enum class Kind {
  text, item, link, heading, heading_link, button, edit, password, textarea, select, listbox, checkbox, radio,
  formula, image, label,
};

struct KindName {
  const char* name;
  Kind kind;
};
constexpr KindName kind_names[] = {
    {"text", Kind::text},         {"item", Kind::item},           {"link", Kind::link},
    {"heading", Kind::heading},   {"heading-link", Kind::heading_link}, {"button", Kind::button},
    {"edit", Kind::edit},         {"password", Kind::password},   {"textarea", Kind::textarea},
    {"select", Kind::select},     {"listbox", Kind::listbox},     {"checkbox", Kind::checkbox},
    {"radio", Kind::radio},       {"formula", Kind::formula},     {"image", Kind::image},
    {"label", Kind::label},
};

// ---- Text as compared: letters and digits alone, ASCII letters in lower case ----

inline std::u32string decoded(const std::string& text) {
  std::u32string out;
  for (size_t at = 0; at < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    int more = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = more == 0 ? c : more == 1 ? (c & 0x1F) : more == 2 ? (c & 0x0F) : (c & 0x07);
    ++at;
    for (int i = 0; i < more && at < text.size(); ++i, ++at) cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    out += cp;
  }
  return out;
}

inline std::string encoded(const std::u32string& text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Blanks, punctuation and symbols, which a voice may say, leave out or split a text at. An
// underscore is among them: a title read as a label says it as a pause.
inline bool passed_in_comparison(char32_t cp) {
  if (cp < 0x80) return !((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'));
  return (cp >= 0x80 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x2BFF) ||
         (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF0F) || (cp >= 0xFF1A && cp <= 0xFF20);
}

// The text as compared; combining marks stay, so that a letter said without its mark differs.
inline std::u32string compared(const std::string& text) {
  std::u32string out;
  for (char32_t cp : decoded(text)) {
    if (passed_in_comparison(cp)) continue;
    out += cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
  }
  return out;
}

// The compared text with the marks of Latin letters dropped: a letter said without its mark, or
// with its mark apart, compares as the letter the page shows.
inline std::u32string without_marks(const std::u32string& text) {
  static const std::u32string marked =
      U"àáâãäåāăąçćčďđèéêëēěęìíîïīľĺłñńňòóôõöőøŕřśšşťţùúûüůűýÿźżž"
      U"ÀÁÂÃÄÅĀĂĄÇĆČĎĐÈÉÊËĒĚĘÌÍÎÏĪĽĹŁÑŃŇÒÓÔÕÖŐØŔŘŚŠŞŤŢÙÚÛÜŮŰÝŸŹŻŽ";
  static const std::u32string bases =
      U"aaaaaaaaaccccddeeeeeeeiiiiillnnnooooooorrsssttuuuuuuyyzzz"
      U"aaaaaaaaaccccddeeeeeeeiiiiillnnnooooooorrsssttuuuuuuyyzzz";
  std::u32string out;
  for (char32_t cp : text) {
    if (cp >= 0x300 && cp <= 0x36F) continue;
    size_t at = marked.find(cp);
    out += at == std::u32string::npos ? cp : bases[at];
  }
  return out;
}

// The compared text's letters and digits of ASCII alone, marks dropped: what a voice that
// lacks a script's letters leaves of a text.
inline std::u32string ascii_only(const std::u32string& text) {
  std::u32string out;
  for (char32_t cp : without_marks(text))
    if (cp < 0x80) out += cp;
  return out;
}

// The line without the names the voice gives punctuation and signs inside words and numbers
// ("14 dot 12", "low quote", "minus 12 degree", "129 comma 00 euro"), which the page shows as
// signs.
inline std::string without_punctuation_names(const std::string& line) {
  static const char* const names[] = {"right angle quote", "left angle quote", "low quote", "left quote",
                                      "right quote", "quote", "dot", "point", "slash", "backslash", "percent",
                                      "underscore", "colon", "hyphen", "dash", "minus", "plus", "equals",
                                      "degree", "euro", "pound", "times", "comma"};
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  std::string out;
  for (size_t at = 0; at < words.size(); ++at) {
    bool named = false;
    for (const char* name : names) {
      std::istringstream parts(name);
      std::vector<std::string> name_words;
      for (std::string part; parts >> part;) name_words.push_back(part);
      if (at + name_words.size() <= words.size() &&
          std::equal(name_words.begin(), name_words.end(), words.begin() + static_cast<long>(at))) {
        at += name_words.size() - 1;
        named = true;
        break;
      }
    }
    if (!named) out += words[at] + " ";
  }
  return out;
}

// The names the installed character table gives the signs that the voice names at every
// punctuation level: a text that shows such a sign may be said with the name in its place.
struct SignName {
  char32_t sign;
  const char* name;
};
constexpr SignName sign_names[] = {
    {U'\u00A7', "section"}, {U'\u00A9', "copyright"}, {U'\u00AE', "registered"}, {U'\u2122', "trade mark"}};

// The text with each sign of `sign_names` said by its name; "" when it shows none of them.
inline std::string with_sign_names(const std::string& text) {
  std::u32string out;
  bool named = false;
  for (char32_t cp : decoded(text)) {
    auto sign = std::find_if(std::begin(sign_names), std::end(sign_names), [&](const SignName& s) { return s.sign == cp; });
    if (sign == std::end(sign_names)) {
      out += cp;
      continue;
    }
    named = true;
    out += U' ';
    for (const char* c = sign->name; *c; ++c) out += static_cast<char32_t>(*c);
    out += U' ';
  }
  return named ? encoded(out) : "";
}

// The names the installed character table gives the mathematical signs that a formula shows:
// a formula says each of them by its name, which no voice says otherwise.
constexpr SignName formula_sign_names[] = {
    {U'\u2192', "right arrow"}, {U'\u2202', "partial"},   {U'\u2207', "nabla"},
    {U'\u2211', "sum"},         {U'\u221E', "infinity"},  {U'\u2260', "not equal"},
    {U'\u2264', "less than or equal"}, {U'\u2265', "greater than or equal"}};

// The formula's text with each sign of `formula_sign_names` said by its name.
inline std::string with_formula_sign_names(const std::string& text) {
  std::u32string out;
  for (char32_t cp : decoded(text)) {
    auto sign = std::find_if(std::begin(formula_sign_names), std::end(formula_sign_names),
                             [&](const SignName& s) { return s.sign == cp; });
    if (sign == std::end(formula_sign_names)) {
      out += cp;
      continue;
    }
    out += U' ';
    for (const char* c = sign->name; *c; ++c) out += static_cast<char32_t>(*c);
    out += U' ';
  }
  return encoded(out);
}

// Whether the line is a formula's sign said by its name alone ("partial").
inline bool formula_sign_name(const std::string& line) {
  std::string trimmed = line;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(trimmed.begin());
  return std::any_of(std::begin(formula_sign_names), std::end(formula_sign_names),
                     [&](const SignName& sign) { return trimmed == sign.name; });
}

// Whether the text has letters beyond Latin (Greek, Cyrillic and on).
inline bool beyond_latin(const std::u32string& text) {
  return std::any_of(text.begin(), text.end(), [](char32_t cp) { return cp >= 0x370; });
}

// ---- The corpus ----

struct Element {
  Kind kind;
  std::string text;     // as the page shows it
  std::u32string shown; // compared
  std::u32string named = {};  // compared with its signs said by their names; empty without such signs

  bool optional() const { return kind == Kind::label; }
  bool link_or_control() const {
    switch (kind) {
      case Kind::link: case Kind::heading_link: case Kind::button: case Kind::edit: case Kind::password:
      case Kind::textarea: case Kind::select: case Kind::listbox: case Kind::checkbox: case Kind::radio:
        return true;
      default:
        return false;
    }
  }
  bool heading() const { return kind == Kind::heading || kind == Kind::heading_link; }
  // Whether the elements list lists it: links, headings and form fields.
  bool listed() const { return link_or_control() || heading(); }
  bool plain() const { return kind == Kind::text || kind == Kind::item || kind == Kind::label; }
};

struct Page {
  std::string path;  // served as http://<path>
  std::string title;
  std::vector<Element> elements;
  std::vector<std::string> hidden;
  // The page goes on past its listed elements (a page too long to hear whole in a test): it is
  // read on over those, and that reading is stopped there.
  bool continues = false;
};

// The pages of the corpus file; `problem` names the first line that is not understood.
inline std::vector<Page> read_pages(const std::string& file, std::string& problem) {
  std::vector<Page> pages;
  std::istringstream in(file);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "page") {
      pages.push_back({rest, "", {}, {}});
      continue;
    }
    if (pages.empty() || (rest.empty() && word != "continues")) {
      problem = "line " + std::to_string(number) + ": " + line;
      return {};
    }
    if (word == "continues") {
      pages.back().continues = true;
    } else if (word == "title") {
      pages.back().title = rest;
    } else if (word == "hidden") {
      pages.back().hidden.push_back(rest);
    } else {
      auto named = std::find_if(std::begin(kind_names), std::end(kind_names),
                                [&](const KindName& k) { return word == k.name; });
      if (named == std::end(kind_names)) {
        problem = "line " + std::to_string(number) + ": no kind \"" + word + "\"";
        return {};
      }
      std::string said_signs = with_sign_names(rest);
      // A formula's mathematical signs are said by their names or the formula is cut.
      std::string as_shown = named->kind == Kind::formula ? with_formula_sign_names(rest) : rest;
      pages.back().elements.push_back({named->kind, rest, compared(without_punctuation_names(as_shown)),
                                       said_signs.empty() ? U"" : compared(without_punctuation_names(said_signs))});
    }
  }
  return pages;
}

// ---- Faults ----

enum Fault : int {
  SILENT,       // nothing said, "blank", or separators alone
  ORDER,        // went back, or stayed on the element said before
  PASSED_OVER,  // passed over a shown element that the move should have stopped at
  TWICE,        // a line or the element said twice in the step
  TITLE,        // the window's title said on a move, or the page's title cut or missing on opening
  CUT,          // a text, label or link said in part, or a control without its label
  WRONG_KIND,   // the kind said is not the element's, or its kind is not said
  HIDDEN,       // text the page holds but does not show
  LETTERS,      // letters changed (a mark dropped or left apart)
  STRAY,        // said what the page does not show
  FAULT_COUNT,
};
constexpr const char* fault_names[FAULT_COUNT] = {"silent", "order", "passed over", "twice", "title",
                                                   "cut", "kind", "hidden", "letters", "stray"};

enum class Move { opening, reading_cursor, down, next_link, previous_link, next_heading, list_item, reading_on, find };
constexpr const char* move_names[] = {"opening", "reading cursor", "down", "next link", "previous link",
                                      "next heading", "elements list", "reading on", "find"};
constexpr size_t MOVE_COUNT = sizeof(move_names) / sizeof(move_names[0]);

struct Verdict {
  std::set<Fault> faults;
  std::string note;  // what was matched or why not, for a failure's message
};

// Where the reader is on the page as the judge follows it: the element last said (-1 before
// the first) and how much of a plain text was said when it came in pieces.
struct Place {
  int at = -1;
  size_t said_of_text = 0;
};

// The window's title, which no move says.
constexpr char window_title[] = "Browser";

// The kind words the reader says on a line of their own, and those of the elements list after
// an item's text.
// The kind words as compared: in lower case, a hyphen as a blank (a voice that says a hyphen as a
// pause says "multi line edit").
inline std::string kind_words(const std::string& line) {
  std::string lower;
  for (char c : line) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c == '-' ? ' ' : c);
  return lower;
}

inline bool kind_line(const std::string& line) {
  std::string lower = kind_words(line);
  static const char* const words[] = {"link", "heading", "button", "edit", "password edit", "multi line edit",
                                      "drop down list", "list box", "graphic", "heading item", "item", "list item",
                                      "numbered item"};
  for (const char* word : words)
    if (lower == word) return true;
  return lower.starts_with("check box") || lower.starts_with("radio button");
}

inline std::string lower_case(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return lower;
}

// Whether the kind words said fit the element.
inline bool kind_fits(const Element& element, const std::vector<std::string>& kinds) {
  auto said = [&](const char* word) {
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const std::string& k) { return kind_words(k).starts_with(word); });
  };
  // "item" and "numbered item": the state of an element in a list or a numbered list, which any
  // kind may have; "heading item" is no element's state.
  auto only = [&](std::initializer_list<const char*> allowed) {
    for (const std::string& k : kinds) {
      std::string lower = kind_words(k);
      if (lower == "item" || lower == "list item" || lower == "numbered item") continue;
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return lower.starts_with(a); })) return false;
    }
    return true;
  };
  switch (element.kind) {
    case Kind::text: case Kind::item: case Kind::label: return only({});
    case Kind::image: return only({"graphic"});
    case Kind::formula: return only({"graphic", "formula", "math"});
    case Kind::link: return said("link") && only({"link"});
    case Kind::heading: return said("heading") && only({"heading"}) && !said("heading item");
    case Kind::heading_link: return (said("link") || said("heading")) && only({"link", "heading"}) && !said("heading item");
    case Kind::button: return said("button") && only({"button"});
    case Kind::edit: return said("edit") && only({"edit"});
    case Kind::password: return said("password edit") && only({"password edit"});
    case Kind::textarea: return said("multi line edit") && only({"multi line edit"});
    case Kind::select: return said("drop down list") && only({"drop down list"});
    case Kind::listbox: return said("list box") && only({"list box"});
    case Kind::checkbox: return said("check box") && only({"check box"});
    case Kind::radio: return said("radio button") && only({"radio button"});
  }
  return false;
}

// The elements list's kind names, after an item's text.
constexpr const char* list_kind_names[] = {"Multi-line edit", "Password edit", "Drop down list", "Check box",
                                           "Radio button", "List box", "Heading", "Button", "Link", "Edit"};

// Whether the elements list's kind name fits the element: a field by any of the field names.
inline bool listed_kind_fits(const Element& element, const std::vector<std::string>& kinds) {
  if (kinds.size() != 1) return false;
  std::string name = lower_case(kinds[0]);
  switch (element.kind) {
    case Kind::edit: case Kind::password: case Kind::textarea: return name.find("edit") != std::string::npos;
    case Kind::select: case Kind::listbox: return name == "drop down list" || name == "list box";
    default: return kind_fits(element, kinds);
  }
}

// The elements list's row as said: what is said as the list opens ("Making the list",
// "Elements list", its count, "items in <title>") and the row's place after it ("4", "of", "10", "selected") left out; the
// row's text, which the voice may say over several lines ("Inbox ", "(3)", "Link"), ends with
// its kind's name, on the text's last line or on a line of its own.
inline void list_item_said(const std::vector<std::string>& lines, const std::string& title,
                           std::vector<std::string>& texts, std::vector<std::string>& kinds) {
  std::vector<std::string> row(lines);
  if (!row.empty() && (row.back() == "selected" || row.back() == "not selected")) row.pop_back();
  if (row.size() >= 3 && row[row.size() - 2] == "of") row.resize(row.size() - 3);
  // What is said before the list opens ("Making the list") and the list's own words.
  size_t first = 0;
  auto opened = std::find(row.begin(), row.end(), std::string("Elements list"));
  if (opened != row.end()) {
    first = static_cast<size_t>(opened - row.begin()) + 1;
    if (first < row.size() && !row[first].empty() &&
        std::all_of(row[first].begin(), row[first].end(), [](char c) { return c >= '0' && c <= '9'; }))
      ++first;
    if (first < row.size() && row[first].starts_with("items")) {
      // "items in <title>": the title may go on over lines of its own ("Inbox ", "(3)", "Mail").
      std::string opening = row[first].substr(std::string("items").size());
      if (opening.starts_with(" in")) opening = opening.substr(3);
      std::u32string title_said = compared(without_punctuation_names(opening));
      const std::u32string whole_title = compared(without_punctuation_names(title));
      ++first;
      while (first + 1 < row.size() && title_said.size() < whole_title.size()) {
        std::u32string more = title_said + compared(without_punctuation_names(row[first]));
        if (whole_title.compare(0, more.size(), more) != 0) break;
        title_said = more;
        ++first;
      }
    }
  }
  std::string text;
  for (size_t at = first; at < row.size(); ++at) text += (text.empty() ? "" : " ") + row[at];
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (const char* name : list_kind_names) {
    std::string suffix = std::string(" ") + name;
    bool alone = first < row.size() && row.back() == name && text.size() > std::string(name).size();
    if (alone || (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)) {
      kinds = {name};
      text.resize(text.size() - (alone ? std::string(name).size() : suffix.size()));
      break;
    }
  }
  if (!text.empty()) texts = {text};
}

// Whether the element's text was said whole in `said`, from its start, in part (from `from`);
// its signs as they show or by their names.
inline bool whole_in(const std::u32string& shown, const std::u32string& said) {
  if (shown.empty()) return false;
  if (shown.size() < 3) return said == shown;
  return said.find(shown) != std::u32string::npos;
}
inline bool whole_in(const Element& element, const std::u32string& said) {
  return whole_in(element.shown, said) || whole_in(element.named, said);
}
inline bool part_of(const std::u32string& shown, const std::u32string& said, size_t from) {
  return !said.empty() && from < shown.size() && shown.compare(from, said.size(), said) == 0 &&
         said.size() < shown.size() - from;
}
inline bool part_of(const Element& element, const std::u32string& said, size_t from = 0) {
  return part_of(element.shown, said, from) || part_of(element.named, said, from);
}

// The element's text as `said` holds it: as it shows, or with its signs said by their names.
inline const std::u32string& as_said(const Element& element, const std::u32string& said) {
  return element.named.empty() || said.find(element.shown) != std::u32string::npos ? element.shown : element.named;
}

// Whether the move may stop at the element.
inline bool stops_at(Move move, const Element& element) {
  switch (move) {
    case Move::next_link: case Move::previous_link: return element.link_or_control();
    case Move::next_heading: return element.heading();
    case Move::list_item: return element.listed();
    default: return true;
  }
}

// A move that finds nothing further in its direction says that the page ends: Down past the
// last element, the next link or control past the last, the next heading past the last.
inline bool may_say_the_end(Move move) {
  return move == Move::down || move == Move::next_link || move == Move::next_heading;
}

inline bool says_the_end(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string lower = lower_case(line);
    if (lower.find("end") != std::string::npos || lower.find("bottom") != std::string::npos) return true;
  }
  return false;
}

// Judges the lines said after one move from `place`, and moves `place` to where the reader is.
inline Verdict judge_move(const Page& page, Move move, const std::vector<std::string>& lines, Place& place) {
  Verdict verdict;
  const std::vector<Element>& elements = page.elements;
  const int count = static_cast<int>(elements.size());
  bool backwards = move == Move::previous_link;

  // The lines: the window's title, a line said twice, the kind words, the text.
  std::vector<std::string> texts, kinds;
  std::map<std::string, int> seen;
  // A text that is a kind's word (a section's "edit" link) is said before the element's kind:
  // the first line is that text where another kind follows it at once.
  auto list_state = [](const std::string& line) {
    std::string words = kind_words(line);
    return words == "item" || words == "list item" || words == "numbered item";
  };
  size_t first_line = !lines.empty() && lines.front() == "reading cursor" ? 1 : 0;
  const std::string* kind_word_text =
      lines.size() >= first_line + 2 && kind_line(lines[first_line]) && kind_line(lines[first_line + 1]) &&
              !list_state(lines[first_line]) && !list_state(lines[first_line + 1])
          ? &lines[first_line]
          : nullptr;
  for (const std::string& line : lines) {
    // A key that takes the reading cursor first (the reader key's Enter, and on a page every
    // move and the find from the first key) says so before what it reached.
    if (line == "reading cursor" && &line == &lines.front() && move != Move::down && move != Move::list_item) continue;
    if (line == window_title) verdict.faults.insert(TITLE);
    std::u32string content = compared(line);
    bool digits_only = std::all_of(content.begin(), content.end(), [](char32_t c) { return c >= '0' && c <= '9'; });
    // A sign's name said on a line of its own ("14", "dot", "12", "dot", "2026") is a sign of
    // the text, not the text said twice.
    bool sign_name = (!content.empty() && compared(without_punctuation_names(line)).empty()) || formula_sign_name(line);
    // A letter said on a line of its own, as a formula's variable is ("x", "2", "minus", "5",
    // "x"), is said for each place it stands in.
    bool one_letter = content.size() == 1;
    if (!digits_only && !sign_name && !one_letter && ++seen[line] == 2) verdict.faults.insert(TWICE);
    if (line == "blank") verdict.faults.insert(SILENT);
    if (move == Move::list_item) continue;
    if (kind_line(line) && &line != kind_word_text) kinds.push_back(line);
    else if (line != window_title && line != "blank") texts.push_back(line);
  }
  if (move == Move::list_item) list_item_said(lines, page.title, texts, kinds);
  std::string joined;
  for (const std::string& text : texts) joined += without_punctuation_names(text);
  std::u32string said = compared(joined);
  std::u32string all_said = compared([&] {
    std::string all;
    for (const std::string& line : lines) all += line + " ";
    return all;
  }());
  for (const std::string& hidden : page.hidden)
    if (!compared(hidden).empty() && all_said.find(compared(hidden)) != std::u32string::npos)
      verdict.faults.insert(HIDDEN);

  // The next element a forward move must reach.
  auto next_stop = [&](int from) {
    for (int j = from + 1; j < count; ++j)
      if (stops_at(move, elements[j]) && !elements[j].optional()) return j;
    return count;
  };
  int expected = next_stop(place.at);

  if (said.empty()) {
    if (kinds.empty()) {
      // A move past the last element it stops at says that the page ends.
      if (!(may_say_the_end(move) && expected == count && says_the_end(lines))) verdict.faults.insert(SILENT);
      verdict.note = "nothing said";
      return verdict;
    }
    // A kind alone: the control the move reached, without its label.
    for (int j = backwards ? place.at - 1 : place.at + 1; j >= 0 && j < count; j += backwards ? -1 : 1) {
      if (!stops_at(move, elements[j]) || elements[j].plain() || !kind_fits(elements[j], kinds)) continue;
      // A text of letters the voice lacks arrives as nothing: its letters changed, not cut.
      if (!elements[j].shown.empty())
        verdict.faults.insert(ascii_only(elements[j].shown).empty() && beyond_latin(elements[j].shown) ? LETTERS : CUT);
      if (!backwards && j > expected) verdict.faults.insert(PASSED_OVER);
      place = {j, 0};
      verdict.note = "the kind of \"" + elements[j].text + "\" without its text";
      return verdict;
    }
    verdict.faults.insert(STRAY);
    verdict.note = "a kind that no element next has";
    return verdict;
  }

  // A plain text said on in pieces.
  if (!backwards && place.at >= 0 && place.said_of_text > 0 && elements[place.at].plain()) {
    const Element& element = elements[place.at];
    size_t rest = element.shown.size() - place.said_of_text;
    if (element.shown.compare(place.said_of_text, std::min(rest, said.size()), said, 0, std::min(rest, said.size())) == 0) {
      place.said_of_text = said.size() >= rest ? 0 : place.said_of_text + said.size();
      if (!kind_fits(element, kinds)) verdict.faults.insert(WRONG_KIND);
      verdict.note = "on with \"" + element.text + "\"";
      if (said.size() <= rest) return verdict;
    }
  }

  // The element the move reached: the first the lines say whole or begin, in the move's direction.
  auto reached = [&](int j, const std::u32string& text) {
    return whole_in(elements[j], text) || part_of(elements[j], text);
  };
  int found = -1;
  for (int j = backwards ? place.at - 1 : place.at + 1; j >= 0 && j < count; j += backwards ? -1 : 1)
    if (stops_at(move, elements[j]) && reached(j, said)) {
      found = j;
      break;
    }
  bool letters_changed = false;
  // A mark dropped or left apart; letters of a script the voice lacks dropped.
  for (auto letters : {without_marks, ascii_only}) {
    if (found >= 0) break;
    std::u32string plain_said = letters(said);
    if (plain_said.empty()) break;
    for (int j = backwards ? place.at - 1 : place.at + 1; j >= 0 && j < count; j += backwards ? -1 : 1) {
      Element unmarked = elements[j];
      unmarked.shown = letters(unmarked.shown);
      unmarked.named = letters(unmarked.named);
      if (unmarked.shown == elements[j].shown && letters == ascii_only) continue;
      if (stops_at(move, elements[j]) && (whole_in(unmarked, plain_said) || part_of(unmarked, plain_said))) {
        found = j;
        letters_changed = true;
        break;
      }
    }
  }
  // A field, box or button said by its value alone: the control, its label cut.
  if (found < 0 && !kinds.empty() && !verdict.faults.count(HIDDEN))
    for (int j = backwards ? place.at - 1 : place.at + 1; j >= 0 && j < count; j += backwards ? -1 : 1) {
      const Element& control = elements[j];
      bool valued = control.kind == Kind::select || control.kind == Kind::listbox || control.kind == Kind::edit ||
                    control.kind == Kind::checkbox || control.kind == Kind::radio;
      if (!stops_at(move, control) || control.optional() || !valued) continue;
      if (kind_fits(control, kinds)) {
        verdict.faults.insert(CUT);
        if (!backwards && j > expected) verdict.faults.insert(PASSED_OVER);
        verdict.note = "\"" + control.text + "\" by its value, without its label";
        place = {j, 0};
        return verdict;
      }
      break;
    }
  if (found < 0 && move != Move::down && move != Move::reading_cursor) {
    // Stopped at an element of another kind than the move's.
    for (int j = backwards ? place.at - 1 : place.at + 1; j >= 0 && j < count; j += backwards ? -1 : 1)
      if (reached(j, said)) {
        verdict.faults.insert(WRONG_KIND);
        verdict.note = "\"" + elements[j].text + "\", not what the move looks for";
        place = {j, 0};
        return verdict;
      }
  }
  if (found < 0) {
    // Said again, or went the wrong way.
    for (int j = 0; j < count; ++j)
      if (reached(j, said)) {
        verdict.faults.insert(ORDER);
        if (!kind_fits(elements[j], kinds)) verdict.faults.insert(WRONG_KIND);
        verdict.note = "\"" + elements[j].text + "\" again or the wrong way";
        place = {j, 0};
        return verdict;
      }
    // A move past the last element it stops at says that the page ends.
    if (may_say_the_end(move) && expected == count && says_the_end(lines)) {
      verdict.note = "the end";
      return verdict;
    }
    for (int j = 0; j < count; ++j)
      if (elements[j].shown.size() >= 3 && elements[j].shown.find(said) != std::u32string::npos && said.size() >= 3) {
        verdict.faults.insert(CUT);
        verdict.note = "a piece of \"" + elements[j].text + "\"";
        return verdict;
      }
    if (!verdict.faults.count(HIDDEN)) {
      bool separators_only = said.empty();
      verdict.faults.insert(separators_only ? SILENT : STRAY);
    }
    verdict.note = "not on the page as it shows";
    return verdict;
  }

  // A control's label said with the control: the control, not the label before it.
  if (elements[found].optional() && !kinds.empty())
    for (int j = found + 1; j < count && j <= found + 2; ++j)
      if (reached(j, said) && kind_fits(elements[j], kinds)) {
        found = j;
        break;
      }
  const Element& element = elements[found];
  if (letters_changed) verdict.faults.insert(LETTERS);
  if (!backwards && found > expected && move != Move::list_item) verdict.faults.insert(PASSED_OVER);
  if (backwards) {
    for (int j = found + 1; j < place.at; ++j)
      if (stops_at(move, elements[j]) && !elements[j].optional()) verdict.faults.insert(PASSED_OVER);
  }
  if (!(move == Move::list_item ? listed_kind_fits(element, kinds) : kind_fits(element, kinds)))
    verdict.faults.insert(WRONG_KIND);
  bool whole = letters_changed ? true : whole_in(element, said);
  place = {found, 0};
  verdict.note = "\"" + element.text + "\"";
  if (!whole) {
    if (element.plain() && move != Move::list_item) place.said_of_text = said.size();
    else verdict.faults.insert(CUT);
    return verdict;
  }
  // The element said twice in the step. A field or box says its value after its kind, and the
  // value may hold the label ("Move to", "drop down list", "Move to..."): only what is said before
  // the kind counts there.
  const std::u32string& text = as_said(element, said);
  size_t first = said.find(text);
  std::u32string said_as_label = said;
  bool valued = element.kind == Kind::select || element.kind == Kind::listbox || element.kind == Kind::edit ||
                element.kind == Kind::password || element.kind == Kind::textarea;
  if (valued && move != Move::list_item) {
    std::string before_kind;
    for (const std::string& line : lines) {
      if (kind_line(line)) break;
      if (line != window_title) before_kind += without_punctuation_names(line);
    }
    if (std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return kind_line(line); }))
      said_as_label = compared(before_kind);
  }
  size_t as_label = said_as_label.find(text);
  if (text.size() >= 3 && as_label != std::u32string::npos &&
      said_as_label.find(text, as_label + text.size()) != std::u32string::npos)
    verdict.faults.insert(TWICE);
  // A Down that says several elements at once (a heading with its link, a paragraph's pieces)
  // moves over all of them.
  if (move == Move::down || move == Move::reading_cursor) {
    size_t end = first + text.size();
    for (int j = found + 1; j < count; ++j) {
      const std::u32string& next_text = as_said(elements[j], said);
      size_t next = said.find(next_text, end);
      if (next_text.empty() || next == std::u32string::npos) break;
      end = next + next_text.size();
      place.at = j;
    }
  }
  return verdict;
}

// Judges an opening: the page's title, whole and once, then its first shown text; `reached`,
// when given, takes the place of that text, where the page keys move from.
inline Verdict judge_opening(const Page& page, const std::vector<std::string>& lines, Place* reached = nullptr) {
  std::u32string title = compared(without_punctuation_names(page.title));
  std::u32string so_far;
  size_t after_title = 0;
  // The browser's window, new to the reader, is said by its title before the page's.
  while (after_title < lines.size() && lines[after_title] == window_title) ++after_title;
  while (after_title < lines.size()) {
    std::u32string more = so_far + compared(without_punctuation_names(lines[after_title]));
    if (more.empty() || title.compare(0, more.size(), more) != 0 || more.size() > title.size()) break;
    so_far = more;
    ++after_title;
  }
  Verdict verdict;
  if (so_far != title && beyond_latin(title)) {
    // The title in a script the voice lacks: what is left of it, its letters changed.
    std::u32string left_of_title = ascii_only(title), said_of_title;
    size_t at = after_title;
    while (at < lines.size()) {
      std::u32string more = said_of_title + ascii_only(compared(without_punctuation_names(lines[at])));
      if (more.size() > left_of_title.size() || left_of_title.compare(0, more.size(), more) != 0) break;
      said_of_title = more;
      ++at;
    }
    if (said_of_title == left_of_title) {
      verdict.faults.insert(LETTERS);
      so_far = title;
      after_title = at;
    }
  }
  if (so_far != title) verdict.faults.insert(TITLE);
  std::vector<std::string> rest(lines.begin() + static_cast<long>(after_title), lines.end());
  std::u32string rest_said;
  for (const std::string& line : rest) rest_said += compared(line);
  if (!title.empty() && rest_said.find(title) != std::u32string::npos && so_far == title) verdict.faults.insert(TWICE);
  // The first text is said without its kind: judged as text alone.
  std::vector<std::string> texts;
  for (const std::string& line : rest)
    if (!kind_line(line)) texts.push_back(line);
  Place place;
  Page plain_page = page;
  for (Element& element : plain_page.elements) element.kind = element.optional() ? Kind::label : Kind::text;
  Verdict first = judge_move(plain_page, Move::down, texts, place);
  verdict.faults.insert(first.faults.begin(), first.faults.end());
  if (reached != nullptr) *reached = {place.at, 0};
  verdict.note = "title " + std::string(so_far == title ? "whole" : "cut or missing") + ", then " + first.note;
  return verdict;
}

// ---- The find ----

// The elements whose text the find seeks: the page's texts and links (a control's caption or
// value is no text of the page's).
inline bool sought_by_find(const Element& element) {
  return element.plain() || element.kind == Kind::link || element.heading();
}

// The text as the find compares it: ASCII letters in lower case.
inline std::string find_lower(const std::string& text) { return lower_case(text); }

// Whether `word` stands in any text of the page other than the element at `except` (-1: any):
// its elements, its hidden texts and its title.
inline bool stands_elsewhere(const Page& page, const std::string& word, int except) {
  for (int j = 0; j < static_cast<int>(page.elements.size()); ++j)
    if (j != except && find_lower(page.elements[j].text).find(word) != std::string::npos) return true;
  for (const std::string& hidden : page.hidden)
    if (find_lower(hidden).find(word) != std::string::npos) return true;
  return find_lower(page.title).find(word) != std::string::npos;
}

// A word to find that the page holds in one element alone, a text or link at least two elements
// after `after`, from two thirds down the page on first: "" when there is none. Only ASCII
// letters, which the keys type; four letters or more, or three where no longer word serves.
inline std::string find_word(const Page& page, int after, int* element = nullptr) {
  const int count = static_cast<int>(page.elements.size());
  for (size_t shortest : {size_t{4}, size_t{3}}) {
    for (int step = 0; step < count; ++step) {
      int j = (count * 2 / 3 + step) % count;
      if (j < after + 2 || !sought_by_find(page.elements[j])) continue;
      std::string text = find_lower(page.elements[j].text) + " ";
      std::string word;
      bool other_letters = false;  // a letter beyond ASCII or a digit in the word: no key types it
      for (char c : text) {
        bool beyond_ascii = static_cast<unsigned char>(c) >= 0x80, digit = c >= '0' && c <= '9';
        if ((c >= 'a' && c <= 'z') || beyond_ascii || digit) {
          word += c;
          other_letters = other_letters || beyond_ascii || digit;
          continue;
        }
        if (!other_letters && word.size() >= shortest && !stands_elsewhere(page, word, j)) {
          if (element != nullptr) *element = j;
          return word;
        }
        word.clear();
        other_letters = false;
      }
    }
  }
  return "";
}

// A text that no page holds, for a find that must not reach anything.
constexpr char absent_text[] = "qjxqz";

// Judges the find of `typed` from `place`: the reader reaches the first text or link after the
// element it is on that holds the text, and says it as Down says an element; where the rest of
// the page does not hold it, it says that the page ends and stays.
inline Verdict judge_find(const Page& page, const std::string& typed, const std::vector<std::string>& lines,
                          Place& place) {
  const int count = static_cast<int>(page.elements.size());
  int expected = count;
  for (int j = place.at + 1; j < count; ++j)
    if (sought_by_find(page.elements[j]) && find_lower(page.elements[j].text).find(typed) != std::string::npos) {
      expected = j;
      break;
    }
  std::vector<std::string> said = lines;
  if (!said.empty() && said.front() == "reading cursor") said.erase(said.begin());
  Verdict verdict;
  if (expected == count) {
    if (said.size() == 1 && says_the_end(said)) {
      verdict.note = "not on the rest of the page: its end";
      return verdict;
    }
    verdict.faults.insert(said.empty() ? SILENT : STRAY);
    verdict.note = "\"" + typed + "\" is not on the rest of the page, and its end was not said";
    return verdict;
  }
  // A plain text that the reader says in pieces (a name in bold, then the rest of the line), as
  // Down stops at each: the find stops at the piece that holds the text.
  const Element& element = page.elements[expected];
  std::string joined;
  for (const std::string& line : said) joined += without_punctuation_names(line);
  const std::u32string piece = compared(joined), sought = compared(typed);
  size_t at = piece.empty() ? std::u32string::npos : element.shown.find(piece);
  if (element.plain() && at != std::u32string::npos && at > 0 && piece.find(sought) != std::u32string::npos) {
    place = {expected, at + piece.size() >= element.shown.size() ? 0 : at + piece.size()};
    verdict.note = "the piece of \"" + element.text + "\" that holds it";
    return verdict;
  }
  // Reached as a Down from the element before it reaches it.
  const Place start{expected - 1, 0};
  Place before = start;
  verdict = judge_move(page, Move::down, said, before);
  if (before.at != start.at || before.said_of_text != start.said_of_text) place = before;
  // What was said holds the text sought, or the find stopped short of it.
  if (verdict.faults.empty() && piece.find(sought) == std::u32string::npos) verdict.faults.insert(CUT);
  verdict.note = "to \"" + page.elements[expected].text + "\": " + verdict.note;
  return verdict;
}

// What reading on ends with: the end of the text, then the focus the reading comes back to.
constexpr char end_of_document[] = "end of document";

// Judges a reading on from the page's top (the reader key, then Down) as one step: every shown
// element's text said in page order, nothing "blank", no move's own end ("end of page"), no
// window title and nothing hidden; to the page's end, "end of document" once, then the focus
// (something said after it). A page that goes on past its listed elements is judged over those
// alone. The kinds are not judged: reading on says the texts.
inline Verdict judge_reading(const Page& page, const std::vector<std::string>& lines) {
  Verdict verdict;
  auto end = std::find(lines.begin(), lines.end(), std::string(end_of_document));
  std::string joined;
  for (auto line = lines.begin(); line != end; ++line) {
    if (*line == "blank") verdict.faults.insert(SILENT);
    if (*line == window_title) verdict.faults.insert(TITLE);
    if (*line == "end of page") {
      verdict.faults.insert(STRAY);
      verdict.note += "\"" + *line + "\" before the end; ";
    }
    joined += without_punctuation_names(*line) + " ";
  }
  const std::u32string said = compared(joined);
  for (const std::string& hidden : page.hidden)
    if (!compared(hidden).empty() && said.find(compared(hidden)) != std::u32string::npos) verdict.faults.insert(HIDDEN);
  // Each element from where the one before it was found: as it shows, with its signs named, with
  // its marks dropped or as the ASCII letters a voice that lacks its script leaves of it.
  size_t at = 0;
  for (const Element& element : page.elements) {
    // A control's label as text of its own: the control says it. A sign alone (an icon's button)
    // is said by its kind.
    if (element.optional() || (element.shown.empty() && element.named.empty())) continue;
    size_t found = std::u32string::npos, length = 0;
    for (const std::u32string* text : {&element.shown, &element.named}) {
      if (text->empty() || found != std::u32string::npos) continue;
      found = said.find(*text, at);
      length = text->size();
    }
    for (auto letters : {without_marks, ascii_only}) {
      if (found != std::u32string::npos) break;
      std::u32string plain = letters(element.shown);
      if (plain.empty() || plain == element.shown) continue;
      // Where the plain letters stand in what was said, as far as the words before them go.
      std::u32string plain_said = letters(said.substr(at));
      size_t in_plain = plain_said.find(plain);
      if (in_plain == std::u32string::npos) continue;
      verdict.faults.insert(LETTERS);
      found = at;
      length = 0;
    }
    if (found == std::u32string::npos) {
      verdict.faults.insert(PASSED_OVER);
      verdict.note += "\"" + element.text + "\" not said in its place; ";
      continue;
    }
    at = found + length;
  }
  if (!page.continues) {
    long ends = std::count(lines.begin(), lines.end(), std::string(end_of_document));
    if (ends != 1) {
      verdict.faults.insert(ends == 0 ? SILENT : TWICE);
      verdict.note += ends == 0 ? "no \"end of document\"; " : "\"end of document\" more than once; ";
    } else if (end + 1 == lines.end()) {
      verdict.faults.insert(SILENT);
      verdict.note += "no focus after \"end of document\"; ";
    }
  }
  if (verdict.note.empty()) verdict.note = "read whole";
  return verdict;
}

// ---- The table of faults ----

struct Tally {
  int judged = 0;
  int wrong = 0;
  std::array<int, FAULT_COUNT> faults{};

  void add(const Verdict& verdict) {
    ++judged;
    if (!verdict.faults.empty()) ++wrong;
    for (Fault fault : verdict.faults) ++faults[fault];
  }
  void add(const Tally& other) {
    judged += other.judged;
    wrong += other.wrong;
    for (int f = 0; f < FAULT_COUNT; ++f) faults[f] += other.faults[f];
  }
};

// The table, a row per name: judged steps, wrong steps and the steps with each fault.
inline std::string fault_table(const std::vector<std::pair<std::string, Tally>>& rows) {
  std::ostringstream out;
  out << "| page | judged | wrong |";
  for (const char* name : fault_names) out << " " << name << " |";
  out << "\n|---|---|---|";
  for (int f = 0; f < FAULT_COUNT; ++f) out << "---|";
  out << "\n";
  for (const auto& [name, tally] : rows) {
    out << "| " << name << " | " << tally.judged << " | " << tally.wrong << " |";
    for (int count : tally.faults) out << " " << count << " |";
    out << "\n";
  }
  return out.str();
}

}  // namespace web_corpus
