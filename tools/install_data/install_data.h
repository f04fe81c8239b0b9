// The installation data of the reader, made at build time from readable sources: the English
// prompt file, the English character table with its companion file, and the system verbosity
// schemes. The generator and its tests share these readers of the sources.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "char_table_writer.h"
#include "list2.h"

// The language whose files the installation carries.
constexpr DWORD INSTALLED_LANGUAGE = 44;

// A line of a readable source that carries content, with its number: blank lines and lines
// starting with '#' are left out; a missing source goes to `problems`.
struct NumberedLine {
  int number;
  std::string text;
};
std::vector<NumberedLine> content_lines(const std::string& path, std::vector<std::string>& problems);
// The text without the spaces and tabs around it.
std::string trimmed(const std::string& text);
// The trimmed fields between separators.
std::vector<std::string> fields_of(const std::string& line, char separator);

// One "LABEL = text" line of the prompt source (UTF-8), with its line number.
struct PromptSourceLine {
  int line_number;
  std::string label;
  std::string text;  // UTF-8
};

// Reads the prompt source: blank lines and lines starting with '#' are skipped, every other
// line is "LABEL = text". Lines of another form go to `problems`.
std::vector<PromptSourceLine> read_prompt_source(const std::string& path,
                                                 std::vector<std::string>& problems);

// The number of the prompt of that label, -1 for no such label.
int prompt_number_of_label(const std::string& label);

// The UTF-8 text in the 8-bit code page 1252; false when a character has no place there.
bool to_code_page_1252(const std::string& utf8, std::string& out);
std::u16string utf8_to_utf16(const std::string& utf8);

// Reads the character source: lines "code | attribute | class | first | second" with a
// hexadecimal code; '#' starts a comment line.
std::vector<CharTableSourceEntry> read_char_source(const std::string& path,
                                                   std::vector<std::string>& problems);

// The number separators of the companion file: decimal, digit group, negative sign.
constexpr char INSTALLED_SEPARATORS[] = ".,-";

// The reader's prompts that must have a text: single labels and whole families (a line
// "family LABEL" takes every member). Returns prompt numbers; unknown labels go to `problems`.
std::vector<int> read_reader_prompt_list(const std::string& path,
                                         std::vector<std::string>& problems);

// Writers; each returns an empty string or what went wrong. The folders are device folders
// under the current device root.
// The prompt file "PRO00044.INI" (code page 1252, CR LF lines) into a Linux folder.
std::string write_prompt_file(const std::vector<PromptSourceLine>& lines,
                              const std::string& linux_folder);
// Loads the prompt file from a device folder through the prompts library and names every
// line it did not set.
std::string check_prompt_file(const std::vector<PromptSourceLine>& lines, const WCHAR* folder);
std::string write_char_table(const std::vector<CharTableSourceEntry>& entries,
                             const std::string& linux_folder);
// One line of the system speech schemes' source (see verbosity_schemes.txt): "schemes | kind
// of area | its name | states". Each scheme starts as the built-in defaults; the lines that name
// it change it in order.
enum class SchemeTypeName { unchanged, silent, before, after };
struct SchemeStateSetting {
  static constexpr int DEFAULT_GROUP = -1;  // the group of the built-in defaults
  DWORD code;         // a verbosity state code
  bool every;         // every state of the entry
  int group;          // 0 not said, 1 first, 2 middle, 3 last; or DEFAULT_GROUP
  bool only_changed;  // said only when its value changed
};
struct SchemeSourceLine {
  static constexpr int EVERY_ENTRY = -1;
  int line_number;
  int first_scheme, last_scheme;  // 1..4
  int entry;                      // a verbosity entry, or EVERY_ENTRY
  SchemeTypeName type_name;
  std::string type_text;  // UTF-8; said instead of the kind's own name
  std::vector<SchemeStateSetting> states;
};
// Reads the source; '#' starts a comment line. Lines of another form, unknown kinds of area or
// states, and groups other than 0 to 3 go to `problems`.
std::vector<SchemeSourceLine> read_scheme_source(const std::string& path,
                                                 std::vector<std::string>& problems);
struct VerbosityScheme;
// Applies the lines naming scheme `number` (1..4) to a speech scheme; a state that a named
// kind of area does not have goes to `problems`.
void apply_scheme_source(const std::vector<SchemeSourceLine>& lines, VerbosityScheme& scheme,
                         int number, std::vector<std::string>& problems);
