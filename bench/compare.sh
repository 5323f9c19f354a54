#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times whole processes side by side: notaline-cli against the comment tools
# that are installed (rdjpgcom and wrjpgcom + mv, jhead, exiv2, exiftool) and
# against the floors of a plain copy, with and without flushing it to disk.
# The files are made first: a 24-megapixel photo of about 9 MB with EXIF (and
# a thumbnail in it) and XMP, a 1-megapixel one with the same metadata, and
# 500 files of about 100 KB in one folder, and a tree of 10,000 such files in
# 100 folders. Each photo gets a comment before the timing.
#
#   bench/compare.sh [--get] [PATH-TO-notaline-cli]      (default: build/src/notaline-cli)
#
# --get makes only the two photos and times only `get`, the start of a
# process. Uses hyperfine when it is installed, otherwise a loop timed with
# date. NOTALINE_BENCH_DIR picks the folder for the files (default /var/tmp);
# it must be on a real disk, not tmpfs, or the flushes cost nothing. RUNS sets
# the number of timed runs of each command (default 15; 3 for the slow
# one-process-per-file loop and the tree); GET_RUNS those of the `get`
# commands that take a few milliseconds (default 300), which hyperfine starts
# without a shell so that the shell's own start does not hide their difference.
set -euo pipefail
cd "$(dirname "$0")/.."

get_only=false
if [[ ${1:-} == --get ]]; then
  get_only=true
  shift
