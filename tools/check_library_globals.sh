#!/usr/bin/env bash
# Checks the writable globals of every library the installation package puts on the phone.
#   tools/check_library_globals.sh <bin folder>
# On the device each process that loads a library has the library's data of its own; on the
# simulated phone one copy of a library serves every simulated process that loads it, so a
# plain global is shared between them. Every writable global (data and zero-filled sections)
# of each packaged library must be listed in tools/library_globals.txt with why sharing it is
# safe (process-local state is kept in the host's ProcessLocal, whose key is such a global); a
# library that only one process ever loads is listed once, as "library *", with that process.
# The toolchain's and the sanitizers' own symbols are left out. Exits non-zero naming every
# global that is not listed, and every listed one that no longer exists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:?give the build folder of the binaries (build/.../bin)}
package=$bin/package/package.txt
reviewed=$root/tools/library_globals.txt
[ -f "$package" ] || { echo "no package description at $package" >&2; exit 2; }

# The packaged libraries: the [Files] entries whose name ends in .dll.
mapfile -t libraries < <(sed -n '/^\[Files\]/,/^\[/p' "$package" | grep -v '^;' |
  sed -n 's/^\([A-Za-z0-9_]*\.dll\) *=.*/\1/p' | sort -u)
[ "${#libraries[@]}" -gt 0 ] || { echo "no libraries in $package" >&2; exit 2; }

# "library symbol" for every writable global of the library.
globals_of() {
  objdump -t -C "$bin/$1" |
    awk -v lib="$1" '$0 ~ /[ \t](\.data|\.bss|\.data\.rel|\.data\.rel\.local)\t/ {
      line = $0; sub(/^.*\t[0-9a-f]+[ \t]+/, "", line)
      print lib " " line }' |
    grep -Ev ' (completed\.0|__TMC_END__|__dso_handle|DW\.ref\..*|__odr_asan[._].*|__asan_.*|__ubsan_.*|\.L.*|_GLOBAL__.*|__sancov_.*|__start_.*|__stop_.*|guard variable for .*)$' || true
}

found=$(mktemp)
listed=$(mktemp)
trap 'rm -f "$found" "$found.rest" "$listed"' EXIT
for library in "${libraries[@]}"; do
  [ -f "$bin/$library" ] || { echo "missing: $bin/$library" >&2; exit 2; }
  globals_of "$library"
done | sort -u >"$found"
# The reviewed list: "library symbol  # why it is safe"; blank lines and comments left out. A
# library listed as a whole stands for all its globals.
sed -e 's/[[:space:]]*#.*$//' -e 's/[[:space:]]*$//' -e '/^$/d' "$reviewed" | sort -u >"$listed"
whole=$(sed -n 's/^\([^ ]*\) \*$/\1/p' "$listed")
for library in $whole; do
  grep -v "^$library " "$found" >"$found.rest" || true
  mv "$found.rest" "$found"
  sed -i "/^$library \*\$/d" "$listed"
done

status=0
unlisted=$(comm -23 "$found" "$listed")
if [ -n "$unlisted" ]; then
  echo "writable globals of packaged libraries that are not reviewed (tools/library_globals.txt):"
  echo "$unlisted" | sed 's/^/  /'
  status=1
fi
gone=$(comm -13 "$found" "$listed")
if [ -n "$gone" ]; then
  echo "reviewed globals that no library holds any more:"
  echo "$gone" | sed 's/^/  /'
  status=1
fi
[ $status -eq 0 ] && echo "${#libraries[@]} libraries: $(wc -l <"$found") writable globals reviewed one by one, the rest in libraries one process loads"
exit $status
