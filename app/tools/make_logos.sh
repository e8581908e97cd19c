#!/usr/bin/env bash
# Recipe of the brand marks: a rounded yellow badge with the word "zorp" in white, and its grey twin.
set -euo pipefail
cd "$(dirname "$0")/../src/assets"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
make_logo() {
  convert -size 600x240 xc:none -fill "$1" -draw "roundrectangle 10,20 590,220 100,100" \
    -fill white -font "$font" -pointsize 150 -gravity center -annotate +0-8 "zorp" \
    -fill white -draw "circle 520,70 536,70" "$2"
}
make_logo '#F9A825' logo.png
make_logo '#BDBDBD' logo_gris.png
