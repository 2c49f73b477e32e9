#!/bin/sh
# Makes the answer and score feedback sounds ("assets/mp3/acoustics/<name>.mp3") into the
# folder given as the first argument: sox synthesises each as WAV, lame encodes it as mp3.
# With a second folder it also makes the phoneme sounds (see below). The build runs this and
# compiles the results into the application's resources, so the repository holds no binary
# sound files.
set -eu
out="${1:?usage: make_sounds.sh <output folder> [<phoneme output folder>]}"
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

# Phoneme sounds ("assets/mp3/phonetic/man/<number>.mp3") into the folder given as the second
# argument, when there is one: espeak-ng speaks each phoneme (or cluster, or letter name) of
# the learn step's phoneme table from its IPA key, lame encodes it. Number 144 is the sound
# of a silent letter: a short silence.
phonetic="${2:-}"
[ -n "$phonetic" ] || exit 0
command -v espeak-ng >/dev/null 2>&1 || { echo "make_sounds.sh: espeak-ng is missing (scripts/deps.sh installs it)" >&2; exit 1; }
mkdir -p "$phonetic"

# The IPA key as espeak-ng phoneme mnemonics; a position suffix ("_back", "_front") is dropped.
espeak_phonemes() {
  printf '%s' "$1" | sed -e 's/_back$//; s/_front$//; s/ː/:/g; s/ɡ/g/g' \
    -e 's/ɑ:/A:/g; s/ɔ:/O:/g; s/ɜ:/3:/g' \
    -e 's/eɪ/#1/g; s/eə/#2/g; s/aɪ/aI/g; s/ɔɪ/OI/g; s/ɪə/i@/g; s/ʊə/U@/g; s/aʊ/aU/g; s/əʊ/oU/g' \
    -e 's/tʃ/tS/g; s/dʒ/dZ/g' \
    -e 's/ʌ/V/g; s/ɒ/0/g; s/ə/@/g; s/ɪ/I/g; s/ʊ/U/g; s/æ/a/g; s/θ/T/g; s/ʃ/S/g; s/ð/D/g; s/ʒ/Z/g; s/ŋ/N/g' \
    -e 's/e/E/g; s/#1/eI/g; s/#2/e@/g'
}

while read -r number key; do
  [ -n "$number" ] || continue
  if [ "$key" = "empty" ]; then
    sox -q -n -r 22050 -c 1 -b 16 "$work/p$number.wav" trim 0 0.25
  else
    espeak-ng -v en-gb -s 120 -w "$work/p$number.wav" "[[$(espeak_phonemes "$key")]]"
  fi
  lame --quiet -b 64 "$work/p$number.wav" "$phonetic/$number.mp3"
done <<'TABLE'
1 ɑː
2 ɔː
3 ɜː
4 iː
5 uː
6 ʌ
7 ɒ
8 ə
9 ɪ
10 ʊ
11 e
12 æ
13 eɪ
14 aɪ
15 ɔɪ
16 ɪə
17 eə
18 ʊə
19 aʊ
20 əʊ
21 p
22 t
23 k
24 b
25 d
26 ɡ
27 f
28 s
29 θ
30 ʃ
31 h
32 v
33 z
34 ð
35 ʒ
36 r
37 tʃ
38 tr
39 ts
40 dʒ
41 dr
42 dz
43 m
44 n
45 ŋ
46 l
47 w
48 j
49 a
50 aʊə
51 aɪə
52 biː
53 bl
54 br
55 diː
56 dn
57 dʒeɪ
58 dʒiː
59 dʌbljuː
60 ef
61 eks
62 el
63 em
64 en
65 es
66 eɪtʃ
67 fl_back
68 fl_front
69 fn
70 fr
71 ft
72 ɡl
73 ɡr
74 ɡw
75 i
76 ju
77 juː
78 jə
79 jʊə
80 keɪ
81 kjuː
82 kl
83 kr
84 ks
85 kt
86 kw
87 kʃ
88 lb
89 ld
90 lf
91 lk
92 lm
93 lp
94 lt
95 l_back
96 l_front
97 mp
98 m_back
99 m_front
100 nd
101 nt
102 n_back
103 n_front
104 piː
105 pl
106 pr
107 pt
108 siː
109 skr
110 sk_back
111 sk_front
112 sl
113 sm
114 sn_back
115 sn_front
116 spr
117 sp_back
118 sp_front
119 str
120 st_back
121 st_front
122 sw
123 tiː
124 tn
125 tw
126 u
127 viː
128 vn
129 waɪ
130 waɪə
131 wʌn
132 wɑː
133 zed
134 zn
135 ŋk
136 əl_back
137 ər
138 ʃn
139 ʒn
140 ɪɡz
141 ɪks
142 ɪŋ
144 empty
146 ʃl
147 ʃnt
TABLE
