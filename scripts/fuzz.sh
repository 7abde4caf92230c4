#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer under AddressSanitizer
# and UndefinedBehaviorSanitizer (Debian's clang; build/fuzz). The readers:
# dxf dwg lisp pgp interchange events (harnesses and inputs under fuzz/).
#   scripts/fuzz.sh                     smoke run: every kept input once, then
#                                       a fixed number of mutations with a
#                                       fixed seed, for every reader
#   scripts/fuzz.sh SECONDS [JOBS] [READER...]
#                                       a longer run of each reader (all when
#                                       none is named) with JOBS workers, going
#                                       on after findings; its corpus grows in
#                                       build/fuzz/corpus/READER
#   scripts/fuzz.sh merge READER        adds to the kept corpus, fuzz/READER/corpus,
#                                       the inputs of that corpus that reach
#                                       code the kept inputs do not
# Seeds: fuzz/READER/seeds, fuzz/READER/regressions, fuzz/READER/corpus, and
# for dxf and dwg the real drawings in ../shared/fixtures when they sit beside
# the checkout. A finding is written to build/fuzz/findings; minimise it
# (-minimize_crash=1), fix the cause and keep it in fuzz/READER/regressions.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VANTREL_FUZZ_BUILD_DIR:-build/fuzz}"
# VANTREL_FUZZ_READERS narrows the readers (a blank-separated list).
readers=(${VANTREL_FUZZ_READERS:-dxf dwg lisp pgp interchange events})

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS=$sanitize -fsanitize=fuzzer-no-link" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" -DVANTREL_TESTS=OFF -DVANTREL_FUZZ=ON >/dev/null
cmake --build "$dir" --target "${readers[@]/%/_fuzzer}"

# The longest input worth mutating, per reader.
max_len() {
  case "$1" in
    dxf) echo 32768 ;; interchange) echo 16384 ;; dwg | lisp | pgp) echo 4096 ;; events) echo 2048 ;;
  esac
}

# The kept inputs of a reader, with the real drawings for the file readers.
kept_folders() {
  local folder
  for folder in seeds regressions corpus; do
    [ -d "fuzz/$1/$folder" ] && echo "fuzz/$1/$folder"
  done
  if [ -d "../shared/fixtures/$1" ]; then echo "../shared/fixtures/$1"; fi
}

# libFuzzer reads corpus folders flat; the real drawings lie in subfolders.
flat_copy() {
  local into="$1"
  shift
  rm -rf "$into" && mkdir -p "$into"
  find "$@" -type f ! -name '*.md' -exec cp -t "$into" --backup=numbered {} +
}

mkdir -p "$dir/findings"
# The LISP output primitives write to standard output: closed, so a run
# that prints in a loop does not flood the log.
options=(-rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -close_fd_mask=1)
fuzzer() {
  local reader="$1"
  shift
  local dict=()
  [ -f "fuzz/$reader/$reader.dict" ] && dict=("-dict=fuzz/$reader/$reader.dict")
  "$dir/fuzz/${reader}_fuzzer" "${options[@]}" "${dict[@]}" "-artifact_prefix=$dir/findings/$reader-" "$@"
}

if [ $# -eq 0 ]; then
  for reader in "${readers[@]}"; do
    echo "== $reader"
    mapfile -t folders < <(kept_folders "$reader")
    flat_copy "$dir/smoke/$reader" "${folders[@]}"
    fuzzer "$reader" -runs=0 "$dir/smoke/$reader" 2>&1 | tail -n 2
    # Mutations start from the in-repository inputs only, so the run is the
    # same with or without the drawings beside the checkout.
    flat_copy "$dir/smoke/$reader" "fuzz/$reader"
    fuzzer "$reader" -seed=1 -runs=3000 -max_len="$(max_len "$reader")" "$dir/smoke/$reader" 2>&1 | tail -n 2
  done
elif [ "$1" = merge ]; then
  # Only what adds coverage beyond the seeds, the regression inputs, the real
  # drawings and the corpus kept so far joins the kept corpus.
  reader="$2"
  mkdir -p "fuzz/$reader/corpus"
  merged="$dir/merged/$reader"
  mapfile -t folders < <(kept_folders "$reader")
  flat_copy "$merged" "${folders[@]}"
  ls "$merged" >"$dir/merged/$reader.before"
  fuzzer "$reader" -merge=1 -max_len="$(max_len "$reader")" "$merged" "$dir/corpus/$reader"
  ls "$merged" | comm -13 "$dir/merged/$reader.before" - | while read -r name; do
    cp "$merged/$name" "fuzz/$reader/corpus/"
  done
  du -sh --apparent-size "fuzz/$reader/corpus"
else
  seconds="$1"
  jobs="${2:-1}"
  shift $(($# < 2 ? $# : 2))
  (($#)) && readers=("$@")
  for reader in "${readers[@]}"; do
    corpus="$dir/corpus/$reader"
    mkdir -p "$corpus"
    mapfile -t folders < <(kept_folders "$reader")
    find "${folders[@]}" -type f ! -name '*.md' -exec cp -n -t "$corpus" {} + 2>/dev/null || true
    # Fork mode goes on after a finding, so one run can collect several.
    fuzzer "$reader" -max_total_time="$seconds" -max_len="$(max_len "$reader")" -report_slow_units=1 \
      -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 "$corpus"
  done
fi
