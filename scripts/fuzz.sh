#!/usr/bin/env bash
# Builds the fuzz harnesses with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ (or $DUVELIN_FUZZ_BUILD_DIR). With --build-only it stops there (what CI does,
# so that the harnesses stay buildable); otherwise it runs each harness named (all by default)
# for RUNS inputs (default 1000000) from its seeds and prints libFuzzer's last status line.
#   scripts/fuzz.sh [--build-only] [--runs N] [HARNESS...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DUVELIN_FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs=1000000
build_only=0
harnesses=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --runs) runs="$2"; shift ;;
    *) harnesses+=("$1") ;;
  esac
  shift
done
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(script_fuzz document_fuzz settings_fuzz library_fuzz archive_fuzz package_fuzz article_fuzz lrc_fuzz quiz_fuzz engine_output_fuzz scene_fuzz goods_fuzz save_fuzz dictionary_fuzz word_list_fuzz instance_request_fuzz)
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUVELIN_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target "${harnesses[@]}"
[ "$build_only" -eq 1 ] && exit 0

# The harnesses that write files work in a scratch folder below TMPDIR: memory is quicker.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"
  mkdir -p "$corpus"
  log="$build/$harness.log"
  dictionary=()
  [ -f "$root/fuzz/$harness.dict" ] && dictionary=(-dict="$root/fuzz/$harness.dict")
  # Inputs long enough for what goes wrong only at length (deep nesting, tags by the thousand,
  # bombs); the archive readers get a memory limit that an unbounded inflate would trip.
  max_len=4096
  limits=()
  case "$harness" in
    script_fuzz|lrc_fuzz|scene_fuzz) max_len=65536 ;;
    archive_fuzz|package_fuzz) max_len=262144; limits=(-malloc_limit_mb=256) ;;
  esac
  "$build/fuzz-programs/$harness" -runs="$runs" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 "${limits[@]}" \
    -print_final_stats=1 -artifact_prefix="$build/" \
    "${dictionary[@]}" "$corpus" "$root/fuzz/corpus/$harness" >"$log" 2>&1 || {
    echo "$harness: finding (see $log)"
    tail -30 "$log"
    exit 1
  }
  echo "$harness: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -1)"
done
