#!/usr/bin/env node
// Writes the foundation library's Unicode tables from the Unicode Character Database packages
// of npm: scripts and general categories of version 5.1 and bidirectional classes of version
// 4.0.0. The packages are needed only to regenerate; the written sources are committed.
//
//     mkdir -p /tmp/ucd && cd /tmp/ucd
//     npm install @unicode/unicode-5.1.0 @unicode/unicode-4.0.0
//     node tools/make_unicode_tables.mjs /tmp/ucd/node_modules
//
// Writes, under Mobile/qvl_sit/base/strings:
//   unicode_script_rows.cpp     the script rows {first, last, class, category}
//   bidi_class_ranges.h         the bidirectional classes of the plane as ranges
//
// The tests check the tables against the database's ranges written by a script of their own
// (tools/extract_unicode_test_data.mjs), not against anything this generator writes.

import fs from 'fs';
import path from 'path';
import { fileURLToPath } from 'url';

const PLANE_END = 0x10000;
const SCRIPT_TABLE_END = 0xFFFD;  // the script rows cover U+0000..U+FFFD

const CATEGORY_NUMBERS = {
  Unassigned: 0,
  Uppercase_Letter: 1, Lowercase_Letter: 1, Titlecase_Letter: 1,  // cased letters count as L&
  Modifier_Letter: 5, Other_Letter: 6,
  Nonspacing_Mark: 7, Spacing_Mark: 8, Enclosing_Mark: 9,
  Decimal_Number: 10, Letter_Number: 11, Other_Number: 12,
  Space_Separator: 13, Line_Separator: 14, Paragraph_Separator: 15,
  Connector_Punctuation: 16, Dash_Punctuation: 17, Open_Punctuation: 18, Close_Punctuation: 19,
  Initial_Punctuation: 20, Final_Punctuation: 21, Other_Punctuation: 22,
  Math_Symbol: 23, Currency_Symbol: 24, Modifier_Symbol: 25, Other_Symbol: 26,
  Control: 27, Format: 28, Surrogate: 29, Private_Use: 30,
};

// Classes of the script Common, by category number.
const COMMON_CLASSES = {
  1: 2, 5: 3, 6: 4, 10: 5, 12: 5, 13: 6, 14: 6, 15: 6, 16: 7, 17: 8,
  18: 9, 19: 9, 20: 9, 21: 9, 22: 10, 23: 11, 24: 12, 25: 13, 26: 14, 27: 15, 28: 16,
};

const SCRIPT_CLASSES = Object.fromEntries([
  'Latin',
  ...Array(15).fill(null),
  'Greek', 'Cyrillic', 'Armenian', 'Hebrew', 'Arabic', 'Syriac', 'Thaana', 'Devanagari',
  'Bengali', 'Gurmukhi', 'Gujarati', 'Oriya', 'Tamil', 'Telugu', 'Kannada', 'Malayalam',
  'Sinhala', 'Thai', 'Lao', 'Tibetan', 'Myanmar', 'Georgian', 'Hangul', 'Ethiopic', 'Cherokee',
  'Canadian_Aboriginal', 'Ogham', 'Runic', 'Khmer', 'Mongolian', 'Hiragana', 'Katakana',
  'Bopomofo', 'Han', 'Yi', 'Inherited',
  'Tagalog', 'Hanunoo', 'Buhid', 'Tagbanwa', 'Limbu', 'Tai_Le', 'Braille', 'Buginese', 'Coptic',
  'New_Tai_Lue', 'Glagolitic', 'Tifinagh', 'Syloti_Nagri', 'Cuneiform', 'Balinese', 'Phags_Pa',
  'Nko', 'Sundanese', 'Lepcha', 'Ol_Chiki', 'Vai', 'Saurashtra', 'Kayah_Li', 'Rejang', 'Cham',
].map((name, i) => [name, i + 1]).filter(([name]) => name !== null));

const BIDI_NUMBERS = {
  Left_To_Right: 1, Left_To_Right_Embedding: 2, Left_To_Right_Override: 3, Right_To_Left: 4,
  Arabic_Letter: 5, Right_To_Left_Embedding: 6, Right_To_Left_Override: 7,
  Pop_Directional_Format: 8, European_Number: 9, European_Separator: 10,
  European_Terminator: 11, Arabic_Number: 12, Common_Separator: 13, Nonspacing_Mark: 14,
  Boundary_Neutral: 15, Paragraph_Separator: 16, Segment_Separator: 17, White_Space: 18,
  Other_Neutral: 19,
};

function fail(message) {
  console.error(message);
  process.exit(1);
}

async function load(file) {
  return (await import(file)).default;
}

// Script name of every code point of the plane (undefined: Unknown).
async function read_scripts(folder) {
  const scripts = new Array(PLANE_END);
  for (const name of fs.readdirSync(folder)) {
    if (!fs.statSync(path.join(folder, name)).isDirectory() || name === 'Unknown') continue;
    for (const code of await load(path.join(folder, name, 'code-points.mjs'))) {
      if (code < PLANE_END) scripts[code] = name;
    }
  }
  return scripts;
}