// The system verbosity schemes into `folder`: the speech schemes as the source makes them, the
// Braille schemes as the built-in defaults; their states' spoken values from the prompt file in
// `language_folder`.
std::string write_system_schemes(const std::vector<SchemeSourceLine>& speech, const WCHAR* folder,
                                 const WCHAR* language_folder);

// One step of the default actions' source: "id | name | restore | type | parameter | value |
// text | flags | condition" (UTF-8).
struct DefaultActionStep {
  int line_number;
  DWORD id;
  std::string name;  // empty on the action's later steps
  DWORD restore;
  DWORD type;
  DWORD parameter;
  DWORD value;
  std::string text;
  DWORD flags;
};

// Reads the default actions' source; '#' starts a comment line. Malformed lines, ids out of
// range, conditions (none is supported yet) and searches by area type (type 27) without known
// type names or a direction go to `problems`.
std::vector<DefaultActionStep> read_default_actions(const std::string& path,
                                                    std::vector<std::string>& problems);
// Appends the steps as actions (one per run of equal ids) to the list.
void build_default_actions(const std::vector<DefaultActionStep>& steps, List2** head, List2** tail);
// "system.ucp" in the device folder, through the reader's own writer: the built-in label-scan
// rules and colour schemes with the default actions.
std::string write_system_file(const std::vector<DefaultActionStep>& steps, const WCHAR* folder);

// The host engine's synthesiser by its short name, which a first start opens for language 44.
constexpr char INSTALLED_SYNTH_SHORT_NAME[] = "Fluvane";
// "voices.ini" into a Linux folder: section "00044" whose first key names that synthesiser and
// language 2C (44), with no voice pattern.
std::string write_voices_ini(const std::string& linux_folder);

// The area type of that name (as the area-type table spells it, "HEADING"); false for none.
bool area_type_named(const std::string& name, DWORD& type);

// One rule of the delivered default detection map's source (see default_map.txt): a window
// rule, a shape rule, a focus rule or a DOM filter.
enum class MapRuleKind { window, shape, focus, dom };
struct DefaultMapRule {
  int line_number;
  MapRuleKind kind;
  DWORD area_type;            // the target's type; for a focus rule, the filter's type
  std::string class_pattern;  // window rules
  DWORD relation;             // window rules
  DWORD shape_kind;           // shape rules
  std::string family;         // focus rules: status, outline, invert, float, bar, colour
  DWORD method;               // focus rules
  bool has_colour;            // only the colour family takes a colour
  DWORD colour;
  DWORD rop_class;            // outline, invert and bar rules: the raster-operation class a blit
                              //   must have (rop_classes.h); 0 the family's any inverting one
  DWORD dom_kind;             // DOM filters: the reader kind of the type's areas
  DWORD window_kind;          // window rules: the kind row the window is read as; 0 its class's
  DWORD style_mask;           // window rules: normal style bits the window must have besides
  DWORD style_value;          //   being visible, and their values
  bool untitled;              // window rules: the area does not take the window's title as its text
};

// The file the delivered default detection map is read from; the reader reads maps of
// extension "dtp".
constexpr WCHAR DEFAULT_MAP_FILE_NAME[] = u"Default Application.dtp";

// Reads the default map's source; '#' starts a comment line. Unknown rule kinds, area types,
// shape kinds and families, methods the family does not make, colours of other families and
// raster-operation classes of families without blits go to `problems`.
std::vector<DefaultMapRule> read_default_map(const std::string& path,
                                             std::vector<std::string>& problems);
// The default detection map ("Default Application", the default flag, its built-in identity):
// the built-in window rules followed by the source's, its shape rules and the focus rules in
// its default filters, into the device folder through the library's own map writer.
std::string write_default_map(const std::vector<DefaultMapRule>& rules, const WCHAR* folder);

// The hot-key file "syv00044.hkA1" and the keyboard file "kbd00044.hkA" of layout A, set 1,
// holding the command table's default keys, into the device folder through the reader's own
// hot-key file writer.
std::string write_default_hotkey_files(const WCHAR* folder);

// One item of the settings menu's source: "<two spaces per level>id flags [note]".
struct MenuSourceItem {
  int line_number;
  int depth;
  DWORD id;
  DWORD flags;
};
// Reads the settings menu's source; '#' starts a comment line. A line of another form, a depth
// more than one below the line before, and a second root go to `problems`.
std::vector<MenuSourceItem> read_menu_source(const std::string& path, std::vector<std::string>& problems);
// "menu.ucp" in the device folder: the items as nested menu sections.
std::string write_menu_file(const std::vector<MenuSourceItem>& items, const WCHAR* folder);
