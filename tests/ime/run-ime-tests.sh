#!/usr/bin/env bash
# Runs the real-display tests of the test program ($1) where the users are: a private X
# server with a window manager (openbox), ibus and anthy (scripts/ime-run.sh), and the
# Japanese locale, on a display nobody else uses.
set -u
program=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
ime_run="$here/../../scripts/ime-run.sh"
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  echo "run-ime-tests: the ja_JP.UTF-8 locale is missing (scripts/install-deps makes it)" >&2
  exit 1
fi
for attempt in 1 2 3 4 5 6; do
  display=$((150 + RANDOM % 100))
  [ -e "/tmp/.X$display-lock" ] && continue
  # The test main gives the program a private home, where ibus's address file is not:
  # Qt is told where the file is instead.
  env -u LC_ALL -u LANGUAGE LANG=ja_JP.UTF-8 \
    "$ime_run" -e anthy -w openbox -d ":$display" -t '' -k '' -T 240 -- /bin/sh -c \
    'IBUS_ADDRESS_FILE=$(ls -d "$XDG_CONFIG_HOME"/ibus/bus/* | head -1) QT_QPA_PLATFORM=xcb ZELVO_REAL_IME=1 \
     exec "$0" --gtest_filter="${ZELVO_REAL_FILTER:-Real*}"' "$program"
  status=$?
  # 3: the input-method stack did not start (say, another run took the display first).
  [ "$status" -eq 3 ] && { sleep 1; continue; }
  exit "$status"
done
exit 3
