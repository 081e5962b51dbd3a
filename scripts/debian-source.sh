# Sourced by the scripts that build libraries from Debian's own source packages (the web build's
# libraries, the desktop's Box2D). Needs `sudo` (an array, empty for root) and `apt_retry` from the
# caller when ensure_deb_src has to add the entry.

# Source packages come from the same archive as the binary ones: a deb-src entry beside the deb one.
ensure_deb_src() {
  apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$' && return 0
  local src=/etc/apt/sources.list.d/upswing-deb-src.sources
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee "$src" >/dev/null
  elif [[ -f /etc/apt/sources.list ]]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/upswing-deb-src.list >/dev/null
  else
    echo "error: no apt source to mirror as deb-src" >&2; return 1
  fi
  apt_retry update -q || { echo "error: apt-get update failed" >&2; return 1; }
}

# fetch_source PKG DIR: unpacks the source package PKG into DIR/tree, once (DIR/.unpacked). The
# index can name a version the archive no longer serves, so older versions are tried in turn.
fetch_source() {
  local pkg=$1 dir=$2 v dsc
  [[ -f $dir/.unpacked ]] && return 0
  rm -rf "$dir" && mkdir -p "$dir/dl"
  for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    (cd "$dir/dl" && apt-get source --download-only -q "$pkg=$v" >/dev/null 2>&1) && break
    rm -f "$dir/dl"/*
  done
  dsc=$(ls "$dir"/dl/*.dsc 2>/dev/null | head -1)
  [[ -n $dsc ]] || { echo "error: cannot download the source of $pkg" >&2; return 1; }
  dpkg-source --no-check -x "$dsc" "$dir/tree" >/dev/null
  touch "$dir/.unpacked"
}
