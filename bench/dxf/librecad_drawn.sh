#!/usr/bin/env bash
# Run by hand, not in CI (LibreCAD is large): what the engine draws of a file
# (its display records, through the WebAssembly build) beside LibreCAD's
# print of it (`librecad dxf2pdf -a`, fitted to the page, rasterised at 100
# dpi), each cut to its ink and scaled to one grid (drawn_compare.py). With
# ENGINE_DIST set to another build's dist folder (for example the main
# checkout's), that build is measured in the same run as "before".
#   bench/dxf/librecad_drawn.sh [FILE...]
# FILE paths are relative to the checkout or absolute. Needs `apt-get install
# librecad poppler-utils xvfb` and scripts/build-wasm.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in librecad pdftoppm xvfb-run node; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
own=packages/cad-wasm/tests/data/other-programs
fixtures=../shared/fixtures/dxf
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=("$own/layer_colour_zero.dxf" "$own/knotted_spline.dxf" "$own/fit_spline_far.dxf" "$own/mirrored_attribute.dxf"
         "$own/face_invisible_edge.dxf" "$fixtures/debian-librecad/patterns/ansi31.dxf"
         "$fixtures/debian-librecad/library/plan/air_water/aw21.dxf" "$fixtures/generated/gen_curves_R2013.dxf"
         "$fixtures/ezdxf/examples_dxf/3dface.dxf" "$fixtures/acadsharp/sample_AC1032_ascii.dxf")
fi
work=build/librecad-drawn
rm -rf "$work"
mkdir -p "$work/pdf" "$work/now" "$work/before"
ENGINE_DIST= node bench/dxf/drawn_records.mjs "$work/now" "${files[@]}"
[ -n "${ENGINE_DIST:-}" ] && node bench/dxf/drawn_records.mjs "$work/before" "${files[@]}"
printf '%-28s %8s %8s %10s %10s %s\n' file "ours" "librecad" "ours missed" "theirs missed" ""
for f in "${files[@]}"; do
  name=$(basename "$f")
  cp "$f" "$work/pdf/$name"
  (cd "$work/pdf" && timeout 300 xvfb-run -a librecad dxf2pdf -a "$name" >/dev/null 2>&1) || true
  pdf="$work/pdf/${name%.*}.pdf"
  if [ ! -f "$pdf" ]; then
    echo "$name: no PDF from librecad"
    continue
  fi
  pdftoppm -r 100 -gray -singlefile "$pdf" "$work/pdf/${name%.*}" >/dev/null 2>&1
  printf '%-28s ' "$name"
  /usr/bin/python3 bench/dxf/drawn_compare.py "$work/now/$name.json" "$work/pdf/${name%.*}.pgm"
  if [ -n "${ENGINE_DIST:-}" ]; then
    printf '%-28s ' "  before"
    /usr/bin/python3 bench/dxf/drawn_compare.py "$work/before/$name.json" "$work/pdf/${name%.*}.pgm"
  fi
done
