#!/usr/bin/env bash
# Writes a seeded random walk of a user's keys over the booted phone as a scenario of
# tools/run.sh, on standard output.
# Usage: tools/soak_walk.sh SEED KEYS
#
# The walk goes over the home screen and its row, the contacts list, the agenda, the message
# editor with text typed, the sound settings, the viewer and the browser on the pages of
# data/Web, pressing what comes to hand: the arrows, Enter, Back, the soft keys, digits, star and
# hash, the reader key (Home) alone, twice and before another key (its key modes) and before Up
# (the extended keys), in bursts without a wait and with pauses, and keys described (the reader
# key then star), with a sticky mode turned on among them (the reader key, Up, then 1 or 2): the
# walk turns key description on with sticky shift after a quarter of its keys, with the second
# sticky mode after half of them, and now and then at random. After three quarters of its keys it
# marks a power cut ("# power cut", a comment to tools/run.sh), where tools/soak.sh ends the
# phone abruptly and boots the device root again to play the rest. The same seed gives the same
# walk on every machine (a generator of its own, not the shell's); it ends with the contacts list
# opened and Up and Down, which the reader must say after the walk.
#
# The walk leaves out what would silence the reader by the user's own choice, so that the
# reader's speech after the walk means something: the reader key then 0 (the speech's switch),
# 0 on the volume dial (the reader key then 4 opens it; its 0 is the speech's switch too), and
# choosing in the reader menu (the reader key then the left soft key), whose rows turn the
# speech off and close the reader: the walk moves through the menu's rows and leaves it with
# Back.
set -euo pipefail
if [ $# -ne 2 ] || ! [[ $1 =~ ^[0-9]+$ && $2 =~ ^[0-9]+$ ]]; then
  echo "usage: tools/soak_walk.sh SEED KEYS" >&2
  exit 2
fi
seed=$1
wanted=$2

programs=('\Program Files\Contacts\contacts.exe' '\Program Files\Agenda\agenda.exe'
          '\Program Files\Messages\messages.exe' '\Windows\settings.exe' '\Program Files\Viewer\viewer.exe')
pages=(http://news/ http://news/weather.html http://quotidien/ http://quotidien/article.html
       http://zeitung/ http://zpravy/ http://nihon/)
arrows=(up down left right)
digits=(0 1 2 3 4 5 6 7 8 9)
words=(hello "Meet at 9" ok "see you soon" "abc def" "Call me")

# A 31-bit linear congruential generator (the C library's constants), seeded with the seed.
state=$(( (seed * 2654435761 + 12345) & 0x7FFFFFFF ))
# below N: a number from 0 to N-1 in $r.
below() {
  state=$(( (state * 1103515245 + 12345) & 0x7FFFFFFF ))
  r=$(( (state >> 8) % $1 ))
}
# pick WORD...: one of the words in $picked.
pick() {
  below $#
  local words_given=("$@")
  picked=${words_given[$r]}
}

keys=0
echo "# A user's random walk over the phone: seed $seed, $wanted keys (tools/soak.sh)."
echo "wait 3000"

pause() {
  # Most keys follow each other without a wait (bursts); some are followed by a pause, a few
  # long enough for the reader to finish speaking. ("said" would fail the walk after a key that
  # rightly says nothing.)
  below 100
  if [ "$r" -lt 12 ]; then
    pick 300 800 1500 2500 4000
    echo "wait $picked"
  fi
}
# After the reader key, 0 turns the speech off: 1 goes in its place; star (key description) is
# left to the walk's own turns below, which turn it off again, so hash goes in its place. The
# reader key then 4 opens the volume dial, which stays open until a digit, Enter, Back or the
# left soft key: its 0 turns the speech off too and 1 goes in its place. The reader key then the
# left soft key opens the reader menu: its rows are moved through, nothing is chosen, and Back
# closes it (once more in case a move opened nothing).
last=
volume_dial=
key() {
  local name=$1
  if [ -n "$volume_dial" ]; then
    [ "$name" = 0 ] && name=1
    case $name in
      [0-9] | enter | back | softleft) volume_dial= ;;
    esac
  elif [ "$last" = home ]; then
    case $name in
      0) name=1 ;;
      star) name=hash ;;
      4) volume_dial=1 ;;
      softleft) reader_menu; return ;;
    esac
  fi
  press "$name"
}
press() {
  tap "$1"
  pause
}
# A key without a pause after it (a reader mode's key timeout does not end the mode before it).
tap() {
  echo "key $1"
  last=$1
  keys=$((keys + 1))
}
reader_menu() {
  press softleft
  below 6
  local count=$r
  for ((n = 0; n < count; ++n)); do
    pick up down down
    press "$picked"
  done
  press back
  press back
}
open_program() {
  below 100
  if [ "$r" -lt 35 ]; then
    pick "${pages[@]}"
    echo "start \\Windows\\browser.exe $picked"
    echo "wait 1500"
    return
  fi
  pick "${programs[@]}"
  local program=$picked
  echo "start $program"
  if [[ $program == *messages* ]]; then
    below 3
    for ((i = 0; i <= r; ++i)); do
      pick "${words[@]}"
      echo "type $picked"
    done
  fi
  below 2
  [ "$r" -eq 0 ] && echo "wait 2500"
  return 0
}
reader_key_mode() {
  # The reader key, then the key it gives a meaning to.
  below 100
  local choice=$r
  key home
  if [ "$choice" -lt 15 ]; then
    key home  # twice
  elif [ "$choice" -lt 45 ]; then
    key up  # the extended keys
    below 3
    local count=$((r + 1))
    for ((n = 0; n < count; ++n)); do
      pick "${arrows[@]}" enter back home "${digits[@]}"
      key "$picked"
    done
  else
    pick "${arrows[@]}" enter back softleft softright "${digits[@]}"
    key "$picked"
  fi
}
menu() {
  # A soft key's menu or pop-up, moved through and closed or chosen from.
  pick softleft softright
  key "$picked"
  below 5
  local count=$r
  for ((n = 0; n < count; ++n)); do
    pick up down down left right
    key "$picked"
  done
  pick back back enter softright
  key "$picked"
}
burst() {
  below 10
  local count=$((r + 3))
  for ((n = 0; n < count; ++n)); do
    pick "${arrows[@]}"
    key "$picked"
  done
  below 10
  if [ "$r" -lt 3 ]; then echo "wait 2000"; fi
}

