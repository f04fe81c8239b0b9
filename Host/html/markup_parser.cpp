// The browser's reading of a page (markup_parser.h), in one pass over the bytes. Text keeps the
// page's bytes as they stand (a byte that is not UTF-8 stays as it is); what is not a character
// (a control code, a surrogate, U+FFFE) is left out; a NUL inside text reads as a blank, and a
// NUL where content or a tag begins ends the page.
#include "html/markup_parser.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kernel/internal/unicode_text.h"

namespace host::html {
namespace {

// ---- Tags with a rule of their own, sorted.

constexpr std::string_view known_tags[] = {
    "a", "abbr", "acronym", "address", "area", "b", "base", "basefont", "bdo", "big", "blockquote", "body",
    "br", "caption", "center", "cite", "code", "col", "colgroup", "dd", "dfn", "dir", "div", "dl", "dt",
    "em", "fieldset", "font", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head",
    "hr", "html", "i", "iframe", "img", "input", "isindex", "kbd", "legend", "li", "link", "listing",
    "map", "menu", "meta", "noframes", "noscript", "ol", "optgroup", "option", "p", "param", "pre", "q", "s", "samp",
    "script", "small", "span", "strike", "strong", "style", "sub", "sup", "table", "tbody", "td", "tfoot",
    "th", "thead", "title", "tr", "tt", "u", "ul", "var", "xmp",
};
constexpr int tag_count = static_cast<int>(std::size(known_tags));
constexpr int unknown_tag = -1;

constexpr int tag_index(std::string_view name) {
  for (int i = 0; i < tag_count; ++i)
    if (known_tags[i] == name) return i;
  return unknown_tag;
}

// Where the known tags of each first letter start: tags are all lower-case ASCII.
constexpr std::array<int, 27> make_letter_starts() {
  std::array<int, 27> starts{};
  for (int letter = 0, tag = 0; letter <= 26; ++letter) {
    while (tag < tag_count && known_tags[tag][0] - 'a' < letter) ++tag;
    starts[letter] = tag;
  }
  return starts;
}
constexpr std::array<int, 27> letter_starts = make_letter_starts();

int tag_of(std::string_view name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return unknown_tag;
  int letter = name[0] - 'a';
  for (int tag = letter_starts[letter]; tag < letter_starts[letter + 1]; ++tag)
    if (known_tags[tag] == name) return tag;
  return unknown_tag;
}

constexpr int tag_html = tag_index("html"), tag_head = tag_index("head"), tag_body = tag_index("body");
constexpr int tag_p = tag_index("p"), tag_script = tag_index("script"), tag_style = tag_index("style");

// What the reader knows of a tag.
struct TagTraits {
  bool empty = false;            // a void element, closed at once
  bool belongs_in_head = false;  // goes into the head when it comes before other content
  bool frame_part = false;       // part of a frame set, which needs no body
  int end_priority = 100;        // how firmly it holds against an end tag of another (below)
};

constexpr std::array<TagTraits, tag_count> make_tag_traits() {
  std::array<TagTraits, tag_count> traits{};
  for (std::string_view name : {"area", "base", "basefont", "br", "col", "frame", "hr", "img", "input", "isindex",
                                "link", "meta", "param"})
    traits[tag_index(name)].empty = true;
  for (std::string_view name : {"script", "style", "meta", "link", "title", "base"})
    traits[tag_index(name)].belongs_in_head = true;
  for (std::string_view name : {"noframes", "frame", "frameset"}) traits[tag_index(name)].frame_part = true;
  // An end tag closes the elements open inside its own only when none of them holds more firmly.
  traits[tag_index("div")].end_priority = 150;
  traits[tag_index("td")].end_priority = traits[tag_index("th")].end_priority = 160;
  traits[tag_index("tr")].end_priority = 170;
  for (std::string_view name : {"thead", "tbody", "tfoot"}) traits[tag_index(name)].end_priority = 180;
  traits[tag_index("table")].end_priority = 190;
  traits[tag_head].end_priority = traits[tag_body].end_priority = 200;
  traits[tag_html].end_priority = 220;
  return traits;
}

constexpr std::array<TagTraits, tag_count> tag_traits = make_tag_traits();

TagTraits traits_of(int tag) { return tag == unknown_tag ? TagTraits{} : tag_traits[tag]; }

// An open element and the start tags that close it.
struct CloseRule {
  std::string_view open;
  std::string_view closed_by;  // tags separated by blanks
};

constexpr CloseRule close_rules[] = {
    {"a", "a fieldset table td th"},
    {"address", "dd dl dt form li ul"},
    {"b", "center p td th"},
    {"big", "p"},
    {"caption", "col colgroup tbody tfoot thead tr"},
    {"colgroup", "colgroup tbody tfoot thead tr"},
    {"dd", "dt"},
    {"dir", "dd dl dt form ul"},
    {"dl", "form li"},
    {"dt", "dd dl"},
    {"font", "center td th"},
    {"form", "form"},
    {"h1", "fieldset form li p table"},
    {"h2", "fieldset form li p table"},
    {"h3", "fieldset form li p table"},
    {"h4", "fieldset form li p table"},
    {"h5", "fieldset form li p table"},
    {"h6", "fieldset form li p table"},
    {"head",
     "a abbr acronym address b bdo big blockquote body br center cite code dd dfn dir div dl dt em fieldset font "
     "form frameset h1 h2 h3 h4 h5 h6 hr i iframe img kbd li map menu ol p pre q s samp small span strike strong "
     "sub sup table tt u ul var xmp listing"},
    {"i", "center p td th"},
    {"legend", "fieldset"},
    {"li", "li"},
    {"menu", "dd dl dt form ul"},
    {"ol", "form ul"},
    {"option", "optgroup option"},
    {"p",
     "address blockquote body caption center col colgroup dd dir div dl dt fieldset form frameset h1 h2 h3 h4 h5 h6 "
     "head hr li menu ol p pre table tbody td tfoot th title tr ul xmp listing"},
    {"pre", "dd dl dt fieldset form li table ul"},
    {"s", "p"},
    {"script", "noscript"},
    {"small", "p"},
    {"span", "td th"},
    {"strike", "p"},
    {"style", "body frameset"},
    {"tbody", "tbody tfoot"},
    {"td", "tbody td tfoot th tr"},
    {"tfoot", "tbody"},
    {"th", "tbody td tfoot th tr"},
    {"thead", "tbody tfoot"},
    {"title", "body frameset"},
    {"tr", "tbody tfoot tr"},
    {"tt", "p"},
    {"u", "p td th"},
    {"ul", "address form menu ol pre"},
    {"xmp", "dd dl dt fieldset form li table ul"},
    {"listing", "dd dl dt fieldset form li table ul"},
};

// closes[new][open]: a start tag `new` closes the element `open` at the top.
using CloseTable = std::array<std::array<bool, tag_count>, tag_count>;

constexpr CloseTable make_close_table() {
  CloseTable closes{};
  for (const CloseRule& rule : close_rules) {
    int open = tag_index(rule.open);
    std::string_view rest = rule.closed_by;
    while (!rest.empty()) {
      size_t blank = rest.find(' ');
      closes[tag_index(rest.substr(0, blank))][open] = true;
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
  }
  return closes;
}

constexpr CloseTable close_table = make_close_table();

bool new_tag_closes(int new_tag, int open_tag) {
  return new_tag != unknown_tag && open_tag != unknown_tag && close_table[new_tag][open_tag];
}

// ---- Character references of HTML 4, sorted by name.

struct Entity {
  std::string_view name;
  char32_t code;
};

constexpr Entity entities[] = {
    {"AElig", 198}, {"Aacute", 193}, {"Acirc", 194}, {"Agrave", 192}, {"Alpha", 913}, {"Aring", 197},
    {"Atilde", 195}, {"Auml", 196}, {"Beta", 914}, {"Ccedil", 199}, {"Chi", 935}, {"Dagger", 8225},
    {"Delta", 916}, {"ETH", 208}, {"Eacute", 201}, {"Ecirc", 202}, {"Egrave", 200}, {"Epsilon", 917},
    {"Eta", 919}, {"Euml", 203}, {"Gamma", 915}, {"Iacute", 205}, {"Icirc", 206}, {"Igrave", 204},
    {"Iota", 921}, {"Iuml", 207}, {"Kappa", 922}, {"Lambda", 923}, {"Mu", 924}, {"Ntilde", 209}, {"Nu", 925},
    {"OElig", 338}, {"Oacute", 211}, {"Ocirc", 212}, {"Ograve", 210}, {"Omega", 937}, {"Omicron", 927},
    {"Oslash", 216}, {"Otilde", 213}, {"Ouml", 214}, {"Phi", 934}, {"Pi", 928}, {"Prime", 8243}, {"Psi", 936},
    {"Rho", 929}, {"Scaron", 352}, {"Sigma", 931}, {"THORN", 222}, {"Tau", 932}, {"Theta", 920},
    {"Uacute", 218}, {"Ucirc", 219}, {"Ugrave", 217}, {"Upsilon", 933}, {"Uuml", 220}, {"Xi", 926},
    {"Yacute", 221}, {"Yuml", 376}, {"Zeta", 918}, {"aacute", 225}, {"acirc", 226}, {"acute", 180},
    {"aelig", 230}, {"agrave", 224}, {"alefsym", 8501}, {"alpha", 945}, {"amp", 38}, {"and", 8743},
    {"ang", 8736}, {"apos", 39}, {"aring", 229}, {"asymp", 8776}, {"atilde", 227}, {"auml", 228},
    {"bdquo", 8222}, {"beta", 946}, {"brvbar", 166}, {"bull", 8226}, {"cap", 8745}, {"ccedil", 231},
    {"cedil", 184}, {"cent", 162}, {"chi", 967}, {"circ", 710}, {"clubs", 9827}, {"cong", 8773}, {"copy", 169},
    {"crarr", 8629}, {"cup", 8746}, {"curren", 164}, {"dArr", 8659}, {"dagger", 8224}, {"darr", 8595},
    {"deg", 176}, {"delta", 948}, {"diams", 9830}, {"divide", 247}, {"eacute", 233}, {"ecirc", 234},
    {"egrave", 232}, {"empty", 8709}, {"emsp", 8195}, {"ensp", 8194}, {"epsilon", 949}, {"equiv", 8801},
    {"eta", 951}, {"eth", 240}, {"euml", 235}, {"euro", 8364}, {"exist", 8707}, {"fnof", 402},
    {"forall", 8704}, {"frac12", 189}, {"frac14", 188}, {"frac34", 190}, {"frasl", 8260}, {"gamma", 947},
    {"ge", 8805}, {"gt", 62}, {"hArr", 8660}, {"harr", 8596}, {"hearts", 9829}, {"hellip", 8230},
    {"iacute", 237}, {"icirc", 238}, {"iexcl", 161}, {"igrave", 236}, {"image", 8465}, {"infin", 8734},
    {"int", 8747}, {"iota", 953}, {"iquest", 191}, {"isin", 8712}, {"iuml", 239}, {"kappa", 954},
    {"lArr", 8656}, {"lambda", 955}, {"lang", 9001}, {"laquo", 171}, {"larr", 8592}, {"lceil", 8968},
    {"ldquo", 8220}, {"le", 8804}, {"lfloor", 8970}, {"lowast", 8727}, {"loz", 9674}, {"lrm", 8206},
    {"lsaquo", 8249}, {"lsquo", 8216}, {"lt", 60}, {"macr", 175}, {"mdash", 8212}, {"micro", 181},
    {"middot", 183}, {"minus", 8722}, {"mu", 956}, {"nabla", 8711}, {"nbsp", 160}, {"ndash", 8211},
    {"ne", 8800}, {"ni", 8715}, {"not", 172}, {"notin", 8713}, {"nsub", 8836}, {"ntilde", 241}, {"nu", 957},
    {"oacute", 243}, {"ocirc", 244}, {"oelig", 339}, {"ograve", 242}, {"oline", 8254}, {"omega", 969},
    {"omicron", 959}, {"oplus", 8853}, {"or", 8744}, {"ordf", 170}, {"ordm", 186}, {"oslash", 248},
    {"otilde", 245}, {"otimes", 8855}, {"ouml", 246}, {"para", 182}, {"part", 8706}, {"permil", 8240},
    {"perp", 8869}, {"phi", 966}, {"pi", 960}, {"piv", 982}, {"plusmn", 177}, {"pound", 163}, {"prime", 8242},
    {"prod", 8719}, {"prop", 8733}, {"psi", 968}, {"quot", 34}, {"rArr", 8658}, {"radic", 8730},
    {"rang", 9002}, {"raquo", 187}, {"rarr", 8594}, {"rceil", 8969}, {"rdquo", 8221}, {"real", 8476},
    {"reg", 174}, {"rfloor", 8971}, {"rho", 961}, {"rlm", 8207}, {"rsaquo", 8250}, {"rsquo", 8217},
    {"sbquo", 8218}, {"scaron", 353}, {"sdot", 8901}, {"sect", 167}, {"shy", 173}, {"sigma", 963},
    {"sigmaf", 962}, {"sim", 8764}, {"spades", 9824}, {"sub", 8834}, {"sube", 8838}, {"sum", 8721},
    {"sup", 8835}, {"sup1", 185}, {"sup2", 178}, {"sup3", 179}, {"supe", 8839}, {"szlig", 223}, {"tau", 964},
    {"there4", 8756}, {"theta", 952}, {"thetasym", 977}, {"thinsp", 8201}, {"thorn", 254}, {"tilde", 732},
    {"times", 215}, {"trade", 8482}, {"uArr", 8657}, {"uacute", 250}, {"uarr", 8593}, {"ucirc", 251},
    {"ugrave", 249}, {"uml", 168}, {"upsih", 978}, {"upsilon", 965}, {"uuml", 252}, {"weierp", 8472},
    {"xi", 958}, {"yacute", 253}, {"yen", 165}, {"yuml", 255}, {"zeta", 950}, {"zwj", 8205}, {"zwnj", 8204},
};

char32_t entity_value(std::string_view name) {
  const Entity* found = std::lower_bound(std::begin(entities), std::end(entities), name,
                                         [](const Entity& entity, std::string_view key) { return entity.name < key; });
  return found != std::end(entities) && found->name == name ? found->code : 0;
}

// ---- Characters.

bool is_character(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }

// Bytes that text keeps as they are without a second look: printable ASCII and blanks, but for
// the marks that start a tag or a reference.
constexpr std::array<bool, 256> make_plain_bytes() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '<' && c != '&';
  plain['\t'] = plain['\n'] = plain['\r'] = true;
  return plain;
}
constexpr std::array<bool, 256> plain_bytes = make_plain_bytes();

// A text of the head or outside any element is judged in pieces of this many bytes: a piece
// that is not all blank needs a paragraph.
constexpr size_t text_piece_size = 1000;
// Names longer than this are cut; the rest of the name reads as what follows it.
constexpr size_t longest_name = 100;

struct ElementName {
  int tag = unknown_tag;
  std::string text;
  bool is(const ElementName& other) const { return tag == other.tag && (tag != unknown_tag || text == other.text); }
};

class MarkupParser {
 public:
  MarkupParser(std::string_view input, TreeBuilder& builder)
      : at_(reinterpret_cast<const unsigned char*>(input.data())), end_(at_ + input.size()), out_(builder) {}

