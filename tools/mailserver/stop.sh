#!/usr/bin/env bash
# Stops what start.sh started in FOLDER. usage: stop.sh FOLDER
folder="$1"
for pidfile in "$folder"/*.pid; do
  [ -f "$pidfile" ] || continue
  kill "$(cat "$pidfile")" 2>/dev/null
  rm -f "$pidfile"
done
exit 0
