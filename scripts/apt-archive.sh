#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the scripts that fetch from Debian's archive, so that no
# archive's address is written into the project: archive_of_apt_sources
# prints the first Debian archive this machine's own apt sources name (not a
# security archive), in either the one-line or the deb822 form.

archive_of_apt_sources() {
  local files=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  local file
  for file in "${files[@]}"; do
    [[ -r $file ]] || continue
    awk '
      /^[[:space:]]*deb[[:space:]]/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }
      /^URIs:/ { print $2; exit }
    ' "$file"
  done | grep -v -- '-security' | head -n 1
}
