#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang (build-fuzz/) and gives each a short, bounded run
# from its committed corpus. New inputs go to a scratch folder, never into the repository;
# a crash leaves its input in build-fuzz/artifacts/ and fails the run.
#   scripts/fuzz.sh [SECONDS per target, default 25]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

seconds=${1:-25}
build_dir=build-fuzz
targets=(save_loader content_loader recording_parser window_settings quick_json art_manifest)

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDUSKMERE_BUILD_FUZZERS=ON -DDUSKMERE_BUILD_BENCHES=OFF
cmake --build "$build_dir" --target fuzzers --parallel "${FUZZ_JOBS:-$(nproc)}"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build_dir/artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for t in "${targets[@]}"; do
  echo "fuzz: $t for ${seconds}s"
  mkdir -p "$scratch/$t"
  log="$build_dir/artifacts/$t.log"
  if ! "$build_dir/tests/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$t-" \
      "$scratch/$t" "tests/fuzz/corpus/$t" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $t found a fault; the input is in $build_dir/artifacts/"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done|INITED' "$log" || true
done
echo "fuzz: every target ran clean"