  void parse_document();

 private:
  // ---- Reading.
  unsigned char current() const { return at_ < end_ ? *at_ : 0; }
  unsigned char ahead(size_t n) const { return static_cast<size_t>(end_ - at_) > n ? at_[n] : 0; }
  bool at(const char* text) const;
  bool at_upper(size_t from, const char* text) const;
  char32_t current_char(size_t& length) const;
  size_t step_length() const;
  void skip_blanks() {
    while (at_ < end_ && is_blank(*at_)) ++at_;
  }
  bool read_tag_name(std::string& name);
  int tag_ahead() const;
  bool read_name(std::string_view& name);
  char32_t read_character_reference();

  // ---- The open elements.
  bool top_is(int tag) const { return !open_.empty() && open_.back().tag == tag; }
  bool open_element(const ElementName& name, const MarkupAttribute* attributes = nullptr, size_t count = 0);
  void close_top();
  void close_all();
  void close_before(int tag);
  void close_for_end_tag(const ElementName& name);
  void open_implied(const ElementName& name);
  void open_paragraph_if_needed();
  bool needs_paragraph() const { return open_.empty() || top_is(tag_html) || top_is(tag_head); }

  // ---- The parts of a page.
  void content();
  bool end_tag();
  void element();
  void read_attributes();
  void attribute_text(std::string& out, unsigned char stop);
  void character_data();
  void paragraph_text();
  void raw_text();
  void reference();
  void comment();
  void instruction();
  bool at_document_type() const { return at("<!") && at_upper(2, "DOCTYPE"); }
  void document_type();
  void skip_literal();

