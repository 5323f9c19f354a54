#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, everything the build, the tests, the
# benchmarks and the packaging need; packages already present are skipped so a
# second run costs nothing and needs no network.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libjpeg62-turbo-dev nlohmann-json3-dev
  # captions: EXIF, XMP and IPTC built in memory (the description module)
  libexiv2-dev
  # translations: Qt's lupdate and lrelease (qt6-l10n-tools) and their CMake
  # package (qt6-tools-dev); gettext's msgfmt for the desktop entry and the
  # metainfo, which finds the metainfo's rules in appstream; Qt's own texts
  qt6-tools-dev qt6-l10n-tools gettext appstream qt6-translations-l10n
  # the format check of scripts/test.sh, and git for working on the sources
  clang-format git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libjpeg-turbo-progs
  # photos of the other formats made, and their pixels compared, in the tests
  # (a colour profile from libgs-common)
  webp libgs-common
  libimage-exiftool-perl bash-completion zsh fish
  # HEIF, HEIC and AVIF photos made and decoded in the tests
  libheif-examples libavif-bin
  # the peers and the timer of bench/compare.sh
  hyperfine jhead exiv2
  # the picture viewers that bench/first-picture.sh times notaline against
  feh nsxiv
  xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core
  # the window under a real window manager, and read as a screen reader reads
  # it (buses come from dbus-run-session; dbus-x11 must stay away, see the
  # contributor's guide)
  openbox x11-utils python3-pyatspi at-spi2-core dbus-daemon libqt6dbus6
  # the window on Wayland: Qt's Wayland platform (which the package
  # recommends), and the compositors the window is tested under, with their
  # tools for keys (wtype) and screenshots (grim)
  qt6-wayland sway wtype grim kwin-wayland xwayland mutter
  # Chinese and Japanese glyphs, so the captions of those translations are
  # measured, and shown, in a real font
  fonts-wqy-microhei
  desktop-file-utils man-db groff-base locales
  # the file systems the file-system test mounts (loop devices and FUSE)
  e2fsprogs btrfs-progs xfsprogs f2fs-tools dosfstools exfatprogs ntfs-3g
  exfat-fuse fusefat bindfs fuse3 sshfs openssh-sftp-server socat rclone acl attr libcap2-bin
  # the power-cut explorer: a FUSE daemon that records the writes and flushes
  # of a loop device's image
  libfuse3-dev
  util-linux mount
  # kills at a chosen system call, for the tests of killed saves
  strace
  # packaging
  dpkg-dev file lintian
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: these packages are missing and need root to install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A single-byte locale, so the text conversion is also tested outside UTF-8.
if ! locale -a 2>/dev/null | grep -qix 'en_US.iso88591'; then
  localedef -i en_US -f ISO-8859-1 en_US.ISO-8859-1
fi
# A single-byte locale whose bytes 80..9F are letters, not controls.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.cp1251'; then
  localedef -i ru_RU -f CP1251 ru_RU.CP1251
fi
# A UTF-8 locale of a language of each Windows code page, for the tests of
# comments written in those code pages.
for name in en_US ru_RU pl_PL el_GR tr_TR he_IL ar_EG et_EE vi_VN th_TH ja_JP zh_CN ko_KR zh_TW; do
  if ! locale -a 2>/dev/null | grep -qix "$name.utf8"; then
    localedef -i "$name" -f UTF-8 "$name.UTF-8"
  fi
done
