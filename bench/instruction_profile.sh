#!/usr/bin/env bash
# Which functions of a 32-bit program ran its guest instructions, and how many ran in each
# library: the program runs under bench/instruction_count.sh with the plugin's block profile, a
# preloaded helper (bench/memory_map_at_exit.c, built on first use) copies its memory map at the
# exit, and the blocks are named from the symbol tables (inlined code counts to the function it
# was inlined into; keep the binaries unstripped, as Release and RelWithDebInfo builds are). To
# compare two variants, profile both and read the lists side by side; to price one round, profile
# N and 2N rounds.
# Usage: bench/instruction_profile.sh [-n TOP] [-b FOLDER] PROGRAM [ARGS...]
#   -n TOP     how many functions to list (default 30)
#   -b FOLDER  where a library is found by its file name when the path it was loaded from is gone
#              (a device root removed at the exit); default the program's own folder
set -euo pipefail
top=30 folder=""
while getopts "n:b:" option; do
  case $option in n) top=$OPTARG ;; b) folder=$OPTARG ;; *) exit 2 ;; esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,12p' "$0"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
for tool in nm readelf python3; do
  command -v $tool >/dev/null || { echo "instruction_profile.sh: needs $tool (tools/setup.sh)" >&2; exit 2; }
done
cache=${XDG_CACHE_HOME:-$HOME/.cache}/instruction_marks
preload=$cache/memory_map_at_exit-$(md5sum <"$here/memory_map_at_exit.c" | cut -c1-12).so
if [ ! -f "$preload" ]; then
  mkdir -p "$cache"
  gcc -m32 -shared -fPIC -O2 -o "$preload.$$" "$here/memory_map_at_exit.c" && mv "$preload.$$" "$preload"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -n "$folder" ] || folder=$(cd "$(dirname "$1")" && pwd)
INSTRUCTION_PROFILE=$work/blocks QEMU_SET_ENV="LD_PRELOAD=$preload,MEMORY_MAP_OUT=$work/map" \
  "$here/instruction_count.sh" "$@" >/dev/null || echo "(the program ended with $?)" >&2
[ -s "$work/map" ] || { echo "instruction_profile.sh: no memory map was left (the program did not exit)" >&2; exit 1; }
python3 - "$work/map" "$work/blocks" "$folder" "$top" <<'PYTHON'
import bisect, collections, os, re, subprocess, sys

map_path, blocks_path, folder, top = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

# The mapped files: each mapping's range, and each file's load base (its mapping at offset 0).
ranges, base = [], {}
for line in open(map_path):
    fields = line.rstrip('\n').split(None, 5)  # a path may hold blanks
    if len(fields) < 6 or not fields[5].startswith('/'):
        continue
    # A file removed while mapped (the device root's copies) is named by the map with a suffix.
    if fields[5].endswith(' (deleted)'):
        fields[5] = fields[5][:-len(' (deleted)')]
    low, high = (int(x, 16) for x in fields[0].split('-'))
    if fields[5].endswith(' (deleted)'):  # removed before the exit: found by its name in the folder
        fields[5] = fields[5][:-len(' (deleted)')]
    if int(fields[2], 16) == 0:
        base.setdefault(fields[5], low)
    ranges.append((low, high, fields[5]))
ranges.sort()
starts = [r[0] for r in ranges]

def symbols_of(path):
    """The functions of a file, (offset, name) in order: from its debug file where its package
    installed one under its build id, else its own symbol table, else its dynamic one."""
    notes = subprocess.run(['readelf', '-n', path], capture_output=True, text=True).stdout
    found = re.search(r'Build ID: ([0-9a-f]{2})([0-9a-f]+)', notes)
    sources = [[path], ['-D', path]]
    if found:
        debug = '/usr/lib/debug/.build-id/%s/%s.debug' % found.groups()
        if os.path.exists(debug):
            sources.insert(0, [debug])
    for source in sources:
        listing = subprocess.run(['nm', '-C', '-n', '--defined-only'] + source,
                                 capture_output=True, text=True).stdout
        functions = []
        for row in listing.splitlines():
            parts = row.split(' ', 2)
            if len(parts) == 3 and parts[1] in 'tTwWiI' and not parts[2].startswith('.L'):
                functions.append((int(parts[0], 16), parts[2]))
        if functions:
            return functions
    return []

per_file = collections.defaultdict(list)
total = 0
for line in open(blocks_path):
    address, count = line.split()
    address, count = int(address, 16), int(count)
    total += count
    i = bisect.bisect_right(starts, address) - 1
    if i >= 0 and address < ranges[i][1]:
        path = ranges[i][2]
        per_file[path].append((address - base.get(path, ranges[i][0]), count))
    else:
        per_file['[no file]'].append((address, count))

by_function, by_library = collections.Counter(), collections.Counter()
for path, blocks in per_file.items():
    library = os.path.basename(path).removesuffix(' (deleted)')
    by_library[library] += sum(count for _, count in blocks)
    real = path if os.path.exists(path) else os.path.join(folder, library)
    functions = symbols_of(real) if os.path.exists(real) else []
    offsets = [offset for offset, _ in functions]
    for offset, count in blocks:
        k = bisect.bisect_right(offsets, offset) - 1
        by_function[(library, functions[k][1] if k >= 0 else '?')] += count

print('instructions: %d' % total)
print('%14s %6s  library / function' % ('instructions', 'share'))
for (library, function), count in by_function.most_common(top):
    print('%14d %5.1f%%  %s / %s' % (count, 100.0 * count / max(total, 1), library, function[:100]))
print('by library:')
for library, count in by_library.most_common():
    print('%14d %5.1f%%  %s' % (count, 100.0 * count / max(total, 1), library))
PYTHON
