#!/usr/bin/env bash
# `kestra --speak` under a real X server (Xvfb), with a stand-in for
# speech-dispatcher on a socket of its own (SPEECHD_ADDRESS) that answers as
# the service does and records what the window sends: keys typed into the
# window come back as the announcements of the cells they lead to.
# Usage: speaking_window_test.sh KESTRA
set -euo pipefail
kestra=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/xvfb_window.sh"
needs_tools Xvfb xwininfo xdotool python3
fail_more() { [ -s "$work/heard" ] && sed 's/^/heard: /' "$work/heard"; return 0; }
until_true() { for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done; return 1; }

# The stand-in: SSIP replies, each line the client sends kept in $work/heard.
cat >"$work/service.py" <<'PY'
import socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(1)
open(sys.argv[1] + ".ready", "w").close()
client, _ = server.accept()
heard = open(sys.argv[2], "w", buffering=1)
pending, data, count = b"", False, 0
while True:
    chunk = client.recv(4096)
    if not chunk:
        break
    pending += chunk
    while b"\r\n" in pending:
        line, pending = pending.split(b"\r\n", 1)
        text = line.decode("utf-8", "replace")
        heard.write(text + "\n")
        command = text.upper()
        reply = b""
        if data:
            if text == ".":
                data, count = False, count + 1
                reply = b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % count
        elif command == "SPEAK":
            data, reply = True, b"230 OK RECEIVING DATA\r\n"
        elif command.startswith("HISTORY GET CLIENT_ID"):
            reply = b"245-1\r\n245 OK CLIENT ID SENT\r\n"
        elif command == "QUIT":
            reply = b"231 HAPPY HACKING\r\n"
        else:
            reply = b"200 OK\r\n"
        if reply:
            client.sendall(reply)
PY
python3 "$work/service.py" "$work/speechd.sock" "$work/heard" &
service=$!
until_true '[ -e "$work/speechd.sock.ready" ]' || fail "the stand-in service did not start"

start_xvfb

mkdir "$work/charts"
(cd "$work/charts" && exec env -u SDL_VIDEODRIVER SPEECHD_ADDRESS="unix_socket:$work/speechd.sock" \
  "$kestra" --speak >"$work/out" 2>"$work/err") &
app=$!
class=$(basename "$kestra")
window() { xwininfo -root -tree | awk -v c="(\"$class\" \"$class\")" 'index($0, c) { print $1; exit }'; }
until_true '[ -n "$(window)" ]' || fail "no window appeared"
win=$(window)

heard() { grep -qF -- "$1" "$work/heard" 2>/dev/null; }
until_true 'heard "KESTRA Version 1.0"' || fail "the title screen was not said"
xdotool key --window "$win" Return
until_true 'heard "Page 1, row 1, column 1: empty."' || fail "the first cell was not said"
xdotool key --window "$win" F1
until_true 'heard "Page 1, row 1, column 1: Process."' || fail "the placed symbol was not said"
xdotool key --window "$win" shift+Down
until_true 'heard "Page 1, row 2, column 1: empty."' || fail "the cell below was not said"
grep -qx "SET SELF PRIORITY TEXT" "$work/heard" || fail "announcements are not spoken as text"

[ ! -s "$work/err" ] || fail "kestra wrote to standard error"
kill -9 "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
app=
echo "speaking window ok"
