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

# shellcheck source=bench/measure.sh
source "$root/bench/measure.sh"
out="$root/build/compare"
mkdir -p "$out"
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

# bench/run.sh's list, in its place.
big_list "$out/tree/bench/gen_words" "$root/build/bench/work/big" "$words"
big="$root/build/bench/work/big/dico.txt"
cat "$big" >/dev/null  # warm the page cache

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
      samples[$n]+="$(elapsed_us "${program[$n]}" "$(dirname "$big")") "
    fi
  done
done
echo "== $words words, $(( $(stat -c %s "$big") / 1000000 )) MB, CR LF; $rounds rounds, median wall time; load $(cut -d' ' -f1-3 /proc/loadavg)"
floor=$(tr ' ' '\n' <<<"${samples[floor]}" | sed '/^$/d' | median)
for n in "${names[@]}"; do
  m=$(tr ' ' '\n' <<<"${samples[$n]}" | sed '/^$/d' | median)
  awk -v n="$n" -v m="$m" -v f="$floor" 'BEGIN { printf "  %-12s %8.2f ms   %.3f x the bare read\n", n, m / 1000, m / f }'
done