# Keys described, from the contacts list opened afresh with the reader in its normal mode (Back
# twice first leaves a mode of the reader, its menu or a list that is open): the
# reader key and star turn the description on (the mode stays open, Back leaves it); a few keys
# are only named; with a sticky mode given (1 sticky shift, 2 the second sticky mode), the reader
# key, Up and its digit turn it on and a key or two more are named under it. The reader key then
# opens its mode again and star turns the description off.
described_keys() {
  local sticky=$1
  tap back
  tap back
  volume_dial=
  echo 'start \Program Files\Contacts\contacts.exe'
  echo "wait 3000"
  tap home
  tap star
  tap back
  below 3
  local count=$((r + 1))
  for ((n = 0; n < count; ++n)); do
    pick "${arrows[@]}" enter softleft softright star hash "${digits[@]}"
    tap "$picked"
  done
  if [ -n "$sticky" ]; then
    tap home
    tap up
    tap "$sticky"
    below 2
    count=$((r + 1))
    for ((n = 0; n < count; ++n)); do
      pick "${arrows[@]}" softright softleft enter "${digits[@]}"
      tap "$picked"
    done
  fi
  tap home
  tap star
  tap back
}

shift_at=$((wanted / 4))
second_at=$((wanted / 2))
cut_at=$((wanted * 3 / 4))
while [ "$keys" -lt "$wanted" ]; do
  if [ "$shift_at" -gt 0 ] && [ "$keys" -ge "$shift_at" ]; then
    described_keys 1
    shift_at=0
    continue
  fi
  if [ "$second_at" -gt 0 ] && [ "$keys" -ge "$second_at" ]; then
    described_keys 2
    second_at=0
    continue
  fi
  if [ "$cut_at" -gt 0 ] && [ "$keys" -ge "$cut_at" ]; then
    echo "# power cut"
    cut_at=0
  fi
  below 100
  if [ "$r" -lt 1 ]; then
    pick "" 1 2
    described_keys "$picked"
  elif [ "$r" -lt 6 ]; then open_program
  elif [ "$r" -lt 20 ]; then reader_key_mode
  elif [ "$r" -lt 27 ]; then menu
  elif [ "$r" -lt 35 ]; then burst
  elif [ "$r" -lt 45 ]; then pick "${digits[@]}" star hash; key "$picked"
  elif [ "$r" -lt 55 ]; then pick back enter; key "$picked"
  else pick "${arrows[@]}" "${arrows[@]}" enter back softleft softright; key "$picked"
  fi
done
# After the walk the reader must still speak a list: the contacts list opened (as the walk left
# it, perhaps on its last name), Up and Down, one of which moves the highlight and is said.
printf '%s\n' "wait 3000" 'start \Program Files\Contacts\contacts.exe' "said 30000" \
  "key up" "key down" "said 30000" "end"
