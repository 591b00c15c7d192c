# measure.sh: what bench/run.sh and bench/compare_loaders.sh share, sourced by both.

# configure SOURCE BUILD: the measuring build of a source tree, in Release. Warnings are errors in
# the CI builds; the measuring build only has to produce the programs.
configure() {
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DGRIBANOL_GUI=none -DGRIBANOL_TESTS=OFF \
    -DGRIBANOL_BENCH=ON -DGRIBANOL_SANITIZE=OFF -DGRIBANOL_WERROR=OFF >/dev/null
}

# big_list GEN_WORDS DIR WORDS: DIR/dico.txt, WORDS random capital-letter words (CR LF), written
# by GEN_WORDS unless it is there already with that many.
big_list() {
  mkdir -p "$2"
  if [ ! -s "$2/dico.txt" ] || [ "$(cat "$2/words" 2>/dev/null)" != "$3" ]; then
    "$1" "$3" 1 >"$2/dico.txt"
    echo "$3" >"$2/words"
  fi
}

# Wall time of one run of "$@" in microseconds, output discarded.
elapsed_us() {
  local t0 t1
  t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  t1=$EPOCHREALTIME
  echo $(( (${t1/./} - ${t0/./}) ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