  void emit_text(const unsigned char* from, const unsigned char* to, bool raw) {
    if (to > from) out_.text(std::string_view(reinterpret_cast<const char*>(from), to - from), raw);
  }

  const unsigned char* at_;
  const unsigned char* end_;
  TreeBuilder& out_;
  bool stopped_ = false;
  std::vector<ElementName> open_;
  bool head_seen_ = false;
  bool body_seen_ = false;
  int discarded_ = 0;  // html, head and body tags ignored, whose end tags are ignored too
  ElementName name_;
  std::string scratch_;
  struct ReadAttribute {
    std::string name, value;
    bool has_value;
  };
  std::vector<ReadAttribute> read_;
  size_t read_count_ = 0;
  std::vector<MarkupAttribute> attributes_;
};

bool MarkupParser::at(const char* text) const {
  for (size_t i = 0; text[i] != 0; ++i)
    if (ahead(i) != static_cast<unsigned char>(text[i])) return false;
  return true;
}

bool MarkupParser::at_upper(size_t from, const char* text) const {
  for (size_t i = 0; text[i] != 0; ++i) {
    unsigned char c = ahead(from + i);
    if ((c >= 'a' && c <= 'z' ? c - 0x20 : c) != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

// The character at the reading point and its length in bytes: a byte that does not start a
// well-formed sequence stands for itself (as Latin-1); a NUL inside the page reads as a blank;
// 0 at the end.
char32_t MarkupParser::current_char(size_t& length) const {
  length = 1;
  if (at_ >= end_) return 0;
  unsigned char c = *at_;
  if (c == 0) return ' ';
  if (c < 0x80) return c;
  if ((c & 0x40) == 0 || (ahead(1) & 0xC0) != 0x80) return c;
  char32_t value;
  if ((c & 0xE0) == 0xE0) {
    if ((ahead(2) & 0xC0) != 0x80) return c;
    if ((c & 0xF0) == 0xF0) {
      if ((c & 0xF8) != 0xF0 || (ahead(3) & 0xC0) != 0x80) return c;
      value = (c & 0x7u) << 18 | (ahead(1) & 0x3Fu) << 12 | (ahead(2) & 0x3Fu) << 6 | (ahead(3) & 0x3Fu);
      if (value < 0x10000) return c;
      length = 4;
      return value;
    }
    value = (c & 0xFu) << 12 | (ahead(1) & 0x3Fu) << 6 | (ahead(2) & 0x3Fu);
    if (value < 0x800) return c;
    length = 3;
    return value;
  }
  value = (c & 0x1Fu) << 6 | (ahead(1) & 0x3Fu);
  if (value < 0x80) return c;
  length = 2;
  return value;
}

// How far an attribute's value moves past the character at the reading point: its sequence's
// length by its lead byte when the continuation bytes are there (a stray continuation byte leads
// two), else one byte. A character that is not UTF-8 may so take the byte after it along.
size_t MarkupParser::step_length() const {
  unsigned char c = current();
  if (c < 0x80) return 1;
  if (c == 0xC0 || (ahead(1) & 0xC0) != 0x80) return 1;
  if ((c & 0xE0) != 0xE0) return 2;
  if ((ahead(2) & 0xC0) != 0x80) return 1;
  if ((c & 0xF0) != 0xF0) return 3;
  return (c & 0xF8) == 0xF0 && (ahead(3) & 0xC0) == 0x80 ? 4 : 1;
}

// The bytes of a tag's or attribute's name: ASCII letters, digits and ": - _ .".
constexpr std::array<bool, 256> make_tag_name_bytes() {
  std::array<bool, 256> name{};
  for (int c = 0; c < 256; ++c)
    name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '-' ||
              c == '_' || c == '.';
  return name;
}
constexpr std::array<bool, 256> tag_name_bytes = make_tag_name_bytes();

inline bool is_tag_name_character(unsigned char c) { return tag_name_bytes[c]; }

// A tag's or attribute's name, in lower case.
bool MarkupParser::read_tag_name(std::string& name) {
  unsigned char c = current();
  if (!is_letter(c) && c != '_' && c != ':' && c != '.') return false;
  const unsigned char* from = at_;
  const unsigned char* last = at_ + std::min<size_t>(longest_name, end_ - at_);
  while (at_ < last && is_tag_name_character(*at_)) ++at_;
  name.assign(reinterpret_cast<const char*>(from), at_ - from);
  for (char& letter : name) letter = static_cast<char>(lower(static_cast<unsigned char>(letter)));
  return true;
}

// The known tag of the start tag at the reading point, without reading it (its name stops at
// a dot here), or unknown_tag.
int MarkupParser::tag_ahead() const {
  const unsigned char* from = at_ + 1;
  const unsigned char* to = from;
  while (to < end_ && static_cast<size_t>(to - from) < longest_name && is_tag_name_character(*to) && *to != '.') ++to;
  size_t length = static_cast<size_t>(to - from);
  int letter = length > 0 && is_letter(*from) ? lower(*from) - 'a' : -1;
  if (letter < 0) return unknown_tag;
  for (int tag = letter_starts[letter]; tag < letter_starts[letter + 1]; ++tag) {
    std::string_view known = known_tags[tag];
    if (known.size() != length) continue;
    size_t i = 1;
    while (i < length && lower(from[i]) == static_cast<unsigned char>(known[i])) ++i;
    if (i == length) return tag;
  }
  return unknown_tag;
}

// Characters beyond ASCII that may start a name (letters), and that may stand in one (letters,
// digits, combining marks, extenders), as ranges.
struct CharacterRange {
  char32_t first, last;
};

constexpr CharacterRange name_starts[] = {
    {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x131}, {0x134, 0x13E}, {0x141, 0x148}, {0x14A, 0x17E}, {0x180, 0x1C3},
    {0x1CD, 0x1F0}, {0x1F4, 0x1F5}, {0x1FA, 0x217}, {0x250, 0x2A8}, {0x2BB, 0x2C1}, {0x386, 0x386}, {0x388, 0x38A},
    {0x38C, 0x38C}, {0x38E, 0x3A1}, {0x3A3, 0x3CE}, {0x3D0, 0x3D6}, {0x3DA, 0x3DA}, {0x3DC, 0x3DC}, {0x3DE, 0x3DE},
    {0x3E0, 0x3E0}, {0x3E2, 0x3F3}, {0x401, 0x40C}, {0x40E, 0x44F}, {0x451, 0x45C}, {0x45E, 0x481}, {0x490, 0x4C4},
    {0x4C7, 0x4C8}, {0x4CB, 0x4CC}, {0x4D0, 0x4EB}, {0x4EE, 0x4F5}, {0x4F8, 0x4F9}, {0x531, 0x556}, {0x559, 0x559},
    {0x561, 0x586}, {0x5D0, 0x5EA}, {0x5F0, 0x5F2}, {0x621, 0x63A}, {0x641, 0x64A}, {0x671, 0x6B7}, {0x6BA, 0x6BE},
    {0x6C0, 0x6CE}, {0x6D0, 0x6D3}, {0x6D5, 0x6D5}, {0x6E5, 0x6E6}, {0x905, 0x939}, {0x93D, 0x93D}, {0x958, 0x961},
    {0x985, 0x98C}, {0x98F, 0x990}, {0x993, 0x9A8}, {0x9AA, 0x9B0}, {0x9B2, 0x9B2}, {0x9B6, 0x9B9}, {0x9DC, 0x9DD},
    {0x9DF, 0x9E1}, {0x9F0, 0x9F1}, {0xA05, 0xA0A}, {0xA0F, 0xA10}, {0xA13, 0xA28}, {0xA2A, 0xA30}, {0xA32, 0xA33},
    {0xA35, 0xA36}, {0xA38, 0xA39}, {0xA59, 0xA5C}, {0xA5E, 0xA5E}, {0xA72, 0xA74}, {0xA85, 0xA8B}, {0xA8D, 0xA8D},
    {0xA8F, 0xA91}, {0xA93, 0xAA8}, {0xAAA, 0xAB0}, {0xAB2, 0xAB3}, {0xAB5, 0xAB9}, {0xABD, 0xABD}, {0xAE0, 0xAE0},
    {0xB05, 0xB0C}, {0xB0F, 0xB10}, {0xB13, 0xB28}, {0xB2A, 0xB30}, {0xB32, 0xB33}, {0xB36, 0xB39}, {0xB3D, 0xB3D},
    {0xB5C, 0xB5D}, {0xB5F, 0xB61}, {0xB85, 0xB8A}, {0xB8E, 0xB90}, {0xB92, 0xB95}, {0xB99, 0xB9A}, {0xB9C, 0xB9C},
    {0xB9E, 0xB9F}, {0xBA3, 0xBA4}, {0xBA8, 0xBAA}, {0xBAE, 0xBB5}, {0xBB7, 0xBB9}, {0xC05, 0xC0C}, {0xC0E, 0xC10},
    {0xC12, 0xC28}, {0xC2A, 0xC33}, {0xC35, 0xC39}, {0xC60, 0xC61}, {0xC85, 0xC8C}, {0xC8E, 0xC90}, {0xC92, 0xCA8},
    {0xCAA, 0xCB3}, {0xCB5, 0xCB9}, {0xCDE, 0xCDE}, {0xCE0, 0xCE1}, {0xD05, 0xD0C}, {0xD0E, 0xD10}, {0xD12, 0xD28},
    {0xD2A, 0xD39}, {0xD60, 0xD61}, {0xE01, 0xE2E}, {0xE30, 0xE30}, {0xE32, 0xE33}, {0xE40, 0xE45}, {0xE81, 0xE82},
    {0xE84, 0xE84}, {0xE87, 0xE88}, {0xE8A, 0xE8A}, {0xE8D, 0xE8D}, {0xE94, 0xE97}, {0xE99, 0xE9F}, {0xEA1, 0xEA3},
    {0xEA5, 0xEA5}, {0xEA7, 0xEA7}, {0xEAA, 0xEAB}, {0xEAD, 0xEAE}, {0xEB0, 0xEB0}, {0xEB2, 0xEB3}, {0xEBD, 0xEBD},
    {0xEC0, 0xEC4}, {0xF40, 0xF47}, {0xF49, 0xF69}, {0x10A0, 0x10C5}, {0x10D0, 0x10F6}, {0x1100, 0x1100},
    {0x1102, 0x1103}, {0x1105, 0x1107}, {0x1109, 0x1109}, {0x110B, 0x110C}, {0x110E, 0x1112}, {0x113C, 0x113C},
    {0x113E, 0x113E}, {0x1140, 0x1140}, {0x114C, 0x114C}, {0x114E, 0x114E}, {0x1150, 0x1150}, {0x1154, 0x1155},
    {0x1159, 0x1159}, {0x115F, 0x1161}, {0x1163, 0x1163}, {0x1165, 0x1165}, {0x1167, 0x1167}, {0x1169, 0x1169},
    {0x116D, 0x116E}, {0x1172, 0x1173}, {0x1175, 0x1175}, {0x119E, 0x119E}, {0x11A8, 0x11A8}, {0x11AB, 0x11AB},
    {0x11AE, 0x11AF}, {0x11B7, 0x11B8}, {0x11BA, 0x11BA}, {0x11BC, 0x11C2}, {0x11EB, 0x11EB}, {0x11F0, 0x11F0},
    {0x11F9, 0x11F9}, {0x1E00, 0x1E9B}, {0x1EA0, 0x1EF9}, {0x1F00, 0x1F15}, {0x1F18, 0x1F1D}, {0x1F20, 0x1F45},
    {0x1F48, 0x1F4D}, {0x1F50, 0x1F57}, {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B}, {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D},
    {0x1F80, 0x1FB4}, {0x1FB6, 0x1FBC}, {0x1FBE, 0x1FBE}, {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3},
    {0x1FD6, 0x1FDB}, {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FF4}, {0x1FF6, 0x1FFC}, {0x2126, 0x2126}, {0x212A, 0x212B},
    {0x212E, 0x212E}, {0x2180, 0x2182}, {0x3007, 0x3007}, {0x3021, 0x3029}, {0x3041, 0x3094}, {0x30A1, 0x30FA},
    {0x3105, 0x312C}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
};

constexpr CharacterRange name_characters[] = {
    {0xB7, 0xB7}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x131}, {0x134, 0x13E}, {0x141, 0x148}, {0x14A, 0x17E},
    {0x180, 0x1C3}, {0x1CD, 0x1F0}, {0x1F4, 0x1F5}, {0x1FA, 0x217}, {0x250, 0x2A8}, {0x2BB, 0x2C1}, {0x2D0, 0x2D1},
    {0x300, 0x345}, {0x360, 0x361}, {0x386, 0x38A}, {0x38C, 0x38C}, {0x38E, 0x3A1}, {0x3A3, 0x3CE}, {0x3D0, 0x3D6},
    {0x3DA, 0x3DA}, {0x3DC, 0x3DC}, {0x3DE, 0x3DE}, {0x3E0, 0x3E0}, {0x3E2, 0x3F3}, {0x401, 0x40C}, {0x40E, 0x44F},
    {0x451, 0x45C}, {0x45E, 0x481}, {0x483, 0x486}, {0x490, 0x4C4}, {0x4C7, 0x4C8}, {0x4CB, 0x4CC}, {0x4D0, 0x4EB},
    {0x4EE, 0x4F5}, {0x4F8, 0x4F9}, {0x531, 0x556}, {0x559, 0x559}, {0x561, 0x586}, {0x591, 0x5A1}, {0x5A3, 0x5B9},
    {0x5BB, 0x5BD}, {0x5BF, 0x5BF}, {0x5C1, 0x5C2}, {0x5C4, 0x5C4}, {0x5D0, 0x5EA}, {0x5F0, 0x5F2}, {0x621, 0x63A},
    {0x640, 0x652}, {0x660, 0x669}, {0x670, 0x6B7}, {0x6BA, 0x6BE}, {0x6C0, 0x6CE}, {0x6D0, 0x6D3}, {0x6D5, 0x6E8},
    {0x6EA, 0x6ED}, {0x6F0, 0x6F9}, {0x901, 0x903}, {0x905, 0x939}, {0x93C, 0x94D}, {0x951, 0x954}, {0x958, 0x963},
    {0x966, 0x96F}, {0x981, 0x983}, {0x985, 0x98C}, {0x98F, 0x990}, {0x993, 0x9A8}, {0x9AA, 0x9B0}, {0x9B2, 0x9B2},
    {0x9B6, 0x9B9}, {0x9BC, 0x9BC}, {0x9BE, 0x9C4}, {0x9C7, 0x9C8}, {0x9CB, 0x9CD}, {0x9D7, 0x9D7}, {0x9DC, 0x9DD},
    {0x9DF, 0x9E3}, {0x9E6, 0x9F1}, {0xA02, 0xA02}, {0xA05, 0xA0A}, {0xA0F, 0xA10}, {0xA13, 0xA28}, {0xA2A, 0xA30},
    {0xA32, 0xA33}, {0xA35, 0xA36}, {0xA38, 0xA39}, {0xA3C, 0xA3C}, {0xA3E, 0xA42}, {0xA47, 0xA48}, {0xA4B, 0xA4D},
    {0xA59, 0xA5C}, {0xA5E, 0xA5E}, {0xA66, 0xA74}, {0xA81, 0xA83}, {0xA85, 0xA8B}, {0xA8D, 0xA8D}, {0xA8F, 0xA91},
    {0xA93, 0xAA8}, {0xAAA, 0xAB0}, {0xAB2, 0xAB3}, {0xAB5, 0xAB9}, {0xABC, 0xAC5}, {0xAC7, 0xAC9}, {0xACB, 0xACD},
    {0xAE0, 0xAE0}, {0xAE6, 0xAEF}, {0xB01, 0xB03}, {0xB05, 0xB0C}, {0xB0F, 0xB10}, {0xB13, 0xB28}, {0xB2A, 0xB30},
    {0xB32, 0xB33}, {0xB36, 0xB39}, {0xB3C, 0xB43}, {0xB47, 0xB48}, {0xB4B, 0xB4D}, {0xB56, 0xB57}, {0xB5C, 0xB5D},
    {0xB5F, 0xB61}, {0xB66, 0xB6F}, {0xB82, 0xB83}, {0xB85, 0xB8A}, {0xB8E, 0xB90}, {0xB92, 0xB95}, {0xB99, 0xB9A},
    {0xB9C, 0xB9C}, {0xB9E, 0xB9F}, {0xBA3, 0xBA4}, {0xBA8, 0xBAA}, {0xBAE, 0xBB5}, {0xBB7, 0xBB9}, {0xBBE, 0xBC2},
    {0xBC6, 0xBC8}, {0xBCA, 0xBCD}, {0xBD7, 0xBD7}, {0xBE7, 0xBEF}, {0xC01, 0xC03}, {0xC05, 0xC0C}, {0xC0E, 0xC10},
    {0xC12, 0xC28}, {0xC2A, 0xC33}, {0xC35, 0xC39}, {0xC3E, 0xC44}, {0xC46, 0xC48}, {0xC4A, 0xC4D}, {0xC55, 0xC56},
    {0xC60, 0xC61}, {0xC66, 0xC6F}, {0xC82, 0xC83}, {0xC85, 0xC8C}, {0xC8E, 0xC90}, {0xC92, 0xCA8}, {0xCAA, 0xCB3},
    {0xCB5, 0xCB9}, {0xCBE, 0xCC4}, {0xCC6, 0xCC8}, {0xCCA, 0xCCD}, {0xCD5, 0xCD6}, {0xCDE, 0xCDE}, {0xCE0, 0xCE1},
    {0xCE6, 0xCEF}, {0xD02, 0xD03}, {0xD05, 0xD0C}, {0xD0E, 0xD10}, {0xD12, 0xD28}, {0xD2A, 0xD39}, {0xD3E, 0xD43},
    {0xD46, 0xD48}, {0xD4A, 0xD4D}, {0xD57, 0xD57}, {0xD60, 0xD61}, {0xD66, 0xD6F}, {0xE01, 0xE2E}, {0xE30, 0xE3A},
    {0xE40, 0xE4E}, {0xE50, 0xE59}, {0xE81, 0xE82}, {0xE84, 0xE84}, {0xE87, 0xE88}, {0xE8A, 0xE8A}, {0xE8D, 0xE8D},
    {0xE94, 0xE97}, {0xE99, 0xE9F}, {0xEA1, 0xEA3}, {0xEA5, 0xEA5}, {0xEA7, 0xEA7}, {0xEAA, 0xEAB}, {0xEAD, 0xEAE},
    {0xEB0, 0xEB9}, {0xEBB, 0xEBD}, {0xEC0, 0xEC4}, {0xEC6, 0xEC6}, {0xEC8, 0xECD}, {0xED0, 0xED9}, {0xF18, 0xF19},
    {0xF20, 0xF29}, {0xF35, 0xF35}, {0xF37, 0xF37}, {0xF39, 0xF39}, {0xF3E, 0xF47}, {0xF49, 0xF69}, {0xF71, 0xF84},
    {0xF86, 0xF8B}, {0xF90, 0xF95}, {0xF97, 0xF97}, {0xF99, 0xFAD}, {0xFB1, 0xFB7}, {0xFB9, 0xFB9},
    {0x10A0, 0x10C5}, {0x10D0, 0x10F6}, {0x1100, 0x1100}, {0x1102, 0x1103}, {0x1105, 0x1107}, {0x1109, 0x1109},
    {0x110B, 0x110C}, {0x110E, 0x1112}, {0x113C, 0x113C}, {0x113E, 0x113E}, {0x1140, 0x1140}, {0x114C, 0x114C},
    {0x114E, 0x114E}, {0x1150, 0x1150}, {0x1154, 0x1155}, {0x1159, 0x1159}, {0x115F, 0x1161}, {0x1163, 0x1163},
    {0x1165, 0x1165}, {0x1167, 0x1167}, {0x1169, 0x1169}, {0x116D, 0x116E}, {0x1172, 0x1173}, {0x1175, 0x1175},
    {0x119E, 0x119E}, {0x11A8, 0x11A8}, {0x11AB, 0x11AB}, {0x11AE, 0x11AF}, {0x11B7, 0x11B8}, {0x11BA, 0x11BA},
    {0x11BC, 0x11C2}, {0x11EB, 0x11EB}, {0x11F0, 0x11F0}, {0x11F9, 0x11F9}, {0x1E00, 0x1E9B}, {0x1EA0, 0x1EF9},
    {0x1F00, 0x1F15}, {0x1F18, 0x1F1D}, {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57}, {0x1F59, 0x1F59},
    {0x1F5B, 0x1F5B}, {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4}, {0x1FB6, 0x1FBC}, {0x1FBE, 0x1FBE},
    {0x1FC2, 0x1FC4}, {0x1FC6, 0x1FCC}, {0x1FD0, 0x1FD3}, {0x1FD6, 0x1FDB}, {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FF4},
    {0x1FF6, 0x1FFC}, {0x20D0, 0x20DC}, {0x20E1, 0x20E1}, {0x2126, 0x2126}, {0x212A, 0x212B}, {0x212E, 0x212E},
    {0x2180, 0x2182}, {0x3005, 0x3005}, {0x3007, 0x3007}, {0x3021, 0x302F}, {0x3031, 0x3035}, {0x3041, 0x3094},
    {0x3099, 0x309A}, {0x309D, 0x309E}, {0x30A1, 0x30FA}, {0x30FC, 0x30FE}, {0x3105, 0x312C}, {0x4E00, 0x9FA5},
    {0xAC00, 0xD7A3},
};

template <size_t count>
bool in_ranges(const CharacterRange (&ranges)[count], char32_t c) {
  const CharacterRange* found = std::lower_bound(std::begin(ranges), std::end(ranges), c,
                                                 [](const CharacterRange& range, char32_t key) { return range.last < key; });
  return found != std::end(ranges) && found->first <= c;
}

bool is_name_start(char32_t c) {
  return c < 0x80 ? is_letter(static_cast<unsigned char>(c)) || c == '_' || c == ':' : in_ranges(name_starts, c);
}

bool is_name_character(char32_t c) {
  if (c < 0x80) return is_tag_name_character(static_cast<unsigned char>(c));
  return in_ranges(name_characters, c);
}

// A name as references, instructions and document types have them. An ASCII name that runs to
// the end of the page is none.
bool MarkupParser::read_name(std::string_view& name) {
  const unsigned char* from = at_;
  const unsigned char* to = at_;
  if (to < end_ && (is_letter(*to) || *to == '_' || *to == ':')) {
    ++to;
    while (to < end_ && (is_tag_name_character(*to))) ++to;
    if (to == end_) return false;
    if (*to > 0 && *to < 0x80) {
      name = std::string_view(reinterpret_cast<const char*>(from), to - from);
      at_ = to;
      return true;
    }
  }
  size_t length;
  char32_t c = current_char(length);
  if (!is_name_start(c)) return false;
  while (is_name_character(c)) {
    at_ += length;
    c = current_char(length);
  }
  name = std::string_view(reinterpret_cast<const char*>(from), at_ - from);
  return true;
}

// "&#...;" or "&#x...;": the character, or 0 when it is none (read all the same).
char32_t MarkupParser::read_character_reference() {
  char32_t value = 0;
  bool hex = ahead(2) == 'x' || ahead(2) == 'X';
  at_ += hex ? 3 : 2;
  while (current() != ';') {
    unsigned char c = current();
    int digit = -1;
    if (is_digit(c)) digit = c - '0';
    else if (hex && lower(c) >= 'a' && lower(c) <= 'f') digit = lower(c) - 'a' + 10;
    if (digit < 0) break;
    if (value < 0x110000) value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    ++at_;
  }
  if (current() == ';') ++at_;
  return is_character(value) ? value : 0;
}

bool MarkupParser::open_element(const ElementName& name, const MarkupAttribute* attributes, size_t count) {
  if (name.tag == tag_head) head_seen_ = true;
  if (name.tag == tag_body) body_seen_ = true;
  open_.push_back(name);
  if (!out_.start_element(name.text, attributes, count)) {
    stopped_ = true;
    at_ = end_;
    return false;
  }
  return true;
}

void MarkupParser::close_top() {
  out_.end_element();
  open_.pop_back();
}

void MarkupParser::close_all() {
  while (!open_.empty()) close_top();
}

// The elements at the top that a start tag closes.
void MarkupParser::close_before(int tag) {
  while (!open_.empty() && new_tag_closes(tag, open_.back().tag)) close_top();
}

// An end tag closes the elements inside its own, unless one holds more firmly.
void MarkupParser::close_for_end_tag(const ElementName& name) {
  int priority = traits_of(name.tag).end_priority;
  size_t i = open_.size();
  while (i > 0 && !open_[i - 1].is(name)) {
    if (traits_of(open_[i - 1].tag).end_priority > priority) return;
    --i;
  }
  if (i == 0) return;
  while (!open_.back().is(name)) close_top();
}

const ElementName& implied(int tag) {
  static const ElementName html{tag_html, "html"}, head{tag_head, "head"}, body{tag_body, "body"}, p{tag_p, "p"};
  return tag == tag_html ? html : tag == tag_head ? head : tag == tag_body ? body : p;
}

// The html, head or body a new element needs around it.
void MarkupParser::open_implied(const ElementName& name) {
  if (name.tag == tag_html) return;
  if (open_.empty() && !open_element(implied(tag_html))) return;
  if (name.tag == tag_body || name.tag == tag_head) return;
  if (open_.size() <= 1 && traits_of(name.tag).belongs_in_head) {
    if (!head_seen_ && !body_seen_) open_element(implied(tag_head));
    return;
  }
  if (traits_of(name.tag).frame_part || body_seen_) return;
  for (const ElementName& open : open_)
    if (open.tag == tag_body || open.tag == tag_head) return;
  open_element(implied(tag_body));
}

// Text outside any element, or in html or head, goes into a paragraph of the body.
void MarkupParser::open_paragraph_if_needed() {
  if (!needs_paragraph()) return;
  const ElementName& p = implied(tag_p);
  close_before(tag_p);
  open_implied(p);
  if (!stopped_) open_element(p);
}

void MarkupParser::parse_document() {
  if (at("\xEF\xBB\xBF")) at_ += 3;
  skip_blanks();
  auto at_comment_or_instruction = [&] { return at("<!--") || at("<?"); };
  while (at_comment_or_instruction()) {
    comment();
    instruction();
    skip_blanks();
  }
  if (at_document_type()) document_type();
  skip_blanks();
  while (at_comment_or_instruction()) {
    comment();
    instruction();
    skip_blanks();
  }
  content();
  close_all();
}

void MarkupParser::content() {
  // The element whose content is being read, and how many were open then.
  bool has_current = !open_.empty();
  ElementName current_node = has_current ? open_.back() : ElementName{};
  size_t depth = open_.size();
  auto take_current = [&] {
    has_current = !open_.empty();
    if (has_current) current_node = open_.back();
    depth = open_.size();
  };
  while (!stopped_) {
    unsigned char c = current();
    if (c == '<' && ahead(1) == '/') {
      if (end_tag() && (has_current || open_.empty())) take_current();
      continue;
    }
    if (c == '<' && (is_letter(ahead(1)) || ahead(1) == '_' || ahead(1) == ':') && !open_.empty()) {
      int tag = tag_ahead();
      if (new_tag_closes(tag, open_.back().tag)) {
        close_before(tag);
        continue;
      }
    }
    if (!open_.empty() && depth >= open_.size() && !(has_current && current_node.is(open_.back()))) {
      take_current();
      continue;
    }
    if (c != 0 && has_current && (current_node.tag == tag_script || current_node.tag == tag_style)) {
      raw_text();
      continue;
    }
    if (at_document_type()) document_type();
    if (at("<!--")) {
      comment();
    } else if (at("<?")) {
      instruction();
    } else if (current() == '<' && is_letter(ahead(1))) {
      element();
      take_current();
    } else if (current() == '<') {
      out_.text("<", false);
      ++at_;
    } else if (current() == '&') {
      reference();
    } else if (current() == 0) {
      break;
    } else {
      character_data();
    }
  }
}

// "</name ...>": true when it closed its element.
bool MarkupParser::end_tag() {
  at_ += 2;
  if (!read_tag_name(name_.text)) return false;
  name_.tag = tag_of(name_.text);
  skip_blanks();
  while (current() != 0 && current() != '>') ++at_;
  if (current() == '>') ++at_;
  if (discarded_ > 0 && (name_.tag == tag_html || name_.tag == tag_body || name_.tag == tag_head)) {
    --discarded_;
    return false;
  }
  if (std::none_of(open_.begin(), open_.end(), [&](const ElementName& open) { return open.is(name_); })) return false;
  close_for_end_tag(name_);
  if (open_.empty() || !open_.back().is(name_)) return false;
  close_top();
  return true;
}

void MarkupParser::element() {
  ++at_;
  read_tag_name(name_.text);
  name_.tag = tag_of(name_.text);
  close_before(name_.tag);
  open_implied(name_);
  if (stopped_) return;
  bool discarded = false;
  auto discard = [&] {
    discarded = true;
    ++discarded_;
  };
  // No second html, no head but right in html, no body inside a body.
  if (!open_.empty() && name_.tag == tag_html) discard();
  if (open_.size() != 1 && name_.tag == tag_head) discard();
  if (name_.tag == tag_body)
    for (const ElementName& open : open_)
      if (open.tag == tag_body) discard();
  ElementName name = name_;
  read_attributes();
  if (!discarded) {
    attributes_.clear();
    for (size_t i = 0; i < read_count_; ++i)
      attributes_.push_back({read_[i].name, read_[i].value, read_[i].has_value});
    if (!open_element(name, attributes_.data(), attributes_.size())) return;
  }
  if (open_.empty()) {
    if (current() == '>') ++at_;
    return;
  }
  if (at("/>")) {
    at_ += 2;
    close_top();
    return;
  }
  if (current() != '>') {  // the page ended inside the tag: the element is dropped unclosed
    open_.pop_back();
    return;
  }
  ++at_;
  if (traits_of(open_.back().tag).empty) close_top();
}

void MarkupParser::read_attributes() {
  read_count_ = 0;
  skip_blanks();
  while (current() != 0 && current() != '>' && !at("/>")) {
    if (read_.size() == read_count_) read_.emplace_back();
    ReadAttribute& attribute = read_[read_count_];
    if (read_tag_name(attribute.name)) {
      skip_blanks();
      attribute.value.clear();
      attribute.has_value = current() == '=';
      if (attribute.has_value) {
        ++at_;
        skip_blanks();
        unsigned char quote = current();
        if (quote == '"' || quote == '\'') {
          ++at_;
          attribute_text(attribute.value, quote);
          if (current() == quote) ++at_;
        } else {
          attribute_text(attribute.value, 0);
        }
      }
      // The first of the same name counts.
      bool repeated = std::any_of(read_.begin(), read_.begin() + static_cast<std::ptrdiff_t>(read_count_),
                                  [&](const ReadAttribute& earlier) { return earlier.name == attribute.name; });
      if (!repeated) ++read_count_;
    } else {  // no name: passed over up to a blank or the tag's end
      while (current() != 0 && !is_blank(current()) && current() != '>' && !at("/>")) ++at_;
    }
    skip_blanks();
  }
}

// An attribute's value up to `stop` (0: a blank or the tag's end), references resolved. A
// reference to no character ends the value (what follows it is read but not kept).
void MarkupParser::attribute_text(std::string& out, unsigned char stop) {
  bool ended = false;
  auto keep = [&](char32_t c) {
    if (c == 0) ended = true;
    if (!ended) text::append_utf8(c, out);
  };
  while (current() != 0 && current() != stop) {
    if (stop == 0 && (current() == '>' || is_blank(current()))) break;
    if (current() == '&' && ahead(1) == '#') {
      keep(read_character_reference());
      continue;
    }
    if (current() == '&') {
      ++at_;
      std::string_view name;
      bool named = read_name(name);
      char32_t value = named && current() == ';' ? entity_value(name) : 0;
      if (value != 0) {
        ++at_;
        keep(value);
        continue;
      }
      keep('&');
      if (named && !ended) out.append(name);  // as written
      continue;
    }
    const unsigned char* run = at_;  // printable ASCII, kept as it stands
    while (run < end_ && *run >= 0x20 && *run < 0x80 && *run != '&' && *run != stop &&
           !(stop == 0 && (*run == '>' || *run == ' ')))
      ++run;
    if (run > at_) {
      if (!ended) out.append(reinterpret_cast<const char*>(at_), run - at_);
      at_ = run;
      continue;
    }
    size_t length;
    keep(current_char(length));
    at_ += step_length();
  }
}

// Text in content: the page's bytes, less what is not a character.
void MarkupParser::character_data() {
  if (needs_paragraph()) {
    paragraph_text();
    return;
  }
  const unsigned char* from = at_;
  for (;;) {
    const unsigned char* at = at_;
    while (at < end_ && plain_bytes[*at]) ++at;
    at_ = at;
    if (at_ >= end_ || *at_ == '<' || *at_ == '&') break;
    unsigned char c = *at_;
    if (c < 0x20) {  // a NUL reads as a blank; other control codes are left out
      emit_text(from, at_, false);
      if (c == 0) out_.text(" ", false);
      from = ++at_;
      continue;
    }
    size_t length;
    char32_t character = current_char(length);
    if (length > 1 && !is_character(character)) {
      emit_text(from, at_, false);
      from = at_ + length;
    }
    at_ += length;
  }
  emit_text(from, at_, false);
}

// Text where a paragraph may be needed, judged in pieces: a piece that is all blank needs
// none when the page ends or a tag follows it (or, inside a long run, when a NUL ends it).
void MarkupParser::paragraph_text() {
  scratch_.clear();
  auto flush = [&] {
    if (needs_paragraph()) {
      bool blank = std::all_of(scratch_.begin(), scratch_.end(),
                               [](char c) { return is_blank(static_cast<unsigned char>(c)); });
      unsigned char next = current();
      if (!blank || !(next == 0 || next == '<')) open_paragraph_if_needed();
    }
    if (!stopped_) out_.text(scratch_, false);
    scratch_.clear();
  };
  while (!stopped_) {
    size_t length;
    char32_t c = current_char(length);
    if (c == '<' || c == '&' || c == 0) break;
    if (length > 1) {
      if (is_character(c)) scratch_.append(reinterpret_cast<const char*>(at_), length);
    } else if (is_character(c)) {
      scratch_.push_back(*at_ == 0 ? ' ' : static_cast<char>(*at_));
    }
    if (scratch_.size() >= text_piece_size) flush();
    at_ += length;
  }
  if (!scratch_.empty() && !stopped_) flush();
}

// A script's or style's contents, up to the end tag of its own name.
void MarkupParser::raw_text() {
  if (open_.empty()) {  // not met: raw text is read only inside its element
    at_ = end_;
    return;
  }
  const std::string& name = open_.back().text;
  auto at_own_end_tag = [&] {
    if (static_cast<size_t>(end_ - at_) < name.size() + 2) return false;
    for (size_t i = 0; i < name.size(); ++i)
      if (lower(at_[2 + i]) != static_cast<unsigned char>(name[i])) return false;
    return true;
  };
  const unsigned char* from = at_;
  for (;;) {
    const unsigned char* at = at_;
    while (at < end_ && (plain_bytes[*at] || *at == '&')) ++at;
    at_ = at;
    if (at_ >= end_) break;
    unsigned char c = *at_;
    if (c == '<') {
      if (ahead(1) == '/' && at_own_end_tag()) break;
      ++at_;
      continue;
    }
    if (c < 0x20) {
      emit_text(from, at_, true);
      if (c == 0) out_.text(" ", true);
      from = ++at_;
      continue;
    }
    size_t length;
    char32_t character = current_char(length);
    if (length > 1 && !is_character(character)) {
      emit_text(from, at_, true);
      from = at_ + length;
    }
    at_ += length;
  }
  emit_text(from, at_, true);
}

// "&name;" or "&#number;" in content.
void MarkupParser::reference() {
  if (ahead(1) == '#') {
    char32_t c = read_character_reference();
    if (c == 0) return;
    open_paragraph_if_needed();
    scratch_.clear();
    text::append_utf8(c, scratch_);
    out_.text(scratch_, false);
    return;
  }
  ++at_;
  std::string_view name;
  bool named = read_name(name);
  char32_t value = named && current() == ';' ? entity_value(name) : 0;
  if (value != 0) ++at_;
  open_paragraph_if_needed();
  if (stopped_) return;
  if (value != 0) {
    scratch_.clear();
    text::append_utf8(value, scratch_);
    out_.text(scratch_, false);
    return;
  }
  out_.text("&", false);
  if (named) out_.text(name, false);
}

// "<!-- ... -->" (or "--!>"); one that never ends takes the rest of the page.
void MarkupParser::comment() {
  if (!at("<!--")) return;
  at_ += 4;
  scratch_.clear();
  auto keep = [&](char32_t c, size_t length) {
    if (!is_character(c)) return;
    if (length == 1) scratch_.push_back(static_cast<char>(c));
    else text::append_utf8(c, scratch_);
  };
  size_t q_length, r_length, length, next_length;
  char32_t q = current_char(q_length);
  if (q == 0) return;
  at_ += q_length;
  char32_t r = current_char(r_length);
  if (r == 0) return;
  at_ += r_length;
  char32_t c = current_char(length);
  while (c != 0 && (c != '>' || r != '-' || q != '-')) {
    at_ += length;
    char32_t next = current_char(next_length);
    if (q == '-' && r == '-' && c == '!' && next == '>') {
      c = '>';
      break;
    }
    keep(q, q_length);
    q = r;
    q_length = r_length;
    r = c;
    r_length = length;
    c = next;
    length = next_length;
  }
  if (c != '>') return;
  ++at_;
  out_.comment(scratch_);
}

// "<?target ...>"; one that never ends takes the rest of the page.
void MarkupParser::instruction() {
  if (!at("<?")) return;
  at_ += 2;
  std::string_view target;
  if (!read_name(target)) return;
  if (current() != '>') {
    skip_blanks();
    size_t length;
    for (char32_t c = current_char(length); c != 0 && c != '>'; c = current_char(length)) at_ += length;
    if (current() != '>') return;
  }
  ++at_;
  out_.instruction();
}

void MarkupParser::skip_literal() {
  unsigned char quote = current();
  if (quote != '"' && quote != '\'') return;
  ++at_;
  while (current() != 0 && current() != quote) ++at_;
  if (current() == quote) ++at_;
}

// "<!DOCTYPE name PUBLIC "..." "...">": read, only its presence kept.
void MarkupParser::document_type() {
  at_ += 9;
  skip_blanks();
  std::string_view name;
  read_name(name);
  skip_blanks();
  if (at_upper(0, "SYSTEM")) {
    at_ += 6;
    skip_blanks();
    skip_literal();
  } else if (at_upper(0, "PUBLIC")) {
    at_ += 6;
    skip_blanks();
    skip_literal();
    skip_blanks();
    skip_literal();
  }
  skip_blanks();
  while (current() != 0 && current() != '>') ++at_;
  if (current() == '>') ++at_;
  out_.document_type();
}

}  // namespace


HRESULT parse_page(DocumentCore* core, std::string_view utf8, Node** root) {
  TreeBuilder builder(core, utf8);
  MarkupParser(utf8, builder).parse_document();
  builder.end_text();
  if (builder.too_deep()) return html_document_too_deep;
  *root = builder.root();
  return S_OK;
}

}  // namespace host::html
