#!/usr/bin/env bash
# Completes a Windows bundle so that it runs on a Windows with nothing else installed: beside
# restaurant.exe go the Qt plugins the program loads (platform, style, TLS, image formats (WebP too),
# network information, multimedia), every DLL that the program, its libraries and those plugins
# import from Qt for Windows or the compiler's runtime (found by walking their import tables),
# the toolkit's Spanish labels and a qt.conf that keeps Qt inside the bundle; then it strips them.
#   make_bundle.sh <Qt for Windows prefix> <bundle folder>
set -euo pipefail
prefix=$1
bundle=$2
objdump=x86_64-w64-mingw32-objdump
[ -f "$bundle/restaurant.exe" ] || { echo "make_bundle: no $bundle/restaurant.exe" >&2; exit 1; }

runtime_dirs=()
for f in libstdc++-6.dll libwinpthread-1.dll; do
  p=$(x86_64-w64-mingw32-g++-posix -print-file-name=$f)
  [ -f "$p" ] && runtime_dirs+=("$(dirname "$p")")
done
runtime_dirs+=(/usr/x86_64-w64-mingw32/lib)
search=("$prefix/bin" "${runtime_dirs[@]}")

plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll
         tls/qcertonlybackend.dll imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll
         imageformats/qwebp.dll
         networkinformation/qnetworklistmanager.dll)
for f in "$prefix"/plugins/multimedia/*.dll; do
  [ -f "$f" ] && plugins+=("multimedia/$(basename "$f")")
done
queue=()
for p in "${plugins[@]}"; do
  if [ -f "$prefix/plugins/$p" ]; then
    mkdir -p "$bundle/$(dirname "$p")"
    cp -u "$prefix/plugins/$p" "$bundle/$p"
    queue+=("$bundle/$p")
  elif [[ $p == platforms/* || $p == tls/qschannel* || $p == imageformats/qwebp.dll ]]; then
    # Without these the program does not start, reaches no server, or both photo pickers
    # refuse the WebP pictures they offer.
    echo "make_bundle: $prefix/plugins/$p is missing" >&2
    exit 1
  fi
done
queue+=("$bundle"/*.exe "$bundle"/*.dll "$bundle/data/app.so")

# Looks a DLL up by name, as Windows does: without regard to case.
find_dll() {
  local d hit
  for d in "${search[@]}"; do
    hit=$(find "$d" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null)
    [ -n "$hit" ] && { echo "$hit"; return 0; }
  done
  return 1
}

declare -A seen
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  [ -n "${seen[$file]:-}" ] && continue
  seen[$file]=1
  while read -r dll; do
    [ -e "$bundle/$dll" ] && continue
    # System DLLs are not in the search folders and stay with the system.
    if src=$(find_dll "$dll"); then
      cp "$src" "$bundle/$dll"
      queue+=("$bundle/$dll")
    fi
  done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Symbols are of no use to a restaurant and double the size (the compiler's runtime most).
find "$bundle" -type f \( -iname '*.dll' -o -iname '*.exe' -o -name 'app.so' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

mkdir -p "$bundle/translations"
cp -u /usr/share/qt6/translations/qtbase_es.qm "$bundle/translations/"
cat >"$bundle/qt.conf" <<'CONF'
[Paths]
Prefix = .
Plugins = .
Translations = translations
CONF
