#!/usr/bin/env bash
# Fails when a build or test step would run one of our 32-bit programs without the emulator.
# Give it a build folder configured with -DPHONE_FORCE_EMULATOR=ON (configuring is enough): every
# custom command of build.ninja and every CTest command whose program lies in the build folder
# must start with the emulator that the cache names.
# Usage: tools/check_emulator_use.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_FOLDER}" && pwd)
emulator=$(sed -n 's/^PHONE_EMULATOR:STRING=//p' "$build/CMakeCache.txt")
if [ -z "$emulator" ]; then
  echo "$build names no emulator: configure it with -DPHONE_FORCE_EMULATOR=ON" >&2
  exit 2
fi

# Each program a command line runs: the first word of every command joined by && or ; (after an
# environment set by "cmake -E env").
# Prints "<where>: <command>" for a command that runs a program of the build folder directly.
check_commands() {
  local where=$1
  awk -v build="$build/" -v emulator="$emulator" -v where="$where" '
    {
      n = split($0, parts, /(&&|;|\|\|)/)
      for (i = 1; i <= n; ++i) {
        command = parts[i]
        sub(/^[ \t"]+/, "", command)
        count = split(command, words, /[ \t"]+/)
        first = 1
        # A program started through "cmake -E env NAME=value ...": the program is the word after.
        if (words[1] ~ /cmake$/ && words[2] == "-E" && words[3] == "env") first = 4
        while (first <= count && words[first] ~ /^[A-Za-z_][A-Za-z0-9_]*=/) ++first
        if (index(words[first], build) == 1) print where ": " command
      }
    }'
}

ninja_rules=$(grep -E '^ *COMMAND = ' "$build/build.ninja" | sed 's/^ *COMMAND = //' |
              check_commands build.ninja)
test_commands=$(find "$build" -name CTestTestfile.cmake -print0 |
                xargs -0 grep -h '^add_test(' | sed -E 's/^add_test\(("[^"]*"|[^ ]+) //' |
                check_commands CTest)
found=$(printf '%s\n%s\n' "$ninja_rules" "$test_commands" | sed '/^$/d')
if [ -n "$found" ]; then
  echo "These steps run a 32-bit program of ours without $emulator:" >&2
  printf '%s\n' "$found" | cut -c1-240 >&2
  exit 1
fi
echo "every step that runs a program of ours goes through $emulator"
