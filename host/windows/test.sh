#!/usr/bin/env bash
# Builds restaurant.exe and its stand-in libraries with mingw-w64 and runs their tests under
# wine, headless: one Xvfb display and one throwaway wine prefix for the whole run.
# Extra arguments go to ctest (e.g. -R host_tests, --repeat until-fail:5).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${WINDOWS_BUILD_DIR:-$root/build-windows}

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres wine wineserver Xvfb cmake ninja; do
  command -v "$tool" >/dev/null || { echo "test.sh: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done

echo "== windows host: build (mingw-w64) =="
cmake -S host/windows -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/host/windows/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -- -j3

xvfb_pid=""
prefix=""
cleanup() {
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
# There is no window manager on Xvfb: without this wine waits for one at every show and hide.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wineserver -w
# Keep one server with its services for every test. They are started here, away from ctest's
# output pipes, which a service started by a test would hold open until its timeout.
wineserver -p
WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot </dev/null >/dev/null 2>&1
wine "$build/bin/win32_window_tests.exe" class_and_window </dev/null >/dev/null 2>&1 || true
echo "prefix ready in $((SECONDS - start)) s"

echo "== windows host: tests under wine =="
status=0
ctest --test-dir "$build" --output-on-failure -j4 --timeout 120 "$@" </dev/null || status=$?
exit $status
