#!/usr/bin/env bash
# Runs the DPI probe on an X display of its own for each DPI given, set as Qt's xcb platform
# reads it: Xft.dpi in the root window's resources (Xvfb's -dpi only changes the physical size,
# which Qt does not use for the logical DPI).
#   dpi_under_xvfb.sh <probe> <dpi>...
set -euo pipefail
probe=$1
shift

display=""
for n in $(seq 150 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }

# -noreset: the resources set below must outlive each client.
Xvfb ":$display" -noreset -screen 0 1920x1080x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 $xvfb 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done

export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
status=0
for dpi in "$@"; do
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
  echo "== Xft.dpi $dpi"
  EXPECTED_DPI=$dpi "$probe" || status=1
done
exit $status
