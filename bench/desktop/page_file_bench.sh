#!/usr/bin/env bash
# read_dxf_file and write_dxf_file of a 100 MB DXF invoked from the page of
# the desktop program, against cat and cp of the same file in the same run.
# Run by hand after scripts/build-desktop.sh:
#   dbus-run-session -- xvfb-run -a bench/desktop/page_file_bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${VANTREL_DESKTOP_EXE:-build/desktop/vantrel-desktop}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work/in.dxf" <<'PY'
import sys
record = "  0\nLINE\n  8\n0\n 10\n12.5\n 20\n-3.25\n 11\n100.0\n 21\n200.0\n"
with open(sys.argv[1], "w") as out:
    out.write(record * (100 * 1024 * 1024 // len(record)))
PY

now() { date +%s%N; }
best() { sort -n | head -1; }
rounds=5
cat_ns=$(for _ in $(seq $rounds); do s=$(now); cat "$work/in.dxf" > /dev/null; echo $(($(now) - s)); done | best)
cp_ns=$(for _ in $(seq $rounds); do s=$(now); cp "$work/in.dxf" "$work/copy.dxf"; echo $(($(now) - s)); rm "$work/copy.dxf"; done | best)

script="const invoke = window.__VANTREL__.core.invoke;
let read = Infinity, write = Infinity, text = '';
for (let i = 0; i < $rounds; i++) {
  let start = performance.now();
  text = await invoke('read_dxf_file', { path: '$work/in.dxf' });
  read = Math.min(read, performance.now() - start);
  start = performance.now();
  await invoke('write_dxf_file', { path: '$work/out.dxf', content: text });
  write = Math.min(write, performance.now() - start);
}
return { read, write, length: text.length };"

mkdir -p "$work/home"
TMPDIR="$work/home" XDG_CONFIG_HOME="$work/home" XDG_DATA_HOME="$work/home" XDG_CACHE_HOME="$work/home" \
  WEBKIT_DISABLE_DMABUF_RENDERER=1 NO_AT_BRIDGE=1 VANTREL_TEST_SCRIPT="$script" ${VANTREL_BENCH_WRAPPER:-} "$exe" > "$work/log" 2>&1 &
host=$!
while ! grep -q 'Test script ' "$work/log"; do
  kill -0 "$host" 2>/dev/null || { cat "$work/log"; exit 1; }
  sleep 0.5
done
kill "$host"
wait "$host" 2>/dev/null || true
grep 'Test script ' "$work/log" | sed 's/.*Test script result: //' | python3 -c "
import json, sys
r = json.load(sys.stdin)
cat_ms, cp_ms = $cat_ns / 1e6, $cp_ns / 1e6
print(f'cat {cat_ms:.1f} ms, cp {cp_ms:.1f} ms, read_dxf_file {r[\"read\"]:.1f} ms, write_dxf_file {r[\"write\"]:.1f} ms')
print(f'read/cat {r[\"read\"] / cat_ms:.2f}, write/cp {r[\"write\"] / cp_ms:.2f}')
"
cmp "$work/in.dxf" "$work/out.dxf"
