#!/usr/bin/env bash
# Times the game's start-up against an empty window of the same toolkit, side by side:
#   gtk    the GTK program (preset "release") against bench/empty_gtk.cpp, under Xvfb;
#   win32  the .exe (preset "windows-play") against bench/empty_win32.cpp, under Wine in Xvfb,
#          and against the same window holding the game's 31 controls and nothing else (built
#          with CONTROLS and the game's manifest): the least a program that shows them costs;
#          Wine's desktop kept in use meanwhile (tools/ci/desktop_holder.cpp), as on Windows;
#   web    the page (preset "web-play") against bench/empty_page.html in headless Chromium
#          (bench/web_startup.py).
# Each desktop run goes through bench/startup_probe.cpp: from just before the process starts to
# the first MapNotify of its top-level window, and to the first complete frame (the first moment
# the window's pixels are what they stay), with the process's peak resident memory. The programs
# are started alternately, the order turned round every round, so that a busy machine weighs on
# both sides alike. Prints medians, ratios and the load average. The game's time to its mapped
# window is a target against the empty window of the same run (GTK 1.15 ×, Wine 1.10 ×): a miss
# is marked MISSED, and the script ends with status 1 once everything has run.
#
# Usage: bench/startup.sh [gtk] [win32] [web]   (all three by default)
# ROUNDS (default 17) sets the rounds, PAUSE (default 1) the seconds between two Wine runs. The
# packages come from tools/packages/core.txt, gtk.txt, gtk-test.txt (Xvfb, Xlib), bench.txt (the
# Damage extension's headers), windows.txt and web.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${ROUNDS:-17}
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(gtk win32 web)
started=$SECONDS
say() { printf '[startup] %s\n' "$*"; }
wants() { local p; for p in "${parts[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }

lists=(core gtk gtk-test bench)
wants win32 && lists+=(windows)
wants web && lists+=(web)
bash "$root/tools/install-deps.sh" "${lists[@]}" >/dev/null

out="$root/build/startup"
mkdir -p "$out/data"
cp "$root"/data/* "$out/data/"
flags=(-O2 -Wall -Wextra -Werror)
g++ "${flags[@]}" -o "$out/startup_probe" "$root/bench/startup_probe.cpp" \
  $(pkg-config --cflags --libs x11 xdamage)

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
ms() { awk -v u="$1" 'BEGIN { printf "%7.1f ms", u / 1000 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%6.1f MiB", k / 1024 }'; }

# race NAME... : runs each named program ROUNDS times, alternately, through the probe; a program
# NAME is started by the command in cmd[NAME], "pause" seconds after the run before. Then prints
# the medians, and the ratios of the first name (the game) to each other one; when "limit" is
# set, the game's time to its mapped window against the second name's is a target, marked MISSED
# (and counted) when it is above the limit.
declare -A cmd
pause=0
limit=""
missed=0
race() {
  local names=("$@") r i n line map frame rss cpu code
  declare -A maps frames rsss cpus
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < ${#names[@]}; i++)); do
      # Forwards in even rounds, backwards in odd ones.
      if ((r % 2)); then n=${names[${#names[@]} - 1 - i]}; else n=${names[i]}; fi
      sleep "$pause"
      # shellcheck disable=SC2086  # cmd[] holds a command line
      line=$("$out/startup_probe" "$out/data" ${cmd[$n]})
      read -r map frame rss cpu code <<<"$line"
      if [ "$code" != 0 ]; then say "$n ended with status $code"; exit 1; fi
      maps[$n]+="$map " frames[$n]+="$frame " rsss[$n]+="$rss " cpus[$n]+="$cpu "
    done
  done
  declare -A mm mf mr mc
  for n in "${names[@]}"; do
    mm[$n]=$(tr ' ' '\n' <<<"${maps[$n]}" | sed '/^$/d' | median)
    mf[$n]=$(tr ' ' '\n' <<<"${frames[$n]}" | sed '/^$/d' | median)
    mr[$n]=$(tr ' ' '\n' <<<"${rsss[$n]}" | sed '/^$/d' | median)
    mc[$n]=$(tr ' ' '\n' <<<"${cpus[$n]}" | sed '/^$/d' | median)
    printf '  %-22s mapped %s  frame %s  peak memory %s  CPU %s\n' "$n" "$(ms "${mm[$n]}")" \
      "$(ms "${mf[$n]}")" "$(mib "${mr[$n]}")" "$(ms "${mc[$n]}")"
  done
  local game=${names[0]}
  for n in "${names[@]:1}"; do
    printf '  %s / %s: mapped %s, frame %s, peak memory %s\n' "$game" "$n" \
      "$(ratio "${mm[$game]}" "${mm[$n]}")" "$(ratio "${mf[$game]}" "${mf[$n]}")" \
      "$(ratio "${mr[$game]}" "${mr[$n]}")"
  done
  if [ -n "$limit" ]; then
    local r
    r=$(ratio "${mm[$game]}" "${mm[${names[1]}]}")
    if awk -v v="$r" -v l="$limit" 'BEGIN { exit !(v <= l) }'; then
      echo "  mapped, $game / ${names[1]} = $r (target <= $limit)"
    else
      echo "  mapped, $game / ${names[1]} = $r (target <= $limit: MISSED)"
      missed=$((missed + 1))
    fi
  fi
}

# One display for the desktop programs, and a Wine prefix of our own, both stopped on exit. The
# display does not reset when its last client leaves (tools/ci/xvfb.sh): reset between runs,
# every start of the empty GTK window loaded Mesa for GDK's OpenGL probe (78-80 MiB); kept, as a
# desktop's display is by its other programs, only the first did (21 MiB after), GDK having kept
# what it found on the display. Under Wine the desktop holder stays connected as well.
source "$root/tools/ci/wine-session.sh"
if wants win32; then
  gribanol_mingw_deps >/dev/null
  gribanol_wine_session
else
  trap 'gribanol_xvfb_stop; say "finished in $((SECONDS - started)) s"' EXIT
  gribanol_xvfb_start || { say "Xvfb did not start"; exit 1; }
fi
say "$(getconf _NPROCESSORS_ONLN) processors; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $rounds rounds, medians"

if wants gtk; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j"$(nproc)" >/dev/null
  g++ "${flags[@]}" -o "$out/empty_gtk" "$root/bench/empty_gtk.cpp" $(pkg-config --cflags --libs gtk+-3.0)
  cmd[game]="$root/build/release/gribanol"
  cmd[empty]="$out/empty_gtk"
  # The same empty window with GDK's OpenGL probe turned off, as the game turns it off: the
  # difference to the game is then the game's own work.
  cmd[empty-without-GL]="env GDK_GL=disable $out/empty_gtk"
  for n in game empty; do "$out/startup_probe" "$out/data" ${cmd[$n]} >/dev/null; done  # warm-up
  say "GTK 3 under Xvfb (no window manager)"
  limit=1.15
  race game empty empty-without-GL
  limit=""
fi

if wants win32; then
  cmake --preset windows-play >/dev/null
  cmake --build --preset windows-play -j"$(nproc)" >/dev/null
  x86_64-w64-mingw32-g++ "${flags[@]}" -municode -mwindows -static -o "$out/empty_win32.exe" \
    "$root/bench/empty_win32.cpp"
  cp "$root/src/toolkit/win32/gribanol.manifest" "$out/"
  printf '#include <winuser.h>\nCREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "gribanol.manifest"\n' \
    >"$out/controls.rc"
  x86_64-w64-mingw32-windres "$out/controls.rc" -O coff -o "$out/controls.res"
  x86_64-w64-mingw32-g++ "${flags[@]}" -DCONTROLS -municode -mwindows -static \
    -o "$out/controls_win32.exe" "$root/bench/empty_win32.cpp" "$out/controls.res" -lcomctl32
  cmd[game]="wine $root/build/windows-play/src/toolkit/win32/gribanol.exe"
  cmd[empty]="wine $out/empty_win32.exe"
  cmd[controls-only]="wine $out/controls_win32.exe"
  # The first runs in a new prefix set Wine up; they are not counted.
  for _ in 1 2; do
    for n in game empty controls-only; do "$out/startup_probe" "$out/data" ${cmd[$n]} >/dev/null; done
  done
  # Started back to back, a Wine program began while the Wine server and Wine's desktop were
  # still closing the one before: from the start to the program's first line of code took
  # 57-197 ms (21 rounds); a second apart, 57-81 ms.
  pause=${PAUSE:-1}
  say "the .exe under Wine $(wine --version 2>/dev/null | sed 's/^wine-//') in Xvfb (no window manager), $pause s between runs"
  limit=1.10
  race game empty controls-only
  limit=""
  pause=0
fi

if wants web; then
  bash "$root/tools/build-web.sh" web-play >/dev/null
  # The page, the game's files beside it, and the empty page.
  rm -rf "$out/site" && mkdir -p "$out/site"
  cp "$root"/build/web-play/page/* "$root"/data/* "$root"/bench/empty_page.html "$out/site/"
  say "the page in headless Chromium"
  "$root/bench/web_startup.py" "$out/site" "$rounds"
fi
say "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
if ((missed > 0)); then
  say "$missed target(s) MISSED"
  exit 1
fi
