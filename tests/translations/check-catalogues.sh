#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The catalogues of the desktop entry and the metainfo are whole: no
# untranslated, fuzzy or obsolete entry, and valid for msgfmt. And every
# translation source is current with the texts of the program and its data:
# refreshing a copy with scripts/update-translations.sh changes nothing but
# the template's date, so no new text waits untranslated.
# Usage: check-catalogues.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

while read -r language; do
  [[ -z "$language" || "$language" == \#* ]] && continue
  po=$source/translations/$language.po
  if ! statistics=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1); then
    fail "$language.po: $statistics"
  elif [[ "$statistics" == *untranslated* || "$statistics" == *fuzzy* ]]; then
    fail "$language.po is not whole: $statistics"
  fi
  if grep -q '^#~' "$po"; then fail "$language.po keeps obsolete entries"; fi
done <"$source/translations/LINGUAS"

cp -r "$source/translations" "$work/translations"
bash "$source/scripts/update-translations.sh" "$work/translations" >/dev/null 2>&1 ||
  fail "scripts/update-translations.sh failed"
if ! changes=$(diff -r -I '^"POT-Creation-Date: ' "$source/translations" "$work/translations"); then
  fail "the translation sources are behind the texts; run scripts/update-translations.sh: $changes"
fi

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the catalogues are whole and current"