function category_number(name) {
  const number = CATEGORY_NUMBERS[name];
  if (number === undefined) fail(`unknown general category ${name}`);
  return number;
}

function class_of(script, category, code) {
  if (script === undefined) return 0;
  if (script === 'Common') {
    const cls = COMMON_CLASSES[category];
    if (cls === undefined) fail(`no class for Common category ${category} at ${code.toString(16)}`);
    return cls;
  }
  const cls = SCRIPT_CLASSES[script];
  if (cls === undefined) fail(`no class for script ${script} at ${code.toString(16)}`);
  return cls;
}

// Runs of consecutive code points over [0, end) with equal key(code); skips keys of null.
function runs(end, key) {
  const out = [];
  let start = 0;
  for (let code = 1; code <= end; code++) {
    if (code < end && key(code) === key(start)) continue;
    if (key(start) !== null) out.push([start, code - 1, key(start)]);
    start = code;
  }
  return out;
}

function hex(n, width = 4) {
  return '0x' + n.toString(16).toUpperCase().padStart(width, '0');
}

function lines_of(items, per_line) {
  const lines = [];
  for (let i = 0; i < items.length; i += per_line) {
    lines.push('    ' + items.slice(i, i + per_line).join(' '));
  }
  return lines.join('\n');
}

const HEADER = '// Generated by tools/make_unicode_tables.mjs; do not edit.\n';

function write_script_rows(file, classes, categories) {
  const rows = runs(SCRIPT_TABLE_END + 1, (code) =>
    classes[code] === 0 && categories[code] === 0 ? null : `${classes[code]}, ${categories[code]}`);
  const items = rows.map(([first, last, key]) => `{${hex(first)}, ${hex(last)}, ${key}},`);
  fs.writeFileSync(file, `${HEADER}// Script rows of the plane: {first code, last code, class, general category}, \
from the
// script and category lists of the Unicode Character Database 5.1, and the default row.
#include "unicode_tables.h"

const int unicode_range_count = ${rows.length};

const UNICODE_RANGE unicode_ranges[${rows.length + 1}] = {
${lines_of(items, 4)}
    {0, 0x10FFFF, 0, 0},
};
`);
  return rows.length;
}

function write_bidi_ranges(file, bidi) {
  const rows = runs(PLANE_END, (code) => (bidi[code] === 0 ? null : bidi[code]));
  const items = rows.map(([first, last, cls]) => `{${hex(first)}, ${hex(last)}, ${cls}},`);
  let pages = 0;
  for (let block = 0; block < 256; block++) {
    const first = bidi[block * 256];
    if (bidi.slice(block * 256, block * 256 + 256).some((c) => c !== first)) pages++;
  }
  fs.writeFileSync(file, `${HEADER}// Bidirectional classes of the plane from the Unicode Character \
Database 4.0.0 as
// ranges {first, last, class}; code points in no range have no class (0).
#pragma once

struct BIDI_RANGE {
  unsigned short first;
  unsigned short last;
  unsigned char bidi_class;
};

// Blocks of 256 code points whose classes are not all equal.
inline constexpr int bidi_page_count = ${pages};

inline constexpr BIDI_RANGE bidi_class_ranges[] = {
${lines_of(items, 4)}
};
`);
  return [rows.length, pages];
}

async function main() {
  const modules = process.argv[2];
  if (!modules) fail('usage: node tools/make_unicode_tables.mjs <node_modules folder>');
  const v51 = path.join(modules, '@unicode', 'unicode-5.1.0');
  const v40 = path.join(modules, '@unicode', 'unicode-4.0.0');
  const target = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'Mobile',
                           'qvl_sit', 'base', 'strings');

  const scripts = await read_scripts(path.join(v51, 'Script'));
  const category_map = await load(path.join(v51, 'General_Category', 'index.mjs'));
  const bidi_map = await load(path.join(v40, 'Bidi_Class', 'index.mjs'));

  const categories = new Array(PLANE_END);
  const classes = new Array(PLANE_END);
  const bidi = new Array(PLANE_END);
  for (let code = 0; code < PLANE_END; code++) {
    categories[code] = scripts[code] === undefined ? 0 : category_number(category_map.get(code));
    classes[code] = class_of(scripts[code], categories[code], code);
    const bidi_name = bidi_map.get(code);
    bidi[code] = bidi_name === undefined ? 0 : BIDI_NUMBERS[bidi_name];
    if (bidi[code] === undefined) fail(`unknown bidirectional class ${bidi_name}`);
    if (code > SCRIPT_TABLE_END) classes[code] = categories[code] = 0;
  }

  const script_rows = write_script_rows(path.join(target, 'unicode_script_rows.cpp'), classes,
                                        categories);
  const [bidi_rows, pages] = write_bidi_ranges(path.join(target, 'bidi_class_ranges.h'), bidi);
  console.log(`script rows ${script_rows}, bidirectional ranges ${bidi_rows} with ${pages} pages`);
}

await main();
