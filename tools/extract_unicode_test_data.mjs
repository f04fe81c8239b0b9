#!/usr/bin/env node
// Writes the test data of the foundation library's Unicode tables: the script and general
// category ranges of the Unicode Character Database 5.1 and the bidirectional class ranges of
// 4.0.0, within U+0000..U+FFFF, as lines "first..last;value" in the database's own notation
// (script names, short category and class names). The tests read these files and derive the
// expected values themselves; they never see the generated tables' sources.
//
//     mkdir -p /tmp/ucd && cd /tmp/ucd
//     npm install @unicode/unicode-5.1.0 @unicode/unicode-4.0.0
//     node tools/extract_unicode_test_data.mjs /tmp/ucd/node_modules

import fs from 'fs';
import path from 'path';
import { fileURLToPath } from 'url';

const PLANE_END = 0x10000;

// The database's short names of the general categories and the bidirectional classes.
const CATEGORY_SHORT = {
  Uppercase_Letter: 'Lu', Lowercase_Letter: 'Ll', Titlecase_Letter: 'Lt', Modifier_Letter: 'Lm',
  Other_Letter: 'Lo', Nonspacing_Mark: 'Mn', Spacing_Mark: 'Mc', Enclosing_Mark: 'Me',
  Decimal_Number: 'Nd', Letter_Number: 'Nl', Other_Number: 'No', Space_Separator: 'Zs',
  Line_Separator: 'Zl', Paragraph_Separator: 'Zp', Connector_Punctuation: 'Pc',
  Dash_Punctuation: 'Pd', Open_Punctuation: 'Ps', Close_Punctuation: 'Pe',
  Initial_Punctuation: 'Pi', Final_Punctuation: 'Pf', Other_Punctuation: 'Po', Math_Symbol: 'Sm',
  Currency_Symbol: 'Sc', Modifier_Symbol: 'Sk', Other_Symbol: 'So', Control: 'Cc', Format: 'Cf',
  Surrogate: 'Cs', Private_Use: 'Co',
};
const BIDI_SHORT = {
  Left_To_Right: 'L', Left_To_Right_Embedding: 'LRE', Left_To_Right_Override: 'LRO',
  Right_To_Left: 'R', Arabic_Letter: 'AL', Right_To_Left_Embedding: 'RLE',
  Right_To_Left_Override: 'RLO', Pop_Directional_Format: 'PDF', European_Number: 'EN',
  European_Separator: 'ES', European_Terminator: 'ET', Arabic_Number: 'AN',
  Common_Separator: 'CS', Nonspacing_Mark: 'NSM', Boundary_Neutral: 'BN',
  Paragraph_Separator: 'B', Segment_Separator: 'S', White_Space: 'WS', Other_Neutral: 'ON',
};

const hex = (n) => n.toString(16).toUpperCase().padStart(4, '0');

// Lines "first..last;name" of every value folder of a property, cut to the plane, in code order.
async function property_lines(folder, name_of) {
  const lines = [];
  for (const value of fs.readdirSync(folder).sort()) {
    const ranges_file = path.join(folder, value, 'ranges.mjs');
    const name = name_of(value);
    if (name === null || !fs.existsSync(ranges_file)) continue;
    for (const range of (await import(ranges_file)).default) {
      const last = Math.min(range.end, PLANE_END) - 1;
      if (range.begin <= last) lines.push([range.begin, `${hex(range.begin)}..${hex(last)};${name}`]);
    }
  }
  return lines.sort((a, b) => a[0] - b[0]).map(([, line]) => line);
}

function write(file, title, lines) {
  fs.writeFileSync(file, `# ${title}\n${lines.join('\n')}\n`);
  console.log(`${path.basename(file)}: ${lines.length} ranges`);
}

async function main() {
  const modules = process.argv[2];
  if (!modules) throw new Error('usage: node tools/extract_unicode_test_data.mjs <node_modules>');
  const v51 = path.join(modules, '@unicode', 'unicode-5.1.0');
  const v40 = path.join(modules, '@unicode', 'unicode-4.0.0');
  const target = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'Mobile',
                           'qvl_sit', 'base', 'tests', 'data');
  write(path.join(target, 'scripts-5.1.0.txt'),
        'Scripts of the Unicode Character Database 5.1 in U+0000..U+FFFF (Unknown left out)',
        await property_lines(path.join(v51, 'Script'), (v) => (v === 'Unknown' ? null : v)));
  write(path.join(target, 'general-categories-5.1.0.txt'),
        'General categories of the Unicode Character Database 5.1 in U+0000..U+FFFF (Cn left out)',
        await property_lines(path.join(v51, 'General_Category'), (v) => CATEGORY_SHORT[v] ?? null));
  write(path.join(target, 'bidi-classes-4.0.0.txt'),
        'Bidirectional classes of the Unicode Character Database 4.0.0 in U+0000..U+FFFF',
        await property_lines(path.join(v40, 'Bidi_Class'), (v) => BIDI_SHORT[v] ?? null));
}

await main();
