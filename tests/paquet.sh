#!/bin/sh
# Builds the Debian package from a build folder and checks what a classroom
# computer relies on: its files, its control fields, its maintainer scripts.
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "paquet: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)

# Files: the program tree under /opt/velm/app, the desktop entry and the icon
# where desktops look, nothing under /opt/share.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
for f in ./opt/velm/app/velm ./opt/velm/app/ressourc/VELM.TXT ./opt/velm/app/ressourc/BRAVO.WAV \
         ./usr/share/applications/velm.desktop ./usr/share/icons/hicolor/64x64/apps/velm.png; do
    grep -qx "$f" "$work/files" || fail "missing $f"
done
! grep -q '^\./opt/share' "$work/files" || fail "files under /opt/share"
! grep -q '_groupes\|_bilan' "$work/files" || fail "data folders shipped in the package"

# Control: sound and xdg-utils recommended, never required.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
case "$depends" in *pulseaudio* | *pipewire* | *xdg-utils*) fail "required: $depends" ;; esac
case "$depends" in *qt6-translations-l10n*) ;; *) fail "no French translations of Qt: $depends" ;; esac
case "$depends" in *libqt6charts6*) ;; *) fail "no Qt Charts (shlibdeps): $depends" ;; esac
case "$recommends" in *"pulseaudio | pipewire-pulse"*xdg-utils*) ;; *) fail "recommends: $recommends" ;; esac

# Maintainer scripts: present, executable, valid shell, doing their part.
dpkg-deb -e "$deb" "$work/control"
for s in postinst prerm postrm; do
    [ -x "$work/control/$s" ] || fail "no executable $s"
    sh -n "$work/control/$s" || fail "$s does not parse"
done
grep -q 'addgroup --system velm' "$work/control/postinst" || fail "postinst makes no group velm"
grep -q 'chmod 2775' "$work/control/postinst" || fail "data folders not shared by the group"
grep -q '/var/opt/velm/_groupes /opt/velm/_groupes' "$work/control/postinst" || fail "no link to the groups"
grep -q '/var/opt/velm/_bilan /opt/velm/app/_bilan' "$work/control/postinst" || fail "no link to the results"
! grep -q 'rm -r' "$work/control/postrm" || fail "purge may remove classes or results"

# The desktop entry starts the installed program and is valid.
dpkg-deb -x "$deb" "$work/root"
grep -qx 'Exec=/opt/velm/app/velm' "$work/root/usr/share/applications/velm.desktop" || fail "Exec"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/root/usr/share/applications/velm.desktop"
fi
echo "paquet: $(basename "$deb") checked"
