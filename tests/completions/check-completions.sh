#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shell completions of notaline-cli: bash's is loaded and its function
# asked what it offers; zsh's and fish's must at least parse, where those
# shells are installed. Usage: check-completions.sh COMPLETIONS_DIR
set -euo pipefail

completions=$(cd "$1" && pwd)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# What the bash function offers for the words of a command line, the last
# one being completed; one offer a line, sorted.
offers() {
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    _notaline_cli
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' bash "$completions/notaline-cli.bash" "$@"
}

expect() {
  local wanted=$1
  shift
  local got
  got=$(offers "$@" | paste -sd ' ')
  [[ "$got" == "$wanted" ]] || fail "for '$*' bash offers '$got', not '$wanted'"
}

expect "--help --version -h edit get import remove set" notaline-cli ""
expect "--help --version" notaline-cli --
expect "--captions --csv --decode --help --json --recursive" notaline-cli get --
expect "--keep-date" notaline-cli remove -r --k
expect "--dry-run" notaline-cli import --dr
expect "--from --from-description" notaline-cli set -r --fr

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/folder"
touch "$scratch/a.jpg" "$scratch/B.JPG" "$scratch/c.jpeg" "$scratch/d e.Jpe" "$scratch/f.JFIF" \
  "$scratch/notes.txt" "$scratch/t.json" "$scratch/t.CSV"
cd "$scratch"
photos="B.JPG a.jpg c.jpeg d e.Jpe f.JFIF folder"
expect "$photos" notaline-cli set --text x ""
expect "$photos" notaline-cli edit ""
expect "folder t.CSV t.json" notaline-cli import -n ""
expect "B.JPG a.jpg c.jpeg d e.Jpe f.JFIF folder notes.txt t.CSV t.json" notaline-cli set --from ""

if command -v zsh >/dev/null; then
  zsh -n "$completions/_notaline-cli" || fail "zsh cannot parse _notaline-cli"
fi
if command -v fish >/dev/null; then
  fish -n "$completions/notaline-cli.fish" || fail "fish cannot parse notaline-cli.fish"
  got=$(fish -c 'source $argv[1]; complete -C"notaline-cli get "' "$completions/notaline-cli.fish" |
    cut -f1 | LC_ALL=C sort | paste -sd ' ')
  [[ "$got" == "B.JPG a.jpg c.jpeg d e.Jpe f.JFIF folder/" ]] || fail "for 'get' fish offers '$got'"
fi

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the completions offer what they should"
