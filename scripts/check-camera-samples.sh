#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes a description with notaline-cli into real camera photos of many
# makers and checks, with exiftool, that each reads back where other programs
# look and that nothing else changed. The photos are the small samples in
# exiftool's own sources (Canon, Nikon, Olympus, Pentax, Sony, FujiFilm,
# Panasonic, Casio, Kodak, GoPro, Apple and more, with their MakerNotes and
# thumbnails), fetched from Debian's archive for the exiftool installed.
#
#   scripts/check-camera-samples.sh [PATH-TO-notaline-cli]   (default: build/src/notaline-cli)
#
# NOTALINE_SAMPLES_DIR keeps the fetched sources between runs (default
# /var/tmp/notaline-camera-samples). Exits 1 when any photo fails.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/src/notaline-cli}")
[[ -x $cli ]] || { echo "check-camera-samples: build notaline-cli first ($cli)" >&2; exit 1; }
cache=${NOTALINE_SAMPLES_DIR:-/var/tmp/notaline-camera-samples}

version=$(dpkg-query -W -f='${Version}' libimage-exiftool-perl)
upstream=${version%-*}
tarball=libimage-exiftool-perl_${upstream}.orig.tar.xz
mkdir -p "$cache"
if [[ ! -f $cache/$tarball ]]; then
  source scripts/apt-archive.sh
  archive=$(archive_of_apt_sources)
  [[ -n $archive ]] || { echo "check-camera-samples: no Debian archive in this machine's apt sources" >&2; exit 1; }
  curl -fsS -o "$cache/$tarball.part" "$archive/pool/main/libi/libimage-exiftool-perl/$tarball"
  mv "$cache/$tarball.part" "$cache/$tarball"
fi
samples=$(tar -tf "$cache/$tarball" | grep -E '/t/images/[^/]+\.jpg$' | sort)
tar -xf "$cache/$tarball" -C "$cache" $samples

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text=$'Gr\u00fc\u00dfe aus K\u00f6ln \u2014 caf\u00e9 & <chips>'

# Tags a description may change: the fields it writes, the IPTC digest and
# character set, the comment, and offsets that count from the start of the
# file, which move with the segments ahead of what they point at (the data
# they point at is compared below).
changed='(ImageDescription|Description|Caption-Abstract|IPTCDigest|CurrentIPTCDigest|CodedCharacterSet'
changed+='|Comment|ExifByteOrder|ThumbnailOffset|PreviewImageStart|OtherImageStart|JpgFromRawStart'
changed+='|MPImageStart|OriginalDecisionDataOffset)'
tags() {
  exiftool -a -G1 -s -x System:all -x ExifTool:all "$1" | grep -v -E "^\[[^]]*\] +$changed " | sort
}
binaries() {
  for tag in ThumbnailImage PreviewImage OriginalDecisionData; do
    exiftool -q -q -m -b "-$tag" "$1" | md5sum
  done
}

failed=0
for sample in $samples; do
  name=$(basename "$sample")
  photo=$work/$name
  cp "$cache/$sample" "$photo"
  cp "$photo" "$work/before.jpg"
  problems=()
  if ! out=$("$cli" set --description --text "$text" "$photo" 2>&1); then
    problems+=("refused: $out")
  else
    [[ $(exiftool -s3 -MWG:Description "$photo") == "$text" ]] || problems+=("MWG:Description")
    [[ $(exiftool -s3 -EXIF:ImageDescription "$photo") == "$text" ]] || problems+=("EXIF:ImageDescription")
    [[ $(exiftool -s3 -XMP-dc:Description "$photo") == "$text" ]] || problems+=("XMP-dc:Description")
    # IPTC in the Photoshop segment, where the guidelines write it; IPTC in a
    # trailer (AFCP, FotoStation: exiftool's IPTC2) is no place of theirs.
    if exiftool -a -G1 -s -IPTC:all "$work/before.jpg" | grep -q '^\[IPTC\] '; then
      [[ $(exiftool -s3 -IPTC:Caption-Abstract "$photo") == "$text" ]] || problems+=("IPTC:Caption-Abstract")
    fi
    diff <(tags "$work/before.jpg") <(tags "$photo") >"$work/diff" || problems+=("other tags: $(tr '\n' ' ' <"$work/diff")")
    [[ $(binaries "$work/before.jpg") == "$(binaries "$photo")" ]] || problems+=("thumbnail, preview or decision data")
  fi
  if ((${#problems[@]})); then
    failed=1
    printf '%-20s FAILED: %s\n' "$name" "${problems[*]}"
  else
    printf '%-20s ok\n' "$name"
  fi
done
exit $failed
