#!/usr/bin/env bash
# apt_sources_test.sh: tools/apt-sources.sh reads apt's sources as a machine has them: one-line
# entries with options, deb822 stanzas with several suites, a stanza turned off, an inline key,
# other releases' and other vendors' suites. Each case lays out an /etc of its own.
# Usage: apt_sources_test.sh TOOLS_DIR
set -uo pipefail
tools=$1
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# case NAME CODENAME FUNCTION EXPECTED: with the files already laid out in $scratch/NAME.
expect() {
  local name=$1 codename=$2 fn=$3 expected=$4 got
  printf 'VERSION_CODENAME=%s\n' "$codename" >"$scratch/$name/etc/os-release"
  got=$(apt_root="$scratch/$name" bash -c '. "$1/apt-sources.sh" && '"$fn" _ "$tools")
  if [ "$got" = "$expected" ]; then
    echo "ok: $name: $fn"
  else
    echo "FAILED: $name: $fn"
    diff <(echo "$expected") <(echo "$got") | sed 's/^/  /'
    failures=$((failures + 1))
  fi
}
lay() { # $1 = case, $2 = file under etc/apt, from standard input
  mkdir -p "$scratch/$1/etc/apt/sources.list.d"
  cat >"$scratch/$1/etc/apt/$2"
}

# A one-line sources.list: options in brackets, comments, deb-src lines, another vendor's list
# whose suite ends in the code name.
lay one-line sources.list <<'EOF'
# deb http://old.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/a.gpg] http://mirror.example/debian trixie main contrib
deb http://mirror.example/debian trixie-updates main
deb http://security.example/debian-security trixie-security main   # security
deb-src http://mirror.example/debian trixie main
EOF
lay one-line sources.list.d/vendor.list <<'EOF'
deb [signed-by=/usr/share/keyrings/v.gpg] https://vendor.example/apt cloud-trixie main
EOF
expect one-line trixie apt_release_src_lines \
"deb-src [signed-by=/usr/share/keyrings/a.gpg] http://mirror.example/debian trixie main contrib
deb-src http://mirror.example/debian trixie-updates main
deb-src http://security.example/debian-security trixie-security main"
expect one-line trixie apt_mirror "http://mirror.example/debian"
expect one-line trixie "apt_mirror security" "http://security.example/debian-security"

# deb822: several suites in a stanza, a stanza turned off, an inline key, another release.
lay deb822 sources.list.d/debian.sources <<'EOF'
Types: deb
# a comment inside the stanza
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://security.example/debian-security
Suites: bookworm-security
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://off.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://mirror.example/debian
Suites: trixie
Components: main
EOF
expect deb822 bookworm apt_release_src_lines \
"deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm-updates main
deb-src http://security.example/debian-security bookworm-security main non-free-firmware"
expect deb822 trixie apt_mirror "http://mirror.example/debian"
expect deb822 trixie "apt_mirror security" ""

# Backports: the release's suite, but not one apt installs from by default.
lay backports sources.list <<'EOF'
deb http://mirror.example/debian trixie main
deb http://mirror.example/debian trixie-backports main
EOF
expect backports trixie apt_release_src_lines "deb-src http://mirror.example/debian trixie main"

# Nothing of the running release: no entry, no mirror.
lay other-release sources.list <<'EOF'
deb http://mirror.example/debian bookworm main
EOF
expect other-release trixie apt_release_src_lines ""
expect other-release trixie apt_mirror ""

# Enabled: read as apt reads it; each row: the field's line (none: no field), on or off.
row=0
while IFS='|' read -r field state; do
  row=$((row + 1))
  lay "enabled-$row" sources.list.d/debian.sources <<STANZA
Types: deb
URIs: http://mirror.example/debian
Suites: trixie
Components: main
$field
STANZA
  if [ "$state" = on ]; then mirror=http://mirror.example/debian; else mirror=""; fi
  expect "enabled-$row" trixie apt_mirror "$mirror"
done <<'ROWS'
Enabled: no|off
Enabled: No|off
Enabled: FALSE|off
Enabled: without|off
Enabled: off|off
Enabled: disable|off
Enabled: 0|off
Enabled: 00|off
Enabled: 0x0|off
Enabled: no   |off
Enabled: yes|on
Enabled: 1|on
Enabled: 2|on
Enabled: true|on
Enabled: maybe|on
Enabled:|on
|on
ROWS

# The versions a mirror offers, newest first as Debian orders them; each row: the versions
# offered, then the same newest first.
mkdir -p "$scratch/versions/etc/apt"
while IFS='|' read -r offered newest; do
  expect versions trixie "printf '%s\\n' $offered | apt_newest_first | xargs" "$newest"
done <<'ROWS'
1.6.43-1 1.6.48-1 1.6.44-1|1.6.48-1 1.6.44-1 1.6.43-1
1.6.39-2 1.6.39-2+deb12u1 1.6.39-2+deb12u6|1.6.39-2+deb12u6 1.6.39-2+deb12u1 1.6.39-2
1.6.40-1 1.6.40~rc1-1 1.6.39-9|1.6.40-1 1.6.40~rc1-1 1.6.39-9
1:1.2-1 1.10-1|1:1.2-1 1.10-1
0:1.6.43-2 1.6.43-1|0:1.6.43-2 1.6.43-1
1.6.43-1 1.6.43+dfsg-1|1.6.43+dfsg-1 1.6.43-1
1.6.9-1 1.6.10-1|1.6.10-1 1.6.9-1
1.6.43-1 1.6.43-1 1.6.42-1|1.6.43-1 1.6.42-1
1.6.43-1|1.6.43-1
|
ROWS

echo "$failures failed case(s)"
[ "$failures" -eq 0 ]
