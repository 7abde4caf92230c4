#!/usr/bin/env bash
# Run by hand, not in CI (LibreCAD is large): saves a handful of collected
# drawings with this program's DXF writer, prints the original and the saved
# file with `librecad dxf2pdf` under xvfb-run, rasterises both PDFs with
# pdftoppm (50 dpi, grey) and reports the inked pixels of each and how many
# pixels differ by more than a quarter of the grey range: once as the files
# place the drawing on paper, once fitted to the page (-a), which compares
# what is drawn whatever the placement.
#   bench/dxf/librecad_compare.sh [FIXTURE...]
# FIXTURE paths are relative to ../shared/fixtures/dxf. Needs `apt-get install
# librecad poppler-utils xvfb` and the native build's dxf_resave
# (scripts/build-native.sh; VANTREL_BUILD_DIR picks another build folder).
set -euo pipefail
cd "$(dirname "$0")/../.."
fixtures=../shared/fixtures/dxf
build="${VANTREL_BUILD_DIR:-build/native}"
resave="$build/cad-io-dxf/dxf_resave"
for tool in librecad pdftoppm xvfb-run "$resave"; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=(debian-freecad/A4_Landscape.dxf debian-librecad/library/sheets/A3H.dxf
         debian-librecad/library/elektro/electronics/lm_29.dxf
         debian-librecad/library/plan/architect/Complete-Lib-E.dxf
         generated/gen_basic_R2000.dxf generated/gen_hatch_R2013.dxf ezdxf/examples_dxf/colors.dxf
         acadsharp/sample_AC1032_ascii.dxf)
fi

work=build/librecad-compare
rm -rf "$work"
mkdir -p "$work/original" "$work/saved" "$work/pdf"
for f in "${files[@]}"; do
  mkdir -p "$work/original/$(dirname "$f")"
  cp "$fixtures/$f" "$work/original/$f"
done
"$resave" "$work/original" "$work/saved" >/dev/null

# Prints a DXF file to DIR/NAME.pdf and rasterises its first page to
# DIR/NAME.pgm; further arguments go to dxf2pdf.
print() {
  local dxf=$1 dir=$2 name=$3
  shift 3
  mkdir -p "$dir"
  cp "$dxf" "$dir/$name.dxf"
  (cd "$dir" && timeout 300 xvfb-run -a librecad dxf2pdf "$@" "$name.dxf" >/dev/null 2>&1) || true
  if [ -f "$dir/$name.pdf" ]; then
    pdftoppm -r 50 -gray -singlefile "$dir/$name.pdf" "$dir/$name" >/dev/null 2>&1 || true
  fi
}

for mode in placed fitted; do
flags=()
[ "$mode" = fitted ] && flags=(-a)
echo "== $mode"
printf '%-60s %10s %10s %10s %8s\n' file "ink orig" "ink saved" differing "of page"
for f in "${files[@]}"; do
  flat=${f//\//__}
  print "$work/original/$f" "$work/pdf/$mode/original" "$flat" "${flags[@]}"
  print "$work/saved/$flat" "$work/pdf/$mode/saved" "$flat" "${flags[@]}"
  /usr/bin/python3 - "$f" "$work/pdf/$mode/original/$flat.pgm" "$work/pdf/$mode/saved/$flat.pgm" <<'PY'
import os
import sys

def load(path):
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    magic, width, height, _, pixels = data.split(maxsplit=4)
    width, height = int(width), int(height)
    return width, height, pixels[-width * height:]

name, a, b = sys.argv[1], load(sys.argv[2]), load(sys.argv[3])
if a is None or b is None:
    print(f"{name:60s} {'no PDF from librecad for ' + ('the original' if a is None else 'the saved file')}")
    sys.exit()
ink = lambda image: sum(1 for v in image[2] if v < 128)
if a[:2] != b[:2]:
    print(f"{name:60s} {ink(a):10d} {ink(b):10d}   pages differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
    sys.exit()
differing = sum(1 for x, y in zip(a[2], b[2]) if abs(x - y) > 64)
print(f"{name:60s} {ink(a):10d} {ink(b):10d} {differing:10d} {100.0 * differing / (a[0] * a[1]):7.2f}%")
PY
done
done
