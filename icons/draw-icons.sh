#!/usr/bin/env bash
# Redraws the program icon at every size the desktop uses: a teal rounded square with a white "T".
# The PNG files are committed; run this only to change the artwork (needs ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold
draw() {  # size, output
  local s=$1 r=$(($1 / 6))
  /usr/bin/convert -size "${s}x${s}" xc:none \
    -fill '#0f766e' -draw "roundrectangle 0,0 $((s - 1)),$((s - 1)) $r,$r" \
    -fill white -font "$font" -pointsize $((s * 3 / 4)) -gravity center -annotate +0+$((s / 32)) T \
    -strip "PNG32:$2"
}
for size in 16 32 48 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  draw "$size" "hicolor/${size}x${size}/apps/tavoline-pos.png"
done
cp hicolor/256x256/apps/tavoline-pos.png icon.png
