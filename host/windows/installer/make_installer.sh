#!/usr/bin/env bash
# Builds the installer of a Windows bundle with NSIS, named as the update page's download
# link expects it: Zorp_Raduvere_Comercios_Setup_v<version>.exe.
#   make_installer.sh <bundle folder> <output folder> <close_program.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bundle=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
closer=$(realpath "$3")
command -v makensis >/dev/null || { echo "make_installer: makensis is missing (scripts/setup installs nsis)" >&2; exit 1; }
command -v convert >/dev/null || { echo "make_installer: convert is missing (scripts/setup installs imagemagick)" >&2; exit 1; }
[ -f "$closer" ] || { echo "make_installer: no $closer" >&2; exit 1; }
version=$(sed -n 's/^project(restaurant VERSION \([0-9.]*\).*/\1/p' "$here/../../../CMakeLists.txt")
[ -n "$version" ] || { echo "make_installer: no version in CMakeLists.txt" >&2; exit 1; }

# The file list, the same for installing and for uninstalling: folders in the order that
# lets the uninstaller remove each once it is empty.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$work/files.nsh
{
  echo '!macro InstallFiles'
  (cd "$bundle" && find . -type d | sort) | while read -r d; do
    rel=${d#./}
    win=${rel//\//\\}
    if [ "$d" = . ]; then echo 'SetOutPath "$INSTDIR"'; else echo "SetOutPath \"\$INSTDIR\\$win\""; fi
    (cd "$bundle/$d" && find . -maxdepth 1 -type f | sort) | while read -r f; do
      src="$bundle/${rel:+$rel/}${f#./}"
      echo "File \"$src\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
  echo '!macroend'
  echo '!macro UninstallFiles'
  (cd "$bundle" && find . -type f | sort) | while read -r f; do
    rel=${f#./}
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  echo '!macroend'
  echo '!macro UninstallFolders'
  (cd "$bundle" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
    rel=${d#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
  echo '!macroend'
} >"$files"

# The welcome and finish pages' picture (164 x 314, as the wizard shows it at 96 DPI): the
# program's logo, white on its brand yellow, over a darker band of the same colour.
picture=$work/welcome.bmp
convert -size 164x314 xc:'#F9A825' -fill '#F57F17' -draw 'rectangle 0,270 163,313' \
  \( "$here/../../../app/src/assets/logo.png" -resize 140x \) -gravity north -geometry +0+96 -composite \
  -type TrueColor BMP3:"$picture"

setup="$out/Zorp_Raduvere_Comercios_Setup_v$version.exe"
# One installer in the folder: the one of this version.
find "$out" -maxdepth 1 -name 'Zorp_Raduvere_Comercios_Setup_v*.exe' ! -name "${setup##*/}" -delete
makensis -V2 -INPUTCHARSET UTF8 -DBUNDLE="$bundle" -DVERSION="$version" -DFILES="$files" -DICON="$here/../resources/app_icon.ico" \
  -DPICTURE="$picture" -DCLOSER="$closer" \
  -DOUTFILE="$setup" "$here/restaurant.nsi"
echo "make_installer: $setup ($(du -h "$setup" | cut -f1))"
