#!/usr/bin/env bash
# Prints the path of an LPRng `lpr` unpacked under build/tools/lprng (its package conflicts
# with cups-client, so it is never installed). This build of `lpr` reads only /etc/lprng/lpd.conf
# and /etc/printcap: when missing they are made, the first with force_localhost off so that jobs
# go to the host named with the queue rather than to a local daemon, the second empty. Existing
# files are left as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/build/tools/lprng"
lpr="$dest/usr/bin/lpr"
if [ ! -x "$lpr" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get download lprng >/dev/null 2>&1) || true
  deb=$(ls "$work"/lprng_*.deb 2>/dev/null | head -n 1 || true)
  if [ -z "$deb" ]; then
    echo "lprng-client.sh: apt-get download lprng failed" >&2
    exit 1
  fi
  mkdir -p "$dest"
  dpkg-deb -x "$deb" "$dest"
fi
if [ ! -f /etc/lprng/lpd.conf ]; then
  mkdir -p /etc/lprng
  printf 'force_localhost@\n' >/etc/lprng/lpd.conf
fi
[ -f /etc/printcap ] || : >/etc/printcap
echo "$lpr"
