#!/bin/sh
# Opens the real window on a virtual X display, plays 120 frames of level 0 and closes.
# Usage: window_smoke.sh DUSKMERE_BINARY DATA_DIR
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is missing (Debian package xvfb); the window smoke test needs it"
  exit 77
fi
rm -rf "$2"
# The test environment asks for the dummy video driver; this test wants X.
unset SDL_VIDEODRIVER
xvfb-run -a -s "-screen 0 1280x720x24" "$1" --data-dir "$2" --level 0 --frames 120 || exit 1
# The window remembered its size for the next run.
test -s "$2/window.json" || { echo "no window.json written"; exit 1; }
# A remembered size beyond the display starts a window that fits it, and is saved as such.
printf '{"width": 1280, "height": 16384, "fullscreen": false}' > "$2/window.json"
xvfb-run -a -s "-screen 0 1280x720x24" "$1" --data-dir "$2" --level 0 --frames 30 2> "$2/stderr" || exit 1
test "$(grep -c 'is larger than the display' "$2/stderr")" = 1 || { cat "$2/stderr"; echo "expected one warning"; exit 1; }
grep -q '"height": 720' "$2/window.json" || { cat "$2/window.json"; echo "window.json not fitted"; exit 1; }
echo "window smoke test passed"
