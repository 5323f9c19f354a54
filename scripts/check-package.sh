#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack and checks what it holds, what it
# depends on and what lintian says of it. Usage: scripts/check-package.sh [BUILD_DIR] (default: build; a
# build directory that is already built is reused as it is).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build"
rm -rf "$build/package"
if ! (cd "$build" && cpack -G DEB -B package) >"$build/cpack.log" 2>&1; then
  cat "$build/cpack.log" >&2
  echo "check-package: cpack failed" >&2
  exit 1
fi

debs=("$build"/package/notaline_*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
  echo "check-package: expected one notaline_*.deb in $build/package, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
echo "check-package: $deb"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

field() { dpkg-deb --field "$deb" "$1"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ "$(field Package)" == notaline ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', the project's is '$version'"
[[ "$(field Section)" == graphics ]] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == "Notaline developers <dev@notaline.invalid>" ]] || fail "Maintainer is '$(field Maintainer)'"
[[ "$(basename "$deb")" == "notaline_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "the file name $(basename "$deb") is not Debian's usual one"

# The names of the packages the programs need, as dpkg-shlibdeps worked them
# out from the binaries, plus the Qt platform plugins that are loaded at run time.
depends=$(field Depends)
echo "Depends: $depends"
depended_on=$(sed 's/ *([^)]*)//g; s/ *| */\n/g; s/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
  grep -Fxq "$package" <<<"$depended_on" || fail "Depends lacks $package"
done

listing=$(dpkg-deb --contents "$deb")
# Exactly the files the install rules list, below the package's prefix /usr.
packaged=$(grep '^-' <<<"$listing" | awk '{print $NF}' | sed 's|^\./usr/||' | LC_ALL=C sort)
wanted=$(LC_ALL=C sort "$build/installed-files.txt")
if [[ "$packaged" != "$wanted" ]]; then
  fail "packaged files differ from the installed-files list (- listed, + packaged):"
  diff <(echo "$wanted") <(echo "$packaged") | grep '^[<>]' | sed 's/^</-/; s/^>/+/' >&2 || true
fi
# Only root may own what a package installs, and the programs must be
# executable by everyone.
if grep -Ev '^[-dl][rwx-]{9} root/root ' <<<"$listing" | grep -q .; then
  fail "entries not owned by root: $(grep -Ev '^[-dl][rwx-]{9} root/root ' <<<"$listing")"
fi
for program in notaline notaline-cli; do
  grep -Eq "^-rwxr-xr-x root/root .* \./usr/bin/$program\$" <<<"$listing" || fail "usr/bin/$program is not mode 755"
done

# Maintainer scripts would be needed only for work that Debian's triggers do
# not already do for these files; the package has none.
control=$(dpkg-deb --info "$deb")
for script in preinst postinst prerm postrm; do
  if grep -q " $script " <<<"$control"; then fail "the package has a $script script"; fi
done

# The AppStream metainfo as a software centre's catalogue builder finds it in
# the package: valid, even by the pedantic rules, and naming a desktop entry
# and an icon that the package holds.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --extract "$deb" "$unpacked"
metainfo=("$unpacked"/usr/share/metainfo/*.metainfo.xml)
if [[ ! -f "${metainfo[0]}" ]]; then
  fail "the package has no AppStream metainfo in usr/share/metainfo"
elif ! report=$(appstreamcli validate --pedantic --no-net "${metainfo[@]}" 2>&1 &&
  appstreamcli validate-tree --pedantic --no-net "$unpacked/usr" 2>&1) || grep -Eq '^ *[EWIP]: ' <<<"$report"; then
  fail "appstreamcli: $report"
fi

# Debian's package checker, with its error and warning tags (informational
# ones are not shown unless asked for).
if ! report=$(lintian --fail-on error,warning "$deb" 2>&1) || grep -Eq '^[EW]: ' <<<"$report"; then
  fail "lintian: $report"
fi

if ((failures)); then
  echo "check-package: $failures check(s) failed" >&2
  exit 1
fi
echo "check-package: the package is complete"
