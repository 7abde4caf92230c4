#!/usr/bin/env bash
# Fuzzes the engine's DWG load with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (Debian's clang; build/fuzz).
#   scripts/fuzz-dwg.sh              smoke run: every seed once, then a few
#                                    seconds of mutation with a fixed seed
#   scripts/fuzz-dwg.sh SECONDS [N]  a longer run with N jobs, its corpus kept
#                                    in build/fuzz/dwg-corpus
# Seeds: cad-io-dwg/fuzz/seeds, the regression inputs, and the real drawings
# in ../shared/fixtures/dwg when they sit beside the checkout. A finding is
# written to build/fuzz/findings; minimise it (-minimize_crash=1), fix the
# cause and keep it in cad-io-dwg/fuzz/regressions.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VANTREL_FUZZ_BUILD_DIR:-build/fuzz}"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS=$sanitize -fsanitize=fuzzer-no-link" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" -DVANTREL_TESTS=OFF -DVANTREL_FUZZ=ON >/dev/null
cmake --build "$dir" --target dwg_load_fuzzer

seeds=(cad-io-dwg/fuzz/seeds cad-io-dwg/fuzz/regressions)
[ -d ../shared/fixtures/dwg ] && seeds+=(../shared/fixtures/dwg)
mkdir -p "$dir/findings"
options=(-rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 "-artifact_prefix=$dir/findings/")
if [ $# -eq 0 ]; then
  # libFuzzer reads its corpus folders flat; the real drawings lie in subfolders.
  smoke="$dir/smoke-corpus"
  rm -rf "$smoke" && mkdir -p "$smoke"
  find "${seeds[@]}" -type f ! -name '*.md' -exec cp -t "$smoke" --backup=numbered {} +
  "$dir/cad-io-dwg/dwg_load_fuzzer" "${options[@]}" -runs=0 "$smoke"
  "$dir/cad-io-dwg/dwg_load_fuzzer" "${options[@]}" -seed=1 -max_total_time=4 -max_len=4096 "$smoke"
else
  corpus="$dir/dwg-corpus"
  mkdir -p "$corpus"
  find "${seeds[@]}" -type f ! -name '*.md' -exec cp -t "$corpus" --backup=numbered {} +
  "$dir/cad-io-dwg/dwg_load_fuzzer" "${options[@]}" -max_total_time="$1" -max_len=4096 -jobs="${2:-1}" -workers="${2:-1}" "$corpus"
fi
