#!/usr/bin/env bash
# Checks the installed game and its Debian package, from a build folder (default build/debug):
#   - `cmake --install` into a staging folder; the desktop entry and the AppStream metainfo pass
#     desktop-file-validate and appstreamcli validate;
#   - the staged tree, moved elsewhere, starts and draws a frame under Xvfb while the build
#     folder itself is moved away (nothing of the build is read);
#   - `cpack -G DEB` makes a package whose dependencies this system can meet, which installs
#     into an empty dpkg root, starts from there and is removed leaving no file behind; under
#     CI=true as root, also into the system itself with apt-get, and out again.
# scripts/test.sh runs it after the debug suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fixbench-package.XXXXXX")
away=$build.moved-away
restore() {
  if [ -d "$away" ] && [ ! -e "$build" ]; then mv "$away" "$build"; fi
  rm -rf "$work"
}
trap restore EXIT

fail() {
  echo "package-test: $*" >&2
  exit 1
}
step() { echo "== $*"; }

# The game draws its first scene into a PNG under Xvfb, with progress kept in a throwaway folder.
starts() {
  local game=$1 name=$2
  xvfb-run -a -s '-screen 0 1280x720x24' env ALSOFT_DRIVERS=null "$game" --mute \
    --data-dir "$work/data-$name" --scene 3 --screenshot "$work/$name.png" --after 0.5 ||
    fail "$game did not start"
  [ -s "$work/$name.png" ] || fail "$game wrote no picture"
}

step "install into a staging folder"
cmake --install "$build" --prefix "$work/stage/usr" >/dev/null
for file in bin/fixbench share/fixbench/project.json share/fixbench/glyphs.png \
  share/applications/org.fixbench.Fixbench.desktop share/metainfo/org.fixbench.Fixbench.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.fixbench.Fixbench.svg \
  share/icons/hicolor/128x128/apps/org.fixbench.Fixbench.png share/doc/fixbench/LICENSE \
  share/doc/fixbench/THIRD-PARTY-NOTICES.md; do
  [ -e "$work/stage/usr/$file" ] || fail "the install has no $file"
done
desktop-file-validate "$work/stage/usr/share/applications/org.fixbench.Fixbench.desktop"
appstreamcli validate --no-net "$work/stage/usr/share/metainfo/org.fixbench.Fixbench.metainfo.xml"

step "make the Debian package"
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(find "$work/deb" -maxdepth 1 -name 'fixbench_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb --field "$deb" Package Version Depends

step "start the moved install with the build folder moved away"
mv "$work/stage" "$work/moved"
mv "$build" "$away"
starts "$work/moved/usr/bin/fixbench" moved

step "install the package into an empty dpkg root, start it, remove it"
# Its dependencies are met by this system's packages (checked without installing anything).
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "the package's dependencies cannot be met"; }
dpkg_root=$work/root
mkdir -p "$dpkg_root/var/lib/dpkg/info" "$dpkg_root/var/lib/dpkg/updates"
touch "$dpkg_root/var/lib/dpkg/status"
dpkg_in_root() { dpkg --root="$dpkg_root" --force-not-root --force-depends --force-script-chrootless "$@"; }
# (It has none of the system's packages, so dpkg's complaints about them are left out.)
dpkg_in_root --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --install failed"; }
starts "$dpkg_root/usr/bin/fixbench" deb
dpkg_in_root --purge fixbench >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
left=$(find "$dpkg_root" -path "$dpkg_root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "removing the package left: $left"

# On CI (a throwaway machine, as root) the package goes into the system itself, as a player
# would install it, and out again.
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ] && ! dpkg-query -W fixbench >/dev/null 2>&1; then
  step "install the package into the system, start it, remove it"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
  starts /usr/bin/fixbench system
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq fixbench >/dev/null
  [ ! -e /usr/bin/fixbench ] && [ ! -e /usr/share/fixbench ] || fail "apt-get purge left files"
fi
mv "$away" "$build"
echo "package-test: passed"
