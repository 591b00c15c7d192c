#!/usr/bin/env bash
# Measures the dictionary loader and the start-up against fixed references, side by side:
#   1. a generated dictionary of about 210 MB (20 million random capital-letter words, CR LF): the naive
#      std::getline loader, iconv UTF-8 -> UTF-16LE and wc -l once a round, and our loader and a
#      bare read of the file into fresh memory (the floor of any loader that owns a copy) in
#      PAIRS runs side by side, the order turned round every pair; the loader is judged on the
#      median of the pairs' ratios;
#   2. Debian's French word list as a whole process: our loader against the naive one, with a
#      check that both give the same words in the same order;
#   3. gribanol-headless (start-up and window creation) with data/ and with the French list;
#   4. the Google Benchmark program: the cost of a draw at 1 Ki, 64 Ki, 4 Mi and 20 M words,
#      the feeding of typical texts and the picture decoder;
#   5. bench/startup.sh: the GTK program, the .exe under Wine and the page against empty windows
#      of the same toolkits, from the process's start to the window mapped and to its first frame.
# Prints medians, ratios and peak resident memory. Each target is stated against the floor measured
# in the same run (the bare read, /bin/true, the empty window) and marked MISSED when it is not
# met; the script then ends with status 1, once everything has been measured. ROUNDS (default 7)
# sets the rounds of 1 and 2, PAIRS (default 5) the pairs of each round of 1, STARTS (default
# 101) the runs of 3, WORDS (default 20000000) the size of the generated list.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
rounds=${ROUNDS:-7}
pairs=${PAIRS:-5}
starts=${STARTS:-101}
words=${WORDS:-20000000}
french=/usr/share/dict/french

# shellcheck source=bench/measure.sh
source "$root/bench/measure.sh"
configure "$root" "$build"
cmake --build "$build" -j"$(nproc)" >/dev/null

