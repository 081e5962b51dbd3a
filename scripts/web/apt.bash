# apt_install_missing PKG...: installs those of the Debian packages that are not installed yet, with
# sudo when not root (the array `sudo`, empty for root, is left for the caller). Sourced by the web
# scripts.
if [[ $(id -u) -eq 0 ]]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else sudo=(no_root); fi
no_root() { echo "error: need root or sudo to run: $*" >&2; return 1; }
export DEBIAN_FRONTEND=noninteractive
apt_retry() {  # the dpkg lock may be held by another install for a while
  local i
  for i in 1 2 3 4 5 6; do "${sudo[@]}" apt-get "$@" && return 0; sleep 10; done
  return 1
}
apt_install_missing() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing missing packages: ${missing[*]}"
  apt_retry update -q || { echo "error: apt-get update failed" >&2; return 1; }
  apt_retry install -y -q --no-install-recommends "${missing[@]}" ||
    { echo "error: could not install: ${missing[*]}" >&2; return 1; }
}
