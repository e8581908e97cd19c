#!/usr/bin/env bash
# The Windows tests under wine, headless: one Xvfb display and one throwaway wine prefix for the
# whole run.
#  1. the host program against stand-in engine and plugin libraries (built here, in
#     build-windows/standins), for what only stand-ins can show;
#  2. the Windows build's own tests (build-windows/app, from scripts/windows-build): the logic's
#     platform services on the system's interfaces, against the stand-in backend;
#  3. the real program, the bundle build-windows/bundle and its installer, end to end
#     (host/windows/e2e/e2e.mjs).
# WITH_WINDOWS_APP=0 runs only the first. Extra arguments go to the first ctest
# (e.g. -R host_tests, --repeat until-fail:5).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=${WINDOWS_BUILD_DIR:-$root/build-windows}
build=$out/standins
with_app=${WITH_WINDOWS_APP:-1}
if [ "$with_app" = 1 ] && [ ! -f "$out/bundle/restaurant.exe" ]; then
  echo "test.sh: no $out/bundle/restaurant.exe: run scripts/windows-build first (WITH_WINDOWS_APP=0 skips the real program)" >&2
  exit 1
fi

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineserver Xvfb cmake ninja; do
  command -v "$tool" >/dev/null || { echo "test.sh: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

echo "== windows host: build (mingw-w64) =="
cmake -S host/windows -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/host/windows/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -- -j3

xvfb_pid=""
prefix=""
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
  if [ -n "$prefix" ]; then
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    rm -rf "$prefix"
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# A free display: no socket and no lock file.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "test.sh: no free X display" >&2; exit 1; }
# Large enough for a 1280 x 720 window at 168 DPI.
Xvfb ":$display" -screen 0 3840x2160x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done

prefix=$(mktemp -d /tmp/restaurant-wine.XXXXXX)
export DISPLAY=":$display" WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
unset WAYLAND_DISPLAY

echo "== windows host: wine prefix =="
start=$SECONDS
# No Mono or Gecko installers: nothing here needs them and they would ask on screen.
WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
# 96 DPI for the whole prefix; the DPI cases set theirs through the stand-in engine.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f </dev/null >/dev/null 2>&1
# Wine's own fonts (the title bar's symbols among them), which Debian's wine does not put in a
# new prefix; and smoothed text, as on a Windows desktop.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
# The tests' user-interface font: Debian's DejaVu Sans (which wine finds through fontconfig) in
# place of wine's Tahoma, whose small text at 96 DPI loses strokes and letters ("E emplo").
# The program takes whatever font the system gives it.
for face in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "$face" /t REG_SZ \
    /d "DejaVu Sans" /f </dev/null >/dev/null 2>&1
done
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /t REG_SZ /d 2 /f </dev/null >/dev/null 2>&1
# There is no window manager on Xvfb: without this wine waits for one at every show and hide.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wineserver -w
# Keep one server with its services for every test. They are started here, away from ctest's
# output pipes, which a service started by a test would hold open until its timeout.
wineserver -p
WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot </dev/null >/dev/null 2>&1
wine "$build/bin/win32_window_tests.exe" class_and_window </dev/null >/dev/null 2>&1 || true
echo "prefix ready in $((SECONDS - start)) s"

echo "== windows host: tests under wine (stand-in libraries) =="
status=0
ctest --test-dir "$build" --output-on-failure -j4 --timeout 120 "$@" </dev/null || status=$?
[ "$with_app" = 1 ] || exit $status

echo "== windows: platform services under wine =="
# The stand-in backend, with its real Socket.IO 2.5.1 server, on a free port.
coproc BACKEND { exec node "$root/tools/demo-backend/server.js" --port 0 2>/dev/null; }
backend_pid=$BACKEND_PID
read -t 30 -r line <&"${BACKEND[0]}" || { echo "test.sh: the stand-in did not start" >&2; exit 1; }
export RESTAURANT_TEST_BACKEND=${line##* }
ctest --test-dir "$out/app" --output-on-failure -j2 --timeout 180 </dev/null || status=$?
kill "$backend_pid" 2>/dev/null || true

echo "== windows: the real program end to end =="
setup=$(ls "$out"/Zorp_Raduvere_Comercios_Setup_v*.exe 2>/dev/null | head -1 || true)
node "$root/host/windows/e2e/e2e.mjs" --bundle "$out/bundle" --tools "$out/app/tests-bin" \
  --baselines "$root/tests/baselines/windows" --out "$out/e2e" ${setup:+--installer "$setup"} ${E2E_ONLY:+--only "$E2E_ONLY"} \
  </dev/null || status=$?
exit $status
