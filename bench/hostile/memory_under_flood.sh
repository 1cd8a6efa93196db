#!/usr/bin/env bash
# The program's peak memory through a download flood and a bomb scene, as a user meets them:
# a server on 127.0.0.1 that answers every scene with an endless body, a first scene with ten
# links to scenes that are not there and one to a scene whose archive holds a 1 GiB line. The
# program runs under Xvfb; xdotool clicks each link; the main process's resident memory is
# sampled every 0.2 s and its peak printed. Needs xvfb, openbox, xdotool and a built build/.
#   bench/hostile/memory_under_flood.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
tool="$build/bin/duvelin-tool"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

python3 "$root/bench/hostile/endless_server.py" &
cp -r "$build/bin" "$work/folder"
sed -i 's|^gum_path=.*|gum_path=http://127.0.0.1:8765/ugm/\r|' "$work/folder/dat/set.txt"

python3 - "$work/10001.txt" <<'PY'
import sys
links = ''.join('<a href="%d" style="display:inline-block;width:90px;height:80px;background:#cde;margin:2px">S%d</a>'
                % (10101 + i, i) for i in range(10))
links += '<a href="10002" style="display:inline-block;width:90px;height:80px;background:#fcc;margin:2px">BOMB</a>'
lines = ['ID=10001', '名称=flood', '属性=65', '描述=', '{', '<html><head></head>', '<body style="margin:0">',
         '<div style="position:fixed;top:0;left:0;z-index:999;background:#fff">' + links + '</div>',
         '</body>', '</html>', '}', '0000000000000000']
open(sys.argv[1], 'wb').write(b'\xef\xbb\xbf' + ('\r\n'.join(lines) + '\r\n').encode('utf-8'))
PY
"$tool" pack "$work/folder/scene/10001.ugm" --kind scene --watermark scene < "$work/10001.txt"
python3 -c "
import sys
w = sys.stdout.buffer
w.write(b'ID=10002\r\n\xc3\xfb\xb3\xc6=bomb\r\n\xc3\xe8\xca\xf6=\r\n{\r\n<body>\r\n')
for i in range(1024): w.write(b'x' * (1 << 20))
w.write(b'\r\n</body>\r\n}\r\n0000000000000000\r\n')" | "$tool" pack "$work/folder/scene/10002.ugm" --kind scene --watermark scene

export DISPLAY=:57
Xvfb :57 -screen 0 1280x900x24 >/dev/null 2>&1 &
sleep 1
openbox >/dev/null 2>&1 &
QTWEBENGINE_DISABLE_SANDBOX=1 "$work/folder/duvelin" --program-folder "$work/folder" >/dev/null 2>&1 &
program=$!
sleep 8
peak=0
sample() { local rss; rss=$(awk '/VmRSS/ {print $2}' /proc/$program/status); [ "$rss" -gt "$peak" ] && peak=$rss; true; }
click() { xdotool mousemove "$1" "$2" click 1; for _ in 1 2 3 4 5 6 7; do sleep 0.2; sample; done; }
sample
start=$peak
click 124 83                          # 开始新游戏: the flood scene
for i in 0 1 2 3 4 5 6 7 8 9; do
  click $((40 + i * 94)) 60           # a missing scene: a download from the endless server
  click 22 138                        # 回城
done
click 980 60                          # the bomb scene
for _ in $(seq 1 50); do sleep 0.2; sample; done
echo "resident memory after the start: $((start / 1024)) MB; peak through the flood and the bomb: $((peak / 1024)) MB"
ls "$work/folder/down_ugm" 2>/dev/null | sed 's/^/left in down_ugm: /' || true
