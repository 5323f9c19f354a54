#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a staging folder as a package would (prefix /usr)
# and checks what a desktop expects to find there: exactly the files the
# install rules list (installed-files.txt in the build folder),
# a desktop entry that validates and starts an installed program, AppStream
# metainfo that validates, names that entry and lists this release, both in
# every language of the translations, icons of the sizes their
# folders claim, and manual pages that render without a warning.
# Usage: check-install.sh BUILD_DIR VERSION DESKTOP_ID SOURCE_DIR
set -euo pipefail

build=$1
version=$2
desktop_id=$3
source=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

installed=$(cd "$root" && find . -type f -printf '%P\n' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$build/installed-files.txt")
if [[ "$installed" != "$wanted" ]]; then
  fail "installed files differ from the expected ones (- expected, + installed):"
  diff <(echo "$wanted") <(echo "$installed") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' >&2 || true
fi

for program in notaline notaline-cli; do
  [[ -x "$root/bin/$program" ]] || fail "bin/$program is not an executable"
done

entry=$root/share/applications/$desktop_id.desktop
if [[ -f "$entry" ]]; then
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  [[ -z "$report" ]] || fail "desktop-file-validate: $report"
  # The menu, "Open With" and the entry's actions start the program by the
  # first word of each Exec.
  while read -r program; do
    [[ -x "$root/bin/$program" ]] || fail "the desktop entry starts '$program', which is not installed in bin"
  done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "the desktop entry's icon '$icon' is not installed"
fi

# The metainfo, the desktop entry it launches and the icon, checked together
# as a software centre's catalogue builder reads them.
if ! report=$(appstreamcli validate-tree --pedantic --no-net "$root" 2>&1) || grep -Eq '^ *[EWIP]: ' <<<"$report"; then
  fail "appstreamcli validate-tree: $report"
fi
# Both carry every language of the translations.
while read -r language; do
  [[ -z "$language" || "$language" == \#* ]] && continue
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=" "$entry" || fail "the desktop entry has no $key[$language]"
  done
  for element in summary p; do
    grep -q "<$element xml:lang=\"$language\">" "$root/share/metainfo/$desktop_id.metainfo.xml" ||
      fail "the metainfo has no $element in $language"
  done
  [[ -f "$root/share/notaline/translations/notaline_$language.qm" ]] || fail "the window has no $language translation"
done <"$source/translations/LINGUAS"

# Its newest release is the change log's newest entry, version and day, and
# that is the version being installed.
metainfo=$root/share/metainfo/$desktop_id.metainfo.xml
release=$(grep -m 1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo" || true)
changelog=$(gzip -dc "$root/share/doc/notaline/changelog.gz")
logged_version=$(sed -n '1s/^notaline (\([^)]*\)).*/\1/p' <<<"$changelog")
logged_day=$(date -u -d "$(sed -n '0,/^ -- /s/^ -- .*>  //p' <<<"$changelog")" +%F)
[[ "$release" == "<release version=\"$version\" date=\"$logged_day\"" && "$logged_version" == "$version" ]] ||
  fail "the metainfo's newest release ($release) is not the change log's newest entry ($logged_version, $logged_day) of version $version"

for size in 16 32; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/notaline.png
  [[ -f "$png" ]] || continue
  file --brief "$png" | grep -q "PNG image data, $size x $size," ||
    fail "${size}x${size}/apps/notaline.png is not a $size x $size PNG: $(file --brief "$png")"
done

for page in "$root"/share/man/man1/*.1.gz; do
  name=$(basename "$page")
  if ! warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null); then
    fail "man cannot render $name: $warnings"
    continue
  fi
  [[ -z "$warnings" ]] || fail "$name renders with warnings: $warnings"
  footer=$(MANWIDTH=80 man -l "$page" 2>/dev/null | tail -n 1)
  [[ "$footer" == *"Notaline $version"* ]] || fail "$name does not carry version $version: $footer"
done

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed layout is complete"
