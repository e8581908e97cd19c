#!/usr/bin/env bash
# Recipe of the order alert "noti.mp3": two rising chimes, about 1.2 s, made with sox and lame.
set -euo pipefail
cd "$(dirname "$0")/../assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -n -r 44100 -c 1 "$tmp/a.wav" synth 0.22 sine 880 fade q 0.005 0.22 0.12 vol 0.8
sox -n -r 44100 -c 1 "$tmp/b.wav" synth 0.22 sine 1318.5 fade q 0.005 0.22 0.12 vol 0.8
sox -n -r 44100 -c 1 "$tmp/gap.wav" trim 0 0.08
sox -n -r 44100 -c 1 "$tmp/rest.wav" trim 0 0.40
sox "$tmp/a.wav" "$tmp/gap.wav" "$tmp/b.wav" "$tmp/gap.wav" "$tmp/b.wav" "$tmp/rest.wav" "$tmp/noti.wav"
lame --quiet -b 96 "$tmp/noti.wav" noti.mp3
