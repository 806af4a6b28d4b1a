#!/usr/bin/env bash
# Whole-process speed and memory of one drawing's run, against cp, and the
# speed-up of a batch converted side by side:
#   bench/ratio.sh [BUILD_DIR] [DRAWING.jww...]
# Builds the release preset (unless BUILD_DIR is given), writes the large
# drawings of examples/generator/make_large.cpp (unless drawings are given),
# then times, side by side with hyperfine, cp of the drawing, jwwtool resave,
# jwwtool trim and vellimor (load, explode, trim, save) on it and prints each
# median as a ratio to cp's, with the peak memory (max RSS, /usr/bin/time -v)
# of each program, then the same ratios from interleaved rounds
# (bench/interleave.sh, RATIO_ROUNDS of them). Every run writes a new file,
# as the batch run does. Then a batch of 400 drawings with --jobs 1, 2 and the
# core count, and the floor under it: the same files copied on as many
# threads (bench/copy_floor.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-}
if [ -z "$build" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
  build=build/release
else
  shift
fi
build=$(realpath "$build")
runs=${RATIO_RUNS:-10}

work=$(mktemp -d "${TMPDIR:-/tmp}/vellimor-ratio.XXXXXX")
trap 'rm -rf "$work"' EXIT

drawings=("$@")
if ((${#drawings[@]} == 0)); then
  for kind in lines inserts outside; do
    "$build/make_large" "$kind" "$work/$kind.jww"
    drawings+=("$work/$kind.jww")
  done
fi

# Max RSS in MB of one run of a command.
peak_mb() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }'
}

# Median in ms of the command named in a hyperfine CSV row.
median_ms() {
  awk -F, -v name="$2" '$1 == name { printf "%.1f", $4 * 1000 }' "$1"
}

echo "cores: $(nproc), runs: $runs per command (medians)"
printf '%-14s %8s %8s | %8s %6s | %8s %6s | %8s %6s | %s\n' drawing MB cp_ms resave x trim x vellimor x \
  'peak MB resave/trim/vellimor (limit)'
for in in "${drawings[@]}"; do
  name=$(basename "$in" .jww)
  out="$work/out.jww"
  dest="$work/dest"
  mkdir -p "$dest"
  csv="$work/$name.csv"
  hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$csv" \
    --prepare "rm -f '$out' '$dest'/*" \
    -n cp "cp '$in' '$out'" \
    -n resave "'$build/jwwtool' resave '$in' '$out'" \
    -n trim "'$build/jwwtool' trim '$in' '$out'" \
    -n vellimor "'$build/vellimor' --dest-mode numbered --dest-folder '$dest' --on-existing overwrite -y '$in'" \
    >/dev/null
  cp_ms=$(median_ms "$csv" cp)
  ratio() { awk -v a="$(median_ms "$csv" "$1")" -v b="$cp_ms" 'BEGIN { printf "%.1f", a / b }'; }
  rm -f "$out" "$dest"/*
  peak_resave=$(peak_mb "$build/jwwtool" resave "$in" "$out")
  peak_trim=$(peak_mb "$build/jwwtool" trim "$in" "$out")
  trimmed=$(stat -c %s "$out")
  rm -f "$dest"/*
  peak_vellimor=$(peak_mb "$build/vellimor" --dest-mode numbered --dest-folder "$dest" \
    --on-existing overwrite -y "$in")
  size=$(stat -c %s "$in")
  limit=$(awk -v a="$size" -v b="$trimmed" 'BEGIN { m = a > b ? a : b; printf "%.1f", 2 * m / 1048576 + 20 }')
  printf '%-14s %8.1f %8s | %8s %6s | %8s %6s | %8s %6s | %s/%s/%s (%s)\n' "$name" \
    "$(awk -v s="$size" 'BEGIN { print s / 1048576 }')" "$cp_ms" \
    "$(median_ms "$csv" resave)" "$(ratio resave)" "$(median_ms "$csv" trim)" "$(ratio trim)" \
    "$(median_ms "$csv" vellimor)" "$(ratio vellimor)" \
    "$peak_resave" "$peak_trim" "$peak_vellimor" "$limit"
done

# The same ratios once more from interleaved rounds (bench/interleave.sh),
# which a shared machine's changing load distorts less.
rounds=${RATIO_ROUNDS:-10}
echo
echo "interleaved, medians of $rounds rounds: x cp"
printf '%-14s %8s %8s %8s\n' drawing resave trim vellimor
ratio_of() { awk -v n="$1" '$1 == n { sub(/^x/, "", $4); print $4 }'; }
for in in "${drawings[@]}"; do
  table=$(bench/interleave.sh "$rounds" "rm -f '$work/out.jww' '$work/dest'/*" \
    "cp=cp '$in' '$work/out.jww'" \
    "resave='$build/jwwtool' resave '$in' '$work/out.jww'" \
    "trim='$build/jwwtool' trim '$in' '$work/out.jww'" \
    "vellimor='$build/vellimor' --dest-mode numbered --dest-folder '$work/dest' --on-existing overwrite -y '$in'")
  printf '%-14s %8s %8s %8s\n' "$(basename "$in" .jww)" "$(ratio_of resave <<<"$table")" \
    "$(ratio_of trim <<<"$table")" "$(ratio_of vellimor <<<"$table")"
done

# A batch of 400 drawings side by side: copies of the shared corpus when it
# is there, else of the example drawings. Each --jobs N is timed against
# --jobs 1 (the dry run too, which writes nothing), and the files written
# with the most jobs must equal those written one after the other.
corpus=${VELLIMOR_CORPUS:-../shared/corpus}
sources=("$corpus"/*.jww)
[ -e "${sources[0]}" ] || sources=(examples/*.jww)
batch="$work/batch"
mkdir -p "$batch/in" "$batch/out" "$batch/one"
for ((i = 0; i < 400; i++)); do
  cp "${sources[i % ${#sources[@]}]}" "$(printf '%s/in/%03d.jww' "$batch" "$i")"
done
cores=$(nproc)
run() { echo "'$build/vellimor' -q -y --jobs $1 --dest-mode numbered --dest-folder '$2' --on-existing overwrite ${3:-} '$batch/in'"; }
"$build/vellimor" -q -y --jobs 1 --dest-mode numbered --dest-folder "$batch/one" "$batch/in" >/dev/null || true
hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$batch/jobs.csv" \
  --prepare "rm -rf '$batch/out'/*" -n j1 "$(run 1 "$batch/out")" -n j2 "$(run 2 "$batch/out")" -n "j$cores" "$(run "$cores" "$batch/out")" \
  -n d1 "$(run 1 "$batch/out" --dry-run)" -n "d$cores" "$(run "$cores" "$batch/out" --dry-run)" \
  >/dev/null 2>&1
rm -rf "$batch/out"/*
"$build/vellimor" -q -y --jobs "$cores" --dest-mode numbered --dest-folder "$batch/out" "$batch/in" >/dev/null || true
diff -r "$batch/one" "$batch/out" >/dev/null && same=identical || same=DIFFERENT
jobs_table=$(bench/interleave.sh "$rounds" "rm -rf '$batch/out'/*" "j1=$(run 1 "$batch/out")" \
  "j2=$(run 2 "$batch/out")" "j$cores=$(run "$cores" "$batch/out")")
speedup() {
  awk -v a="$(median_ms "$batch/jobs.csv" "$1")" -v b="$(median_ms "$batch/jobs.csv" "$2")" \
    'BEGIN { printf "%.2f", a / b }'
}
echo
echo "batch of 400 drawings ($(du -sm "$batch/in" | cut -f1) MB, from $(dirname "${sources[0]}")): median ms"
printf '  --jobs 1 %s, --jobs 2 %s (x%s), --jobs %s %s (x%s); dry run: --jobs 1 %s, --jobs %s %s (x%s); output %s\n' \
  "$(median_ms "$batch/jobs.csv" j1)" "$(median_ms "$batch/jobs.csv" j2)" "$(speedup j1 j2)" \
  "$cores" "$(median_ms "$batch/jobs.csv" "j$cores")" "$(speedup j1 "j$cores")" \
  "$(median_ms "$batch/jobs.csv" d1)" "$cores" "$(median_ms "$batch/jobs.csv" "d$cores")" \
  "$(speedup d1 "d$cores")" "$same"
printf '  interleaved, medians of %s rounds: --jobs 2 x%s, --jobs %s x%s faster than --jobs 1\n' "$rounds" \
  "$(awk '$1 == "j1" { a = $2 } $1 == "j2" { b = $2 } END { printf "%.2f", a / b }' <<<"$jobs_table")" "$cores" \
  "$(awk -v n="j$cores" '$1 == "j1" { a = $2 } $1 == n { b = $2 } END { printf "%.2f", a / b }' <<<"$jobs_table")"

# The floor under the batch: the same files read and written as new files
# (bench/copy_floor.cpp) on 1, 2 and all threads, and only read. --jobs N
# cannot be faster than copying on N threads; the target of 0.8 x N times
# --jobs 1 is out of reach where that copy takes longer than the target
# allows.
mkdir -p "$batch/copy"
floor_table=$(bench/interleave.sh "$rounds" "rm -rf '$batch/copy'/*" \
  "c1='$build/bench/copy_floor' 1 '$batch/in' '$batch/copy'" \
  "c2='$build/bench/copy_floor' 2 '$batch/in' '$batch/copy'" \
  "c$cores='$build/bench/copy_floor' $cores '$batch/in' '$batch/copy'" \
  "r1='$build/bench/copy_floor' 1 '$batch/in' -" \
  "r$cores='$build/bench/copy_floor' $cores '$batch/in' -")
ms_of() { awk -v n="$1" '$1 == n { print $2 }'; }
printf '  floor, copying the same files: 1 thread %s ms, 2 threads %s ms (x%s), %s threads %s ms (x%s);\n' \
  "$(ms_of c1 <<<"$floor_table")" "$(ms_of c2 <<<"$floor_table")" \
  "$(awk '$1 == "c1" { a = $2 } $1 == "c2" { b = $2 } END { printf "%.2f", a / b }' <<<"$floor_table")" \
  "$cores" "$(ms_of "c$cores" <<<"$floor_table")" \
  "$(awk -v n="c$cores" '$1 == "c1" { a = $2 } $1 == n { b = $2 } END { printf "%.2f", a / b }' <<<"$floor_table")"
printf '  only reading them: 1 thread %s ms, %s threads %s ms (x%s)\n' "$(ms_of r1 <<<"$floor_table")" \
  "$cores" "$(ms_of "r$cores" <<<"$floor_table")" \
  "$(awk -v n="r$cores" '$1 == "r1" { a = $2 } $1 == n { b = $2 } END { printf "%.2f", a / b }' <<<"$floor_table")"
printf '  0.8 x N times --jobs 1 would take --jobs 2 %s ms and --jobs %s %s ms\n' \
  "$(awk -v k=1.6 '$1 == "j1" { printf "%.1f", $2 / k }' <<<"$jobs_table")" "$cores" \
  "$(awk -v k="$(awk -v c="$cores" 'BEGIN { print 0.8 * c }')" '$1 == "j1" { printf "%.1f", $2 / k }' <<<"$jobs_table")"
