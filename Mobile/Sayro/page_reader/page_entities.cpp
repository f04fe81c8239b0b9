// The character entities that page texts may still carry, replaced in place by their characters.
#include "page_reader.h"

#include <wchar.h>

namespace {

struct ENTITY {
  const WCHAR* name;  // with its terminating semicolon
  int length;         // characters compared: the name's length with the semicolon
  WCHAR character;
};

#define ENTITY_ROW(name, code) {u"" name ";", static_cast<int>(sizeof(name)), code}
// In this order; the names are case-sensitive.
const ENTITY entities[] = {
    ENTITY_ROW("lt", 0x3C),       ENTITY_ROW("gt", 0x3E),       ENTITY_ROW("quot", 0x22),
    ENTITY_ROW("AElig", 0xC6),    ENTITY_ROW("Aacute", 0xC1),   ENTITY_ROW("Acirc", 0xC2),
    ENTITY_ROW("Agrave", 0xC0),   ENTITY_ROW("Aring", 0xC5),    ENTITY_ROW("Atilde", 0xC3),
    ENTITY_ROW("Auml", 0xC4),     ENTITY_ROW("Ccedil", 0xC7),   ENTITY_ROW("ETH", 0xD0),
    ENTITY_ROW("Eacute", 0xC9),   ENTITY_ROW("Ecirc", 0xCA),    ENTITY_ROW("Egrave", 0xC8),
    ENTITY_ROW("Euml", 0xCB),     ENTITY_ROW("Iacute", 0xCD),   ENTITY_ROW("Icirc", 0xCE),
    ENTITY_ROW("Igrave", 0xCC),   ENTITY_ROW("Iuml", 0xCF),     ENTITY_ROW("Ntilde", 0xD1),
    ENTITY_ROW("Oacute", 0xD3),   ENTITY_ROW("Ocirc", 0xD4),    ENTITY_ROW("Ograve", 0xD2),
    ENTITY_ROW("Oslash", 0xD8),   ENTITY_ROW("Otilde", 0xD5),   ENTITY_ROW("Ouml", 0xD6),
    ENTITY_ROW("THORN", 0xDE),    ENTITY_ROW("Uacute", 0xDA),   ENTITY_ROW("Ucirc", 0xDB),
    ENTITY_ROW("Ugrave", 0xD9),   ENTITY_ROW("Uuml", 0xDC),     ENTITY_ROW("Yacute", 0xDD),
    ENTITY_ROW("aacute", 0xE1),   ENTITY_ROW("acirc", 0xE2),    ENTITY_ROW("aelig", 0xE6),
    ENTITY_ROW("agrave", 0xE0),   ENTITY_ROW("amp", 0x26),      ENTITY_ROW("aring", 0xE5),
    ENTITY_ROW("atilde", 0xE3),   ENTITY_ROW("auml", 0xE4),     ENTITY_ROW("ccedil", 0xE7),
    ENTITY_ROW("copy", 0xA9),     ENTITY_ROW("eacute", 0xE9),   ENTITY_ROW("ecirc", 0xEA),
    ENTITY_ROW("egrave", 0xE8),   ENTITY_ROW("eth", 0xF0),      ENTITY_ROW("euml", 0xEB),
    ENTITY_ROW("iacute", 0xED),   ENTITY_ROW("icirc", 0xEE),    ENTITY_ROW("igrave", 0xEC),
    ENTITY_ROW("iuml", 0xEF),     ENTITY_ROW("nbsp", 0xA0),     ENTITY_ROW("ntilde", 0xF1),
    ENTITY_ROW("oacute", 0xF3),   ENTITY_ROW("ocirc", 0xF4),    ENTITY_ROW("ograve", 0xF2),
    ENTITY_ROW("oslash", 0xF8),   ENTITY_ROW("otilde", 0xF5),   ENTITY_ROW("ouml", 0xF6),
    ENTITY_ROW("reg", 0xAE),      ENTITY_ROW("shy", 0xAD),      ENTITY_ROW("szlig", 0xDF),
    ENTITY_ROW("thorn", 0xFE),    ENTITY_ROW("trade", 0x2122),  ENTITY_ROW("uacute", 0xFA),
    ENTITY_ROW("ucirc", 0xFB),    ENTITY_ROW("ugrave", 0xF9),   ENTITY_ROW("uuml", 0xFC),
    ENTITY_ROW("yacute", 0xFD),   ENTITY_ROW("yuml", 0xFF),
};
#undef ENTITY_ROW
static_assert(sizeof(entities) / sizeof(entities[0]) == 71);

// The entity whose name follows the '&' at `at`; null for none. The comparison stops at the
// text's terminator, so a name cut off at the end matches nothing.
const ENTITY* entity_at(const WCHAR* at) {
  for (const ENTITY& entity : entities)
    if (wcsncmp(at, entity.name, static_cast<size_t>(entity.length)) == 0) return &entity;
  return nullptr;
}

}  // namespace

void decode_html_entities(WCHAR* text) {
  if (text == nullptr) return;
  WCHAR* out = text;
  for (const WCHAR* in = text; *in != 0;) {
    const ENTITY* entity = *in == u'&' ? entity_at(in + 1) : nullptr;
    if (entity != nullptr) {
      *out++ = entity->character;
      in += 1 + entity->length;
    } else {
      *out++ = *in++;
    }
  }
  *out = 0;
}
