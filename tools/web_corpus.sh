#!/usr/bin/env bash
# Plays the web corpus on the booted phone, its groups of pages side by side through ctest, and
# writes tests/system/web_corpus_known_wrong.txt anew from the steps judged wrong now (a step
# already listed keeps its note; a new one gets the judge's note, to be read over); prints the
# table of judged and wrong steps per page and fault over the whole corpus.
# usage: tools/web_corpus.sh [build folder, default build/test]   (system_web_corpus_tests built)
# WEB_CORPUS_JOBS sets how many groups play at once (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
list=$root/tests/system/web_corpus_known_wrong.txt
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The groups fail where the list differs from what they find: that is what is written anew.
WEB_CORPUS_OUT=$out ctest --test-dir "$build" -R '^system_web_corpus_tests_' -E '_judge$' \
  -j "${WEB_CORPUS_JOBS:-$(nproc)}" --output-on-failure > "$out/ctest.log" 2>&1 || true
groups=$(ctest --test-dir "$build" -N -R '^system_web_corpus_tests_' -E '_judge$' | grep -c 'Test *#' || true)
written=$(find "$out" -name '*_wrong.txt' | wc -l)
if [ "$groups" -eq 0 ] || [ "$written" -ne "$groups" ]; then
  echo "only $written of $groups groups played to their end; the list is left as it was:" >&2
  grep -E 'Failed|Timeout|Sanitizer|Test *#' "$out/ctest.log" >&2 || true
  exit 1
fi

{
  sed -n '/^#/p' "$list"
  cat "$out"/*_wrong.txt
} > "$list.new"
mv "$list.new" "$list"
echo "$(grep -vc '^#' "$list" || true) known wrong steps written to ${list#"$root"/}"
echo "The groups' times:"
grep -E 'Test +#' "$out/ctest.log" || true

# The whole corpus's table: each group's page rows, and their sums; the moves' rows summed.
awk -F'|' '
  function row(name, cells,   i, line) { line = "| " name " |"; for (i = 3; i <= n; ++i) line = line " " cells[i] " |"; return line }
  /^\| page \|/ { section = "page"; if (!header) { header = $0; getline rule } else getline; next }
  /^\| move \|/ { section = "move"; if (!move_header) { move_header = $0; getline move_rule } else getline; next }
  /^\|/ {
    n = NF - 1; name = $2; gsub(/^ +| +$/, "", name)
    if (section == "page" && name != "all pages") {
      pages[++page_count] = $0
      for (i = 3; i <= n; ++i) { cell = $i; gsub(/ /, "", cell); total[i] += cell }
    } else if (section == "move") {
      if (!(name in move_seen)) { move_seen[name] = 1; moves[++move_count] = name }
      for (i = 3; i <= n; ++i) { cell = $i; gsub(/ /, "", cell); by_move[name, i] += cell }
    }
  }
  END {
    print "Judged steps per page and fault:"; print header; print rule
    for (p = 1; p <= page_count; ++p) print pages[p]
    print row("all pages", total)
    print ""; print "Per move:"; print move_header; print move_rule
    for (m = 1; m <= move_count; ++m) { for (i = 3; i <= n; ++i) cells[i] = by_move[moves[m], i]; print row(moves[m], cells) }
  }' $(ls "$out"/*_table.md | sort)
