#include "page_text.h"

#include <bit>
#include <cstring>

#include <windows.h>

#include <platform/crt_wide.h>

namespace {

bool is_ascii_letter(char16_t c) { return ascii_upper(c) >= u'A' && ascii_upper(c) <= u'Z'; }

// Replaces every `from` by `to`, the search going on after the replacement.
void replace_all(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void remove_all(std::u16string& text, char16_t c) { std::erase(text, c); }

bool is_all_white(std::u16string_view text) {
  for (char16_t c : text) {
    if (!is_white(c)) return false;
  }
  return true;
}

std::u16string_view strip_white(std::u16string_view text) {
  if (is_all_white(text)) return text;
  while (is_white(text.front())) text.remove_prefix(1);
  while (is_white(text.back())) text.remove_suffix(1);
  return text;
}

// The tokens' names of each attribute: small and capital letters only.
struct AttributeNames {
  std::u16string_view small, capital;
};
constexpr AttributeNames attribute_names[] = {
    {u"href=", u"HREF="}, {u"target=", u"TARGET="}, {u"alt=", u"ALT="}, {u"type=", u"TYPE="}};

// A double quote opens a value when something other than ">", white space or the end follows it.
bool opens_value(std::u16string_view source, size_t quote) {
  size_t next = quote + 1;
  return next < source.size() && source[next] != u'>' && !is_white(source[next]);
}

// The scheme of a URL (the letters before "://"), or "http".
std::u16string_view scheme_of(std::u16string_view url) {
  size_t end = url.find(u"://");
  if (end == std::u16string_view::npos || end == 0 || !is_ascii_letter(url[0])) return u"http";
  for (char16_t c : url.substr(0, end)) {
    if (!is_ascii_letter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return u"http";
  }
  return url.substr(0, end);
}

}  // namespace

bool is_white_beyond_ascii(char16_t c) { return iswctype(c, _SPACE) != 0; }

size_t find_char(std::u16string_view text, char16_t c, size_t from) {
  static_assert(std::endian::native == std::endian::little, "a character's low byte comes first");
  if (c > 0xFF) return text.find(c, from);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size() * sizeof(char16_t);
  // The character's low byte, where it stands at an even place with a zero byte after it (the
  // texts are little-endian); any other byte found is part of another character.
  for (size_t at = from * sizeof(char16_t); at < size;) {
    const void* found = std::memchr(bytes + at, static_cast<unsigned char>(c), size - at);
    if (found == nullptr) return std::u16string_view::npos;
    size_t place = static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes);
    if (place % sizeof(char16_t) == 0 && text[place / sizeof(char16_t)] == c) return place / sizeof(char16_t);
    at = place + 1;
  }
  return std::u16string_view::npos;
}

std::u16string clean_text(std::u16string_view text) {
  std::u16string cleaned(text);
  // Each step runs only when its character occurs: most inner HTML needs none of them.
  constexpr size_t none = std::u16string_view::npos;
  bool line_breaks = find_char(text, u'\n') != none || find_char(text, u'\r') != none;
  bool entities = find_char(text, u'&') != none, tabs = find_char(text, u'\t') != none;
  if (line_breaks) {
    remove_all(cleaned, u'\n');
    remove_all(cleaned, u'\r');
  }
  if (entities) {
    replace_all(cleaned, u"&nbsp;", u" ");
    replace_all(cleaned, u"&#160;", u" ");
    replace_all(cleaned, u"&amp;", u"&");
  }
  if (tabs) remove_all(cleaned, u'\t');
  return cleaned;
}

std::u16string with_markup_characters(std::u16string_view text) {
  std::u16string plain(text);
  if (plain.find(u'&') == std::u16string::npos) return plain;
  replace_all(plain, u"&lt;", u"<");
  replace_all(plain, u"&gt;", u">");
  replace_all(plain, u"&quot;", u"\"");
  replace_all(plain, u"&#39;", u"'");
  replace_all(plain, u"&apos;", u"'");
  return plain;
}

bool contains_ignoring_case(std::u16string_view text, std::u16string_view part) {
  if (part.size() > text.size()) return false;
  if (part.empty()) return true;
  char16_t first = ascii_upper(part[0]);
  // The first letter is tested in line: most places differ there.
  for (size_t at = 0; at + part.size() <= text.size(); ++at)
    if (ascii_upper(text[at]) == first && equal_ignoring_case(text.substr(at, part.size()), part)) return true;
  return false;
}

std::u16string trim_text(std::u16string_view text) {
  std::u16string_view trimmed = strip_white(text);
  if (trimmed.size() >= 2 && trimmed.front() == u'"' && trimmed.back() == u'"') {
    trimmed = strip_white(trimmed.substr(1, trimmed.size() - 2));
  }
  return std::u16string(trimmed);
}

namespace {

bool is_gap(char16_t c) { return is_white(c) || c == u'\u00a0'; }

}  // namespace

std::u16string shown_text(std::u16string_view text) {
  std::u16string shown(text.size(), u' ');  // never longer than the text
  char16_t* const first = shown.data();
  char16_t* to = first;
  bool space = false;
  for (char16_t c : text) {
    // Printable ASCII, the most of most texts, is neither white nor of zero width.
    if (c <= u' ' || c >= 0x7F) {
      if (is_zero_width(c)) continue;
      if (is_gap(c)) {
        space = to != first;
        continue;
      }
    }
    if (space) *to++ = u' ';
    space = false;
    *to++ = c;
  }
  shown.resize(static_cast<size_t>(to - first));
  return shown;
}

bool shows_nothing(std::u16string_view text) {
  // The object replacement character stands for an object the page did not show, and says
  // nothing: alone, it is no text.
  for (char16_t c : text)
    if (!is_zero_width(c) && !is_gap(c) && c != u'\ufffc') return false;
  return true;
}

void make_spaces_plain(std::u16string& text) {
  for (char16_t& c : text)
    if (c == u'\u00a0') c = u' ';
}

std::u16string with_plain_spaces(std::u16string_view text) {
  std::u16string plain(text);
  make_spaces_plain(plain);
  return plain;
}

bool is_blank_run(std::u16string_view run) {
  if (run.empty()) return true;
  for (char16_t c : run) {
    if (c < 0x20) return true;
  }
  return is_all_white(run);
}

std::optional<std::u16string> source_attribute(std::u16string_view source, SourceAttribute attribute) {
  const AttributeNames& names = attribute_names[static_cast<int>(attribute)];
  // A token can start with the name only where the name occurs: most sources lack most names.
  if (source.find(names.small) == std::u16string_view::npos && source.find(names.capital) == std::u16string_view::npos)
    return std::nullopt;
  bool in_value = false;
  size_t token_start = 0;
  bool in_token = false;
  for (size_t at = 0; at <= source.size(); ++at) {
    bool at_end = at == source.size();
    char16_t c = at_end ? u'\0' : source[at];
    bool stops = at_end || (c == u'>' && !in_value);
    if (stops || is_white(c)) {
      if (in_token) {
        std::u16string_view token = source.substr(token_start, at - token_start);
        if (token.starts_with(names.small) || token.starts_with(names.capital)) {
          return trim_text(token.substr(token.find(u'=') + 1));
        }
      }
      in_token = false;
      if (stops) break;
      continue;
    }
    if (c == u'"') in_value = opens_value(source, at);
    if (!in_token) token_start = at;
    in_token = true;
  }
  return std::nullopt;
}

std::u16string complete_href(std::u16string href, std::u16string_view document_url,
                             std::u16string_view domain) {
  if (href.starts_with(u"//")) return std::u16string(scheme_of(document_url)) + u":" + href;
  if (href.starts_with(u"/")) return std::u16string(scheme_of(document_url)) + u"://" + std::u16string(domain) + href;
  return href;
}
