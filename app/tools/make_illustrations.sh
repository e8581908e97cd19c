#!/usr/bin/env bash
# Recipe of the illustrations of the start-check, update and blocked pages: flat drawings in
# the brand yellow, written as SVG here and rendered to PNG with Qt's SVG renderer
# (render_svg.cpp, built on the fly; needs g++ and qt6-svg-dev).
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
cd "$tools/../src/assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++17 -fPIC -O1 "$tools/render_svg.cpp" -o "$tmp/render_svg" $(pkg-config --cflags --libs Qt6Gui Qt6Svg)

Y='#F9A825'   # brand yellow
YD='#E08E0B'  # its shade
YL='#FFF4D9'  # its pale tint
G='#424242'   # dark grey
GL='#E0E0E0'  # light grey

render() {  # name, svg body
  printf '<svg xmlns="http://www.w3.org/2000/svg" stroke="none" width="480" height="400" viewBox="0 0 480 400">%s</svg>' "$2" >"$tmp/$1.svg"
  "$tmp/render_svg" "$tmp/$1.svg" "$1"
}

# A phone whose screen shows a pin sending out its signal.
render permission_gps.png "
<ellipse cx='240' cy='210' rx='190' ry='170' fill='$YL'/>
<ellipse cx='240' cy='366' rx='110' ry='12' fill='$GL'/>
<rect x='168' y='52' width='144' height='300' rx='24' fill='$G'/>
<rect x='180' y='80' width='120' height='236' rx='6' fill='#FFFFFF'/>
<rect x='222' y='64' width='36' height='6' rx='3' fill='#616161'/>
<circle cx='240' cy='334' r='8' fill='#616161'/>
<path d='M240 252 C222 226 206 208 206 186 A34 34 0 0 1 274 186 C274 208 258 226 240 252 Z' fill='$Y'/>
<circle cx='240' cy='186' r='13' fill='#FFFFFF'/>
<ellipse cx='240' cy='262' rx='26' ry='7' fill='$YL'/>
<path d='M330 120 A70 70 0 0 1 330 220' fill='none' stroke='$Y' stroke-width='12' stroke-linecap='round'/>
<path d='M362 94 A110 110 0 0 1 362 246' fill='none' stroke='$Y' stroke-width='12' stroke-linecap='round' opacity='0.6'/>
<path d='M150 120 A70 70 0 0 0 150 220' fill='none' stroke='$Y' stroke-width='12' stroke-linecap='round'/>
<path d='M118 94 A110 110 0 0 0 118 246' fill='none' stroke='$Y' stroke-width='12' stroke-linecap='round' opacity='0.6'/>
"

# A folded map with a dotted route that ends at a pin.
render permission_location.png "
<ellipse cx='240' cy='210' rx='190' ry='170' fill='$YL'/>
<path d='M80 120 L180 90 L300 124 L400 94 L400 310 L300 340 L180 306 L80 336 Z' fill='#FFFFFF'/>
<path d='M180 90 L300 124 L300 340 L180 306 Z' fill='#FFF9EC'/>
<path d='M80 120 L180 90 L300 124 L400 94 L400 310 L300 340 L180 306 L80 336 Z' fill='none' stroke='$G' stroke-width='8' stroke-linejoin='round'/>
<path d='M180 90 L180 306 M300 124 L300 340' stroke='$G' stroke-width='6' opacity='0.35'/>
<path d='M118 290 C150 250 200 280 226 240 C252 200 300 230 318 196' fill='none' stroke='$G' stroke-width='7' stroke-linecap='round' stroke-dasharray='2 16'/>
<circle cx='118' cy='290' r='11' fill='$G'/>
<path d='M330 196 C306 164 290 144 290 118 A40 40 0 0 1 370 118 C370 144 354 164 330 196 Z' fill='$Y'/>
<path d='M330 196 C342 180 352 166 360 150 L370 118 C370 144 354 164 330 196 Z' fill='$YD' opacity='0.45'/>
<circle cx='330' cy='118' r='15' fill='#FFFFFF'/>
"

# A monitor downloading: a yellow disc with an arrow and a progress bar on the screen.
render required_update.png "
<ellipse cx='240' cy='200' rx='190' ry='170' fill='$YL'/>
<rect x='200' y='300' width='80' height='40' fill='#616161'/>
<rect x='160' y='336' width='160' height='14' rx='7' fill='$G'/>
<rect x='72' y='64' width='336' height='240' rx='18' fill='$G'/>
<rect x='88' y='80' width='304' height='200' rx='6' fill='#FFFFFF'/>
<circle cx='240' cy='160' r='54' fill='$Y'/>
<path d='M228 126 L252 126 L252 160 L272 160 L240 194 L208 160 L228 160 Z' fill='#FFFFFF'/>
<rect x='140' y='240' width='200' height='14' rx='7' fill='$GL'/>
<rect x='140' y='240' width='128' height='14' rx='7' fill='$Y'/>
<circle cx='96' cy='52' r='9' fill='$Y'/>
<circle cx='400' cy='332' r='12' fill='$Y' opacity='0.6'/>
<circle cx='424' cy='92' r='6' fill='$G' opacity='0.4'/>
"

# A shop front with its awning, closed by a padlock.
render blocked_user.png "
<ellipse cx='240' cy='210' rx='190' ry='170' fill='$YL'/>
<ellipse cx='240' cy='360' rx='150' ry='12' fill='$GL'/>
<rect x='110' y='150' width='260' height='200' fill='#FFFFFF'/>
<rect x='110' y='150' width='260' height='200' fill='none' stroke='$G' stroke-width='8'/>
<rect x='140' y='200' width='90' height='80' rx='4' fill='$GL'/>
<rect x='262' y='220' width='76' height='130' rx='4' fill='$GL'/>
<path d='M96 90 L384 90 L404 150 L76 150 Z' fill='$G'/>
<path d='M76 150 L404 150 L404 166 Q386 190 368 166 Q350 190 332 166 Q314 190 296 166 Q278 190 260 166 Q242 190 224 166 Q206 190 188 166 Q170 190 152 166 Q134 190 116 166 Q98 190 76 166 Z' fill='$Y'/>
<path d='M132 90 L120 150 L168 150 L172 90 Z M212 90 L212 150 L260 150 L256 90 Z M296 90 L304 150 L352 150 L340 90 Z' fill='$Y'/>
<path d='M196 246 L196 216 A44 44 0 0 1 284 216 L284 246' fill='none' stroke='$G' stroke-width='16' stroke-linecap='round'/>
<rect x='176' y='240' width='128' height='100' rx='16' fill='$Y'/>
<rect x='176' y='240' width='128' height='100' rx='16' fill='none' stroke='$YD' stroke-width='4'/>
<circle cx='240' cy='280' r='13' fill='$G'/>
<rect x='234' y='284' width='12' height='30' rx='6' fill='$G'/>
"

# The avatar of a person without a picture: a light grey head and shoulders on grey.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">%s</svg>' "
<rect width='256' height='256' fill='#BDBDBD'/>
<circle cx='128' cy='100' r='46' fill='#F5F5F5'/>
<path d='M40 256 C40 190 80 160 128 160 C176 160 216 190 216 256 Z' fill='#F5F5F5'/>
" >"$tmp/user_avatar.svg"
"$tmp/render_svg" "$tmp/user_avatar.svg" user_avatar.png