work="$build/work"
mkdir -p "$work/french" "$work/start-data" "$work/start-french"
big_list "$build/bench/gen_words" "$work/big" "$words"
big="$work/big/dico.txt"
cp "$root"/data/* "$work/start-data/"
cp "$root"/data/0?.png "$work/start-french/"
cp "$french" "$work/french/dico.txt"
cp "$french" "$work/start-french/dico.txt"

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1; }
ms() { awk -v u="$1" 'BEGIN { printf "%9.2f ms", u / 1000 }'; }
# target VALUE LIMIT [UNIT]: sets `mark` to "(target <= LIMIT UNIT)", with MISSED, and counts a
# miss, when VALUE is above LIMIT.
missed=0
target() {
  mark="(target <= $2${3:+ $3})"
  if ! awk -v v="$1" -v l="$2" 'BEGIN { exit !(v <= l) }'; then
    mark="(target <= $2${3:+ $3}: MISSED)"
    missed=$((missed + 1))
  fi
}

ours_big() { "$build/bench/load_words" "$work/big"; }
naive_big() { "$build/bench/naive_load" "$big"; }
iconv_big() { iconv -f UTF-8 -t UTF-16LE "$big"; }
wc_big() { wc -l <"$big"; }
floor_big() { "$build/bench/read_floor" "$big"; }

size=$(stat -c %s "$big")
cat "$big" "$french" >/dev/null  # warm the page cache
echo "== $words words, $((size / 1000000)) MB, CR LF; $rounds rounds ($pairs pairs of ours and" \
  "floor each), median wall time; load $(cut -d' ' -f1-3 /proc/loadavg)"
declare -A samples
paired=""
for ((r = 0; r < rounds; r++)); do
  for p in naive iconv wc; do samples[$p]+="$(elapsed_us ${p}_big) "; done
  for ((k = 0; k < pairs; k++)); do
    if (((r * pairs + k) % 2)); then
      f=$(elapsed_us floor_big)
      o=$(elapsed_us ours_big)
    else
      o=$(elapsed_us ours_big)
      f=$(elapsed_us floor_big)
    fi
    samples[ours]+="$o " samples[floor]+="$f " paired+="$(ratio "$o" "$f") "
  done
done
declare -A med
for p in ours naive iconv wc floor; do
  med[$p]=$(tr ' ' '\n' <<<"${samples[$p]}" | sed '/^$/d' | median)
  printf '  %-6s %s\n' "$p" "$(ms "${med[$p]}")"
done
# The floor is the file read into fresh memory and nothing else: a loader that owns a copy of
# the file does at least that. The two runs of a pair follow each other, so that a change in the
# machine's load weighs on both.
r=$(tr ' ' '\n' <<<"$paired" | sed '/^$/d' | median)
target "$r" 1.10
echo "  ours / floor  = $r, the median of $((rounds * pairs)) pairs (the medians' ratio" \
  "$(ratio "${med[ours]}" "${med[floor]}")) $mark"
echo "  naive / floor = $(ratio "${med[naive]}" "${med[floor]}")"
echo "  iconv / floor = $(ratio "${med[iconv]}" "${med[floor]}"), wc -l / floor = $(ratio "${med[wc]}" "${med[floor]}")"
rss_ours=$(peak_kb "$build/bench/load_words" "$work/big")
rss_naive=$(peak_kb "$build/bench/naive_load" "$big")
rss_floor=$(peak_kb "$build/bench/read_floor" "$big")
r=$(ratio "$rss_ours" "$rss_floor")
target "$r" 1.05
echo "  peak RSS: ours $((rss_ours / 1024)) MiB = $(ratio "$((rss_ours * 1024))" "$size") x file," \
  "floor $((rss_floor / 1024)) MiB: ours / floor = $r $mark;" \
  "naive $((rss_naive / 1024)) MiB = $(ratio "$((rss_naive * 1024))" "$size") x file"

echo "== $french ($(stat -c %s "$french") bytes), whole process"
fo="" fn=""
for ((r = 0; r < rounds * 3; r++)); do
  fo+="$(elapsed_us "$build/bench/load_words" "$work/french")"$'\n'
  fn+="$(elapsed_us "$build/bench/naive_load" "$french")"$'\n'
done
fo=$(sed '/^$/d' <<<"$fo" | median)
fn=$(sed '/^$/d' <<<"$fn" | median)
echo "  ours $(ms "$fo"), naive $(ms "$fn"): ours / naive = $(ratio "$fo" "$fn")"
"$build/bench/load_words" "$work/french" "$work/french/ours.words" >/dev/null
"$build/bench/naive_load" "$french" "$work/french/naive.words" >/dev/null
if cmp -s "$work/french/ours.words" "$work/french/naive.words"; then
  echo "  words: identical to the naive loader's, element by element" \
    "($("$build/bench/load_words" "$work/french") entries)"
else
  echo "  words: DIFFERENT from the naive loader's"
  exit 1
fi

echo "== gribanol-headless start-up, median of $starts runs, alternated with a process that does nothing"
declare -A st sm
for ((r = 0; r < starts; r++)); do
  for d in start-data start-french; do
    st[$d]+="$(cd "$work/$d" && elapsed_us "$build/gribanol-headless") "
  done
  st[true]+="$(cd "$work" && elapsed_us /bin/true) "
done
for d in true start-data start-french; do
  sm[$d]=$(tr ' ' '\n' <<<"${st[$d]}" | sed '/^$/d' | median)
done
echo "  /bin/true: $(ms "${sm[true]}") (the floor: a process that does nothing)"
for d in start-data start-french; do
  rss=$(cd "$work/$d" && peak_kb "$build/gribanol-headless")
  above=$((sm[$d] - sm[true]))
  if [ "$d" = start-data ]; then limit=3; else limit=5; fi
  target "$(awk -v u="$above" 'BEGIN { print u / 1000 }')" "$limit" ms
  echo "  $d: $(ms "${sm[$d]}"), $(ms "$above") above the floor $mark, peak RSS $((rss)) KiB"
done

echo "== Google Benchmark"
"$build/bench/gribanol_bench" --benchmark_min_time=0.2 --benchmark_out="$work/bench.json" \
  --benchmark_out_format=json
draw=$(python3 -c 'import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == "BM_DrawRandomWord/20000000":
        scale = {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
        print(b["real_time"] * scale)' "$work/bench.json")
target "$draw" 10 us
echo "  a draw at 20 M words: $draw us $mark"

echo "== start-up against an empty window of the same toolkit (bench/startup.sh)"
if ! bash "$root/bench/startup.sh"; then
  echo "  bench/startup.sh: a target MISSED or a run failed"
  missed=$((missed + 1))
fi

if ((missed > 0)); then
  echo "== $missed target(s) MISSED"
  exit 1
fi
echo "== every target met"
