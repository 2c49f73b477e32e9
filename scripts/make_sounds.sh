#!/bin/sh
# Makes the answer and score feedback sounds ("assets/mp3/acoustics/<name>.mp3") into the
# folder given as the first argument: sox synthesises each as WAV, lame encodes it as mp3.
# The build runs this and compiles the results into the application's resources, so the
# repository holds no binary sound files.
set -eu
out="${1:?usage: make_sounds.sh <output folder>}"
for tool in sox lame; do
  command -v "$tool" >/dev/null 2>&1 || { echo "make_sounds.sh: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

# note <file> <seconds> <wave> <frequency> [volume]: one soft-edged tone.
note() {
  sox -q -n -r 44100 -c 1 -b 16 "$1" synth "$2" "$3" "$4" fade q 0.008 "$2" 0.06 vol "${5:-0.5}"
}
# tune <name> <wave> <seconds per note> <frequency>...: the tones one after another.
tune() {
  name="$1"; wave="$2"; length="$3"; shift 3
  parts=""
  i=0
  for f in "$@"; do
    note "$work/$name-$i.wav" "$length" "$wave" "$f"
    parts="$parts $work/$name-$i.wav"
    i=$((i + 1))
  done
  # shellcheck disable=SC2086
  sox -q $parts "$work/$name.wav"
  lame --quiet -b 96 "$work/$name.wav" "$out/$name.mp3"
}

# A right answer: one bright bell-like tone; a wrong one: two falling low tones.
tune ding sine 0.35 1568
tune success-1 sine 0.11 1047 1319 1568
tune failure-1 square 0.16 330 247
tune failure square 0.28 196
# Single letters of a spelled word.
tune letter_success sine 0.08 1319
tune letter_failure square 0.1 220
# Score bands, from a low falling figure to a bright rising one.
tune 0-20 triangle 0.16 392 330 262
tune 20-40 triangle 0.14 392 349
tune 40-60 triangle 0.14 523 523
tune 60-80 sine 0.12 523 659
tune 80-100 sine 0.11 523 659 784 1047
