#!/usr/bin/env bash
# Starts the tests' mail server and scripted peer on loopback ports in the background; returns once
# both listen. usage: start.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder="$1"
bash "$here/stop.sh" "$folder"
rm -rf "$folder"
mkdir -p "$folder"
# Debian's own interpreter: another python3 on the path may not see Debian's aiosmtpd.
for program in smtpserver smtppeer; do
  setsid /usr/bin/python3 "$here/$program.py" "$folder" >"$folder/$program.log" 2>&1 </dev/null &
  echo $! >"$folder/$program.pid"
done
for _ in $(seq 1 100); do
  if [ -s "$folder/port" ] && [ -s "$folder/peers" ]; then
    exit 0
  fi
  sleep 0.1
done
echo "start.sh: the mail server did not start" >&2
cat "$folder"/*.log >&2
exit 1
