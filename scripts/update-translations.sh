#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Refreshes the translation sources from the English texts: the window's
# Qt Linguist files, translations/notaline_LANG.ts (lupdate), and the message
# catalogues of the desktop entry and the AppStream metainfo,
# translations/LANG.po, from their template translations/notaline.pot (xgettext,
# msgmerge). Texts no longer in the program are dropped, new ones wait
# untranslated. Start a new language by adding it to translations/LINGUAS.
# Usage: scripts/update-translations.sh [FOLDER]   (default: translations;
# the test that the sources are current refreshes a copy)
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-translations}

lupdate=$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)
mapfile -t languages < <(grep -v '^#' "$folder/LINGUAS")

ts_files=()
for language in "${languages[@]}"; do
  ts_files+=("$folder/notaline_$language.ts")
done
"$lupdate" -silent -no-obsolete -locations none -source-language en -I src src/window src/Notaline.cpp -ts "${ts_files[@]}"

pot=$folder/notaline.pot
desktop=data/io.github.notaline.notaline.desktop.in
metainfo=data/io.github.notaline.notaline.metainfo.xml.in
# The template is rewritten only when a text changed, not for its date alone.
new_pot=$(mktemp)
trap 'rm -f "$new_pot"' EXIT
# xgettext knows both kinds of file by their names (the metainfo through the
# rules that appstream installs for gettext).
xgettext --from-code=UTF-8 --package-name=Notaline --copyright-holder="The Notaline authors" -o "$new_pot" \
  "$desktop" "$metainfo"
if ! [[ -f "$pot" ]] || ! diff -q -I '^"POT-Creation-Date: ' "$pot" "$new_pot" >/dev/null; then
  cp "$new_pot" "$pot"
fi
for language in "${languages[@]}"; do
  po=$folder/$language.po
  if [[ -f "$po" ]]; then
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$pot"
    msgattrib --no-obsolete -o "$po" "$po"
  else
    msginit --no-translator --locale="$language.UTF-8" -i "$pot" -o "$po"
  fi
done
