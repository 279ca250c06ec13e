#!/usr/bin/env bash
# deb.sh RELGEN ASSETC SOURCE_DIR HOST_BUILD_DIR OUT_DIR: the Linux release, a
# Debian package of the host programs under the group's prefix (snx-apply and
# snx-requester for ours), with a man page, a desktop entry and an icon each. The
# programs carry their fonts and data blocks, so the two executables are all they
# need at run time besides the libraries in Depends. The names come from the group
# file through relgen.
set -euo pipefail
relgen=$1 assetc=$2 src=$3 host=$4 out=$5
release=$src/release/VERSION
texts=$src/release/package
field() { "$relgen" field "$release" "$1"; }
package=$(field package)
prefix=$(field prefix)
version=$(field version)
arch=$(dpkg --print-architecture)
work=$out/deb
root=$work/root
doc=$root/usr/share/doc/$package
rm -rf "$work" "$out"/*.deb
umask 022
icons=$root/usr/share/icons/hicolor/64x64/apps
install -d "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$root/usr/share/applications" "$icons" "$doc"

for program in apply requester; do
  name=$prefix$program
  install -m 0755 "$host/$program" "$root/usr/bin/$name"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$name"
  "$relgen" text "$release" "$texts/$program.1" "$work/$name.1" options="$texts/options.man"
  gzip -9n -c "$work/$name.1" > "$root/usr/share/man/man1/$name.1.gz"
  "$relgen" text "$release" "$texts/$program.desktop" "$root/usr/share/applications/$name.desktop"
  # Each icon is a letter of the logo in a colour of its program, as the group file says.
  "$assetc" --assets "$src/assets" icon "$(field "icons.$program")" "$icons/$name.png" 64 \
    "$(field "icons.${program}_colour")"
done
"$relgen" text "$release" "$texts/changelog" "$work/changelog"
gzip -9n -c "$work/changelog" > "$doc/changelog.gz"
"$relgen" text "$release" "$texts/copyright" "$doc/copyright"
chmod 0644 "$root"/usr/share/man/man1/*.gz "$root"/usr/share/applications/*.desktop "$doc/changelog.gz" \
  "$doc/copyright" "$icons"/*.png

# Depends: the libraries the programs link, as dpkg-shlibdeps finds their packages
# (it wants a debian/control to read, which a binary-only build has to lend it).
mkdir -p "$work/shlibs/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" > "$work/shlibs/debian/control"
depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$root/usr/bin/${prefix}apply" "$root/usr/bin/${prefix}requester" 2>/dev/null)
depends=${depends#shlibs:Depends=}
size=$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)
"$relgen" text "$release" "$texts/control" "$work/control"
awk -v arch="$arch" -v size="$size" -v depends="$depends" '
  { print }
  /^Version:/ { print "Architecture: " arch; print "Installed-Size: " size; print "Depends: " depends }
' "$work/control" > "$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

# Every file dated the release's day, so the same sources give the same package.
SOURCE_DATE_EPOCH=$(date -u -d "$(field date)" +%s)
export SOURCE_DATE_EPOCH
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
deb=$out/${package}_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
