# tools/apt-sources.sh: what apt on this machine is set up with (sourced, not run).
#   apt_codename            the running release's code name (bookworm, trixie, ...)
#   apt_entries [TYPE]      one line per suite of every enabled source, from the one-line
#                           sources.list files and the deb822 .sources files:
#                           TYPE URI SUITE SIGNED-BY COMPONENTS... (SIGNED-BY "-" when none)
#   apt_release_entries     the entries of type deb whose suite is the running release's own
#                           and installed from by default (CODENAME, CODENAME-updates,
#                           CODENAME-security, ...; not CODENAME-backports, whose packages apt
#                           takes only when asked)
#   apt_mirror [SUFFIX]     the URI of the release's suite CODENAME (or CODENAME-SUFFIX)
#   apt_release_src_lines   the release entries as one-line deb-src entries
#   apt_newest_first        the Debian versions read one a line, newest first, each once, in
#                           Debian's order (an epoch first, "~" before anything, even the end)
# apt_root (a shell variable, empty by default) is put before every path read: a test sets it
# to a folder of its own.

apt_codename() {
  (. "${apt_root:-}/etc/os-release" && echo "${VERSION_CODENAME:-}")
}

apt_entries() { # $1 = only this type (deb, deb-src), or all
  local f
  {
    for f in "${apt_root:-}"/etc/apt/sources.list "${apt_root:-}"/etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # type [options] uri suite components...
      sed -e 's/#.*//' "$f" | awk '
        NF >= 3 && ($1 == "deb" || $1 == "deb-src") {
          type = $1; signed = "-"; i = 2
          if ($2 ~ /^\[/) {
            while (i <= NF) {
              if ($i ~ /^\[?signed-by=/) { s = $i; sub(/^\[?signed-by=/, "", s); sub(/\]$/, "", s); signed = s }
              if ($i ~ /\]$/) { i++; break }
              i++
            }
          }
          line = type " " $i " " $(i + 1) " " signed
          for (j = i + 2; j <= NF; j++) line = line " " $j
          print line
        }'
    done
    for f in "${apt_root:-}"/etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk '
        # Enabled: as apt reads it: a whole number 0 or 1, else no, false, without, off or
        # disable (in any case) for off; any other value, or none, leaves the stanza on.
        function off(v) {
          v = tolower(v); sub(/[[:space:]]+$/, "", v)
          return v ~ /^[+-]?(0+|0x0+)$/ || v == "no" || v == "false" || v == "without" ||
                 v == "off" || v == "disable"
        }
        function flush(   t, u, s, nt, nu, ns, a, b, c, k, line) {
          if (types != "" && !off(enabled)) {
            nt = split(types, t, " "); nu = split(uris, u, " "); ns = split(suites, s, " ")
            for (a = 1; a <= nt; a++) for (b = 1; b <= nu; b++) for (c = 1; c <= ns; c++) {
              line = t[a] " " u[b] " " s[c] " " (signed == "" ? "-" : signed)
              if (comps != "") line = line " " comps
              print line
            }
          }
          types = uris = suites = comps = signed = enabled = ""; field = ""
        }
        /^#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        /^[[:space:]]/ { next }  # a continued field (an inline key): not needed
        {
          name = tolower($1); sub(/:$/, "", name); value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
          if (name == "types") types = value
          else if (name == "uris") uris = value
          else if (name == "suites") suites = value
          else if (name == "components") comps = value
          else if (name == "enabled") enabled = value
          else if (name == "signed-by" && value ~ /^\//) signed = value
        }
        END { flush() }' "$f"
    done
  } | awk -v type="${1:-}" 'type == "" || $1 == type'
}

apt_release_entries() {
  local codename
  codename=$(apt_codename)
  [ -n "$codename" ] || return 0
  apt_entries deb | awk -v c="$codename" '($3 == c || index($3, c "-") == 1) && $3 != c "-backports"'
}

apt_mirror() { # $1 = suite suffix (security, updates) or nothing
  local codename suite
  codename=$(apt_codename)
  suite=$codename${1:+-$1}
  apt_entries deb | awk -v s="$suite" '$3 == s { print $2; exit }'
}

apt_release_src_lines() {
  apt_release_entries | awk '{ line = "deb-src " (($4 == "-") ? "" : "[signed-by=" $4 "] ") $2 " " $3
                               for (i = 5; i <= NF; i++) line = line " " $i
                               print line }'
}

apt_newest_first() {
  local v sorted=() i
  while read -r v; do
    [ -n "$v" ] || continue
    # An insertion, newest first; a version already there is left out.
    for ((i = 0; i < ${#sorted[@]}; i++)); do
      dpkg --compare-versions "$v" eq "${sorted[i]}" && continue 2
      dpkg --compare-versions "$v" gt "${sorted[i]}" && break
    done
    sorted=("${sorted[@]:0:i}" "$v" "${sorted[@]:i}")
  done
  [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}
