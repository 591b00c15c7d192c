#!/usr/bin/env bash
# Times the dictionary loader of several revisions side by side on bench/run.sh's 210 MB list,
# with the bare read of the file (bench/read_floor.cpp, from this tree) in the same rounds:
#   bash bench/compare_loaders.sh [REV ...]     (default: HEAD~1 against this tree)
# Each REV is anything git names a commit by; "tree" is this work tree as it stands. Each one's
# `load_words` is built in Release from `git archive` of it (build/compare/REV), and the programs
# are started in turn, the order turned round every round, so that a busy machine weighs on all
# alike. Prints each median wall time and its ratio to the bare read's. ROUNDS (default 21) sets
# the rounds, WORDS (default 20000000) the size of the generated list, as in bench/run.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-21}
words=${WORDS:-20000000}
revs=("$@")
[ ${#revs[@]} -gt 0 ] || revs=(HEAD~1 tree)

out="$root/build/compare"
mkdir -p "$out"
configure() {  # SOURCE BUILD
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DGRIBANOL_GUI=none -DGRIBANOL_TESTS=OFF \
    -DGRIBANOL_BENCH=ON -DGRIBANOL_SANITIZE=OFF -DGRIBANOL_WERROR=OFF >/dev/null
}
configure "$root" "$out/tree"
cmake --build "$out/tree" -j"$(nproc)" --target load_words read_floor gen_words >/dev/null
declare -A program
for rev in "${revs[@]}"; do
  if [ "$rev" = tree ]; then
    program[$rev]="$out/tree/bench/load_words"
    continue
  fi
  name=$(git -C "$root" rev-parse --short "$rev")
  if [ ! -x "$out/$name/build/bench/load_words" ]; then
    rm -rf "$out/$name"
    mkdir -p "$out/$name/src"
    git -C "$root" archive "$name" | tar -x -C "$out/$name/src"
    configure "$out/$name/src" "$out/$name/build"
    cmake --build "$out/$name/build" -j"$(nproc)" --target load_words >/dev/null
  fi
  program[$rev]="$out/$name/build/bench/load_words"
done

# The same list as bench/run.sh's, in a folder of its own.
mkdir -p "$out/big"
big="$out/big/dico.txt"
if [ ! -s "$big" ] || [ "$(cat "$out/big/words" 2>/dev/null)" != "$words" ]; then
  "$out/tree/bench/gen_words" "$words" 1 >"$big"
  echo "$words" >"$out/big/words"
fi
cat "$big" >/dev/null  # warm the page cache

elapsed_us() {
  local t0 t1
  t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  t1=$EPOCHREALTIME
  echo $(( (${t1/./} - ${t0/./}) ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

names=(floor "${revs[@]}")
declare -A samples
for ((r = 0; r < rounds; r++)); do
  order=("${names[@]}")
  if ((r % 2)); then
    order=()
    for ((k = ${#names[@]} - 1; k >= 0; k--)); do order+=("${names[k]}"); done
  fi
  for n in "${order[@]}"; do
    if [ "$n" = floor ]; then
      samples[$n]+="$(elapsed_us "$out/tree/bench/read_floor" "$big") "
    else
      samples[$n]+="$(elapsed_us "${program[$n]}" "$out/big") "
    fi
  done
done
echo "== $words words, $(( $(stat -c %s "$big") / 1000000 )) MB, CR LF; $rounds rounds, median wall time; load $(cut -d' ' -f1-3 /proc/loadavg)"
floor=$(tr ' ' '\n' <<<"${samples[floor]}" | sed '/^$/d' | median)
for n in "${names[@]}"; do
  m=$(tr ' ' '\n' <<<"${samples[$n]}" | sed '/^$/d' | median)
  awk -v n="$n" -v m="$m" -v f="$floor" 'BEGIN { printf "  %-12s %8.2f ms   %.3f x the bare read\n", n, m / 1000, m / f }'
done
