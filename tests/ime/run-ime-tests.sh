#!/usr/bin/env bash
# Runs the real-display tests of the test program ($1) that the gtest filter $2 names
# (default: every suite named Real…) where the users are: a private X server with a window
# manager (openbox, or ZELVO_REAL_WM), ibus and anthy (scripts/ime-run.sh), and the
# Japanese locale, on a display nobody else uses. The run is stopped after ZELVO_REAL_CAP
# seconds (default 540; ctest sets it for each suite): a bound on a hang, far beyond a
# suite's honest length. With ZELVO_REAL_CLOCK=past-half the display server, the window
# manager and the tests run in a time namespace of their own (as root) whose clock has
# passed half the span of the X server's 32-bit clock, as on a machine up for 25 to 49
# days.
set -u
program=$(readlink -f "$1")
filter=${2:-Real*}
cap=${ZELVO_REAL_CAP:-540}
wm=${ZELVO_REAL_WM:-openbox}
clock=()
if [ "${ZELVO_REAL_CLOCK:-}" = past-half ]; then
  # The X server's time is the monotonic clock in milliseconds, modulo 2^32: put it ten
  # minutes past 2^31 ms, whatever the machine's own uptime.
  up=$(cut -d. -f1 /proc/uptime)
  offset=$(( (2147484 + 600 - up % 4294967 + 4294967) % 4294967 ))
  clock=(unshare --time --monotonic "$offset" --boottime "$offset")
fi
here=$(dirname "$(readlink -f "$0")")
ime_run="$here/../../scripts/ime-run.sh"
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "run-ime-tests: the ja_JP.UTF-8 locale is missing (scripts/install-deps makes it)" >&2
  exit 1
fi
started=$(date +%s) crashes=0 full_cap=$cap
for attempt in $(seq 10); do
  display=$((150 + RANDOM % 800))
  [ -e "/tmp/.X$display-lock" ] && continue
  # The test main gives the program a private home, where ibus's address file is not:
  # Qt is told where the file is instead.
  "${clock[@]}" env -u LC_ALL -u LANGUAGE LANG=ja_JP.UTF-8 \
    "$ime_run" -e anthy -w "$wm" -d ":$display" -t '' -k '' -T "$cap" -- /bin/sh -c \
    'IBUS_ADDRESS_FILE=$(ls -d "$XDG_CONFIG_HOME"/ibus/bus/* | head -1) QT_QPA_PLATFORM=xcb ZELVO_REAL_IME=1 \
     exec "$0" --gtest_filter="$1"' "$program" "$filter"
  status=$?
  # 3: the input-method stack did not start (say, another run took the display first).
  [ "$status" -eq 3 ] && { sleep 1; continue; }
  # 4: the window manager crashed under the tests (metacity does, on a busy machine, on a
  # window that goes right after its frame changed: a program quit just after a window
  # of it was activated); what they saw says nothing of the program. Twice per run.
  if [ "$status" -eq 4 ] && [ "$((crashes += 1))" -le 2 ]; then
    # Within the cap of the whole run, which ctest's limit follows.
    cap=$(( full_cap - ($(date +%s) - started) ))
    [ "$cap" -lt 60 ] && cap=60
    echo "run-ime-tests: $wm crashed during the run; the tests run once more on a new display" >&2
    continue
  fi
  exit "$status"
done
exit 3