fi
cli=$(realpath "${1:-build/src/notaline-cli}")
[[ -x $cli ]] || { echo "compare: build notaline-cli first ($cli)" >&2; exit 1; }
runs=${RUNS:-15}
work=$(mktemp -d "${NOTALINE_BENCH_DIR:-/var/tmp}/notaline-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

have() { command -v "$1" >/dev/null; }

# --- the files -------------------------------------------------------------

# Big-endian 16- and 32-bit numbers as printf escapes.
be16() { printf '\\x%02x\\x%02x' $(($1 >> 8 & 255)) $(($1 & 255)); }
be32() { printf '%s%s' "$(be16 $(($1 >> 16)))" "$(be16 $(($1 & 65535)))"; }

# An APP1 segment (FF E1, length, payload) around the payload file $1.
app1() {
  printf "\xff\xe1$(be16 $(($(stat -c %s "$1") + 2)))"
  cat "$1"
}

# A made-up camera's metadata: EXIF whose second directory points at an
# embedded thumbnail (a JPEG of its own), and an XMP packet.
make_metadata() {
  convert -size 160x120 gradient:navy-orange -quality 80 thumbnail.jpg
  local thumbnail_size
  thumbnail_size=$(stat -c %s thumbnail.jpg)
  {
    # TIFF header, an empty first directory, then one with the thumbnail's
    # offset (tag 0201) and length (tag 0202); the thumbnail follows at 44.
    printf 'Exif\0\0MM\0\x2a\0\0\0\x08'
    printf "\0\0$(be32 14)"
    printf "\0\x02\x02\x01\0\x04$(be32 1)$(be32 44)\x02\x02\0\x04$(be32 1)$(be32 "$thumbnail_size")$(be32 0)"
    cat thumbnail.jpg
  } >exif.bin
  {
    printf 'http://ns.adobe.com/xap/1.0/\0'
    printf '<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">'
    printf '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description '
    printf 'xmlns:dc="http://purl.org/dc/elements/1.1/" dc:format="image/jpeg"/></rdf:RDF>'
    printf '%*s' 2048 ''
    printf '</x:xmpmeta><?xpacket end="w"?>'
  } >xmp.bin
}

# $1 = size WxH, $2 = grain, $3 = output: a picture (a soft plasma with some
# grain, which sets the file's size) with the camera's metadata after the
# start of image.
make_photo() {
  local width=${1%x*} height=${1#*x}
  convert -seed 5 -size $((width / 4))x$((height / 4)) plasma:fractal -resize "$1!" \
    -seed 6 -attenuate "$2" +noise Gaussian -strip -quality 90 picture.jpg
  { head -c 2 picture.jpg; app1 exif.bin; app1 xmp.bin; tail -c +3 picture.jpg; } >"$3"
  rm picture.jpg
}

echo "compare: making the files in $work" >&2
make_metadata
make_photo 6000x4000 0.35 large.jpg
make_photo 1200x800 0.3 onemp.jpg
if ! $get_only; then
  make_photo 640x480 0.23 small.jpg
  mkdir small
  for i in $(seq -w 1 500); do cp small.jpg "small/$i.jpg"; done
  # The tree: 10,000 of the same files in 100 folders (about 1.4 GB).
  for d in $(seq -w 1 100); do
    mkdir -p "tree/$d"
    for i in $(seq -w 1 100); do cp small.jpg "tree/$d/$i.jpg"; done
  done
  echo "compare: large.jpg $(stat -c %s large.jpg) bytes; small/ 500 x $(stat -c %s small.jpg) bytes" >&2
fi

# --- timing ----------------------------------------------------------------

results=()

# The results as a Markdown table.
print_table() {
  echo
  echo "| what | median |"
  echo "|---|---|"
  local row name value
  for row in "${results[@]}"; do
    name=${row%%|*}
    value=${row#*|}
    [[ $value == *MB* ]] || value="$value ms"
    echo "| $name | $value |"
  done
}

# median NAME PREPARE COMMAND [RUNS]: the median wall time of COMMAND in ms,
# with PREPARE run untimed before each run.
median() {
  local name=$1 prepare=$2 command=$3 runs=${4:-$runs} ms
  if have hyperfine; then
    hyperfine --style none --warmup 1 --runs "$runs" --prepare "${prepare:-true}" \
      --export-csv timing.csv "$command" >/dev/null
    ms=$(awk -F, 'NR == 2 { printf "%.2f", $4 * 1000 }' timing.csv)
  else
    local times=() start end
    for ((i = 0; i < runs + 1; i++)); do
      bash -c "${prepare:-true}"
      start=$(date +%s%N)
      bash -c "$command" >/dev/null
      end=$(date +%s%N)
      ((i < 1)) || times+=($((end - start)))
    done
    ms=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1e6 }')
  fi
  results+=("$name|$ms")
  printf '%-44s %10s ms\n' "$name" "$ms" >&2
}

# start_medians SIZE COMMAND...: the medians of short commands (no shell
# syntax) timed in one hyperfine run, each started directly, GET_RUNS times.
start_medians() {
  local size=$1 i=2
  shift
  if ! have hyperfine; then
    local command
    for command in "$@"; do median "get, $size: $(basename "${command%% *}")" "" "$command"; done
    return
  fi
  hyperfine -N --style none --warmup 20 --runs "${GET_RUNS:-300}" --export-csv timing.csv "$@" >/dev/null
  local command name ms
  for command in "$@"; do
    name="get, $size: $(basename "${command%% *}")"
    ms=$(awk -F, -v row=$i 'NR == row { printf "%.2f", $4 * 1000 }' timing.csv)
    results+=("$name|$ms")
    printf '%-44s %10s ms\n' "$name" "$ms" >&2
    i=$((i + 1))
  done
}

text="A comment from the benchmark"
cli_q=$(printf '%q' "$cli")

"$cli" set --text "$text" large.jpg onemp.jpg
for photo in large:"24 MP" onemp:"1 MP"; do
  file=${photo%%:*}.jpg size=${photo#*:}
  starts=("$cli get $file")
  have rdjpgcom && starts+=("rdjpgcom $file")
  have jhead && starts+=("jhead $file")
  start_medians "$size" "${starts[@]}"
  $get_only && continue
  have exiv2 && median "get, $size: exiv2 -pc" "" "exiv2 -pc $file"
  have exiftool && median "get, $size: exiftool -Comment" "" "exiftool -Comment $file"
done
if $get_only; then
  print_table
  exit
fi

median "set, 24 MP: notaline-cli" "" "$cli_q set --text '$text' large.jpg"
have jhead && median "set, 24 MP: jhead -cl" "" "jhead -cl '$text' large.jpg"
have exiv2 && median "set, 24 MP: exiv2 -c" "" "exiv2 -c '$text' large.jpg"
have wrjpgcom && median "set, 24 MP: wrjpgcom + mv" "" \
  "wrjpgcom -replace -comment '$text' large.jpg >large.tmp && mv large.tmp large.jpg"
have exiftool && median "set, 24 MP: exiftool" "" "exiftool -q -overwrite_original -Comment='$text' large.jpg"
median "set --backup, 24 MP: notaline-cli" "rm -f large.jpg.bak" "$cli_q set --backup --text '$text' large.jpg"
median "set, 24 MP: floor cp" "rm -f copy.jpg" "cp large.jpg copy.jpg"
median "set, 24 MP: floor cp + sync" "rm -f copy.jpg" "cp large.jpg copy.jpg && sync copy.jpg"

median "set, 500 x 100 KB: notaline-cli" "" "$cli_q set --text '$text' small/*.jpg"
have jhead && median "set, 500 x 100 KB: jhead -cl" "" "jhead -cl '$text' small/*.jpg >/dev/null"
have exiv2 && median "set, 500 x 100 KB: exiv2 -c" "" "exiv2 -c '$text' small/*.jpg"
have wrjpgcom && median "set, 500 x 100 KB: wrjpgcom + mv (per file)" "" \
  "for f in small/*.jpg; do wrjpgcom -replace -comment '$text' \"\$f\" >\"\$f.tmp\" && mv \"\$f.tmp\" \"\$f\"; done" 3
have exiftool && median "set, 500 x 100 KB: exiftool" "" "exiftool -q -overwrite_original -Comment='$text' small"
median "set --backup, 500 x 100 KB: notaline-cli" "rm -f small/*.bak" "$cli_q set --backup --text '$text' small/*.jpg"
median "set, 500 x 100 KB: floor cp -r" "rm -rf copies" "cp -r small copies"
median "set, 500 x 100 KB: floor cp -r + sync -f" "rm -rf copies" "cp -r small copies && sync -f copies"

median "set, 10,000 x 100 KB in 100 folders: notaline-cli" "" "$cli_q set --text '$text' tree/*/*.jpg" 3
median "set, 10,000 x 100 KB in 100 folders: floor cp -r + sync -f" "rm -rf copies" \
  "cp -r tree copies && sync -f copies" 3
rm -rf copies

if [[ -x /usr/bin/time ]]; then
  peak=$(/usr/bin/time -f %M "$cli" set --text "$text" large.jpg 2>&1 >/dev/null | tail -1)
  results+=("peak memory, set 24 MP: notaline-cli|$((peak / 1024)) MB (file $(($(stat -c %s large.jpg) / 1048576)) MB)")
fi

# --- the table -------------------------------------------------------------

print_table
