#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests use; does nothing when all are present.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang-16 libclang-rt-16-dev lld pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-declarative-dev libpoppler-qt6-dev
  libcups2-dev libgif-dev zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev libsqlite3-dev libpugixml-dev libminizip-dev libfreexl-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-wqy-zenhei
  poppler-utils ghostscript imagemagick unrtf bc ncal
  qt6-image-formats-plugins libtiff-dev libtiff-tools gifsicle
  cups cups-ipp-utils libxml2-utils xvfb xauth xdotool xclip python3 python3-stdnum netpbm
  libzint-dev zint libzxing-dev zbar-tools socat iproute2 xxd python3-html5lib rlpr sqlite3
  python3-openpyxl python3-xlsxwriter python3-xlwt
  libfreetype-dev libuemf-dev libemf2svg-dev emf2svg libwmf-bin librsvg2-bin qt6-svg-dev libgeos-dev libboost-dev
  python3-shapely python3-scipy zip unzip python3-olefile python3-fonttools locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
