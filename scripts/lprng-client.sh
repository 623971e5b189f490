#!/usr/bin/env bash
# Prints the path of a wrapper around an LPRng `lpr` unpacked under build/tools/lprng (its
# package conflicts with cups-client, so it is never installed). This build of `lpr` reads only
# /etc/lprng/lpd.conf and /etc/printcap (it ignores LPD_CONF): the wrapper runs it in a mount
# namespace of its own where its configuration from build/tools/lprng (force_localhost off, so
# that jobs go to the host named with the queue, and an empty printcap) is mounted over those
# paths - by bind mounts when they exist, else by an overlay on /etc. Nothing outside the
# build folder is written. When no namespace can be made, a message says why and nothing is
# printed (the LPRng tests are then skipped).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/build/tools/lprng"
lpr="$dest/usr/bin/lpr"
wrapper="$dest/lpr-private"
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
mkdir -p "$dest/etc/lprng"
printf 'force_localhost@\n' >"$dest/etc/lprng/lpd.conf"
: >"$dest/etc/printcap"
cat >"$wrapper" <<'EOF'
#!/bin/sh
# LPRng's lpr with the configuration of this folder, in a mount namespace of its own.
dir=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -eq 0 ]; then ns="unshare --mount --propagation private"; else ns="unshare --map-root-user --mount --propagation private"; fi
exec $ns sh -c '
  dir=$1; shift
  if [ -f /etc/lprng/lpd.conf ] && [ -f /etc/printcap ]; then
    mount --bind "$dir/etc/lprng/lpd.conf" /etc/lprng/lpd.conf && mount --bind "$dir/etc/printcap" /etc/printcap || exit 97
    [ "${1-}" = --check-namespace ] && exit 0
    exec "$dir/usr/bin/lpr" "$@"
  fi
  # One overlay per run, so runs at the same time do not meet; removed when lpr ends.
  run="$dir/overlay/$$"
  rm -rf "$run" && mkdir -p "$run/work" && cp -a "$dir/etc" "$run/upper" &&
    mount -t overlay overlay -o "lowerdir=/etc,upperdir=$run/upper,workdir=$run/work" /etc || { rm -rf "$run"; exit 97; }
  rc=0
  [ "${1-}" = --check-namespace ] || "$dir/usr/bin/lpr" "$@" || rc=$?
  umount /etc
  rm -rf "$run"
  exit $rc' sh "$dir" "$@"
EOF
chmod +x "$wrapper"
# The wrapper must work here: a private namespace with the mounts.
if ! "$wrapper" --check-namespace >/dev/null 2>&1; then
  echo "lprng-client.sh: no private mount namespace for LPRng's lpr here; its tests are skipped" >&2
  exit 1
fi
echo "$wrapper"
