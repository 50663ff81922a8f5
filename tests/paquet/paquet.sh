#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as the distribution would and checks what a
# classroom computer relies on: its layout, its control fields and scripts,
# lintian's verdict; then, where dpkg may install it (as root, with no velm
# installed), installs it for real: an upgrade from the /opt package keeps a
# teacher's data, an ordinary account of the group velm writes, reads and
# erases an exercise, a class and a result, and a purge keeps the data.
# paquet.sh SOURCE_DIR BUILD_DIR TST_INSTALLE
set -eu
src=$1
build=$2
installe=$3
work=$(mktemp -d)
installed_here=
cleanup() {
    if [ -n "$installed_here" ]; then
        dpkg --purge velm >/dev/null 2>&1 || true
        userdel -r velmprof >/dev/null 2>&1 || true
        groupdel velm >/dev/null 2>&1 || true
        rm -rf /var/lib/velm /etc/velm /opt/velm /var/opt/velm
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "paquet: $*" >&2; exit 1; }

deb=$("$src/scripts/package" "$build" | tail -n 1)
[ -f "$deb" ] || fail "no package built"

# Layout: the program under /usr/lib/velm, the command in /usr/bin, the
# settings a conffile in /etc/velm, the samples in /usr/share/velm, and
# links to the variable data in /var/lib/velm; nothing under /opt or /var.
dpkg-deb -c "$deb" | awk '{ if ($7 == "->") print $6, "->", $8; else print $6 }' >"$work/files"
for f in ./usr/lib/velm/app/velm ./usr/lib/velm/app/ressourc/VELM.TXT ./usr/lib/velm/app/ressourc/BRAVO.WAV \
         ./usr/lib/velm/app/ressourc/en/VELM.TXT ./usr/lib/velm/app/ressourc/en/MIV.TXT \
         "./usr/bin/velm -> ../lib/velm/app/velm" \
         "./usr/lib/velm/app/ressourc/velm.ini -> /etc/velm/velm.ini" \
         "./usr/lib/velm/app/EXO -> /var/lib/velm/EXO" \
         "./usr/lib/velm/app/_bilan -> /var/lib/velm/_bilan" \
         "./usr/lib/velm/_groupes -> /var/lib/velm/_groupes" \
         "./usr/lib/velm/app/bibliotheque -> ../../../share/velm/bibliotheque" \
         ./usr/share/velm/bibliotheque/README ./usr/share/velm/bibliotheque/cp-ce1/SON_OU.TRO \
         ./usr/share/velm/bibliotheque/english/DAYS.TRO \
         ./etc/velm/velm.ini ./usr/share/man/man1/velm.1.gz \
         ./usr/share/doc/velm/copyright ./usr/share/doc/velm/changelog.gz \
         ./usr/share/applications/velm.desktop ./usr/share/icons/hicolor/64x64/apps/velm.png \
         ./usr/share/metainfo/fr.velm_exerciseurs.velm.metainfo.xml; do
    grep -qxF "$f" "$work/files" || fail "missing $f"
done
grep -q '^\./usr/share/velm/EXO/.*\.TRO$' "$work/files" || fail "no sample exercise"
! grep -q '^\./opt\|^\./var' "$work/files" || fail "files under /opt or /var"

# Control: the settings a conffile, an extended description, sound and
# xdg-utils recommended, never required, the libraries found by shlibdeps.
dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/velm/velm.ini "$work/control/conffiles" || fail "velm.ini is no conffile"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
case "$depends" in *pulseaudio* | *pipewire* | *xdg-utils*) fail "required: $depends" ;; esac
case "$depends" in *qt6-translations-l10n*) ;; *) fail "no French translations of Qt: $depends" ;; esac
case "$depends" in *libsodium*) ;; *) fail "no libsodium: $depends" ;; esac
case "$recommends" in *"pulseaudio | pipewire-pulse"*xdg-utils*) ;; *) fail "recommends: $recommends" ;; esac
case "$depends" in *libhyphen0*) ;; *) fail "no libhyphen: $depends" ;; esac
for p in hyphen-fr fonts-sil-andika fonts-opendyslexic fonts-ecolier-court fonts-ecolier-lignes-court; do
    case "$recommends" in *"$p"*) ;; *) fail "reading profiles without $p: $recommends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "no extended description"
for s in preinst postinst postrm; do
    [ -x "$work/control/$s" ] || fail "no executable $s"
    sh -n "$work/control/$s" || fail "$s does not parse"
done
! grep -q 'rm -r' "$work/control/postrm" || fail "purge may remove classes or results"

# What Debian's tools say of it. lintian's tags are printed either way.
dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/lib/velm/app/velm"
file -L "$bin" | grep -q ', stripped' || fail "binary not stripped"
# The distribution's hardening: position-independent, read-only relocations
# bound at start.
readelf -h "$bin" | grep -q 'Type:.*DYN' || fail "not position-independent"
readelf -l "$bin" | grep -q GNU_RELRO || fail "no RELRO"
readelf -d "$bin" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' || fail "no BIND_NOW"
desktop-file-validate "$work/root/usr/share/applications/velm.desktop"
grep -qx 'Exec=velm' "$work/root/usr/share/applications/velm.desktop" || fail "Exec"
grep -q '^Keywords=' "$work/root/usr/share/applications/velm.desktop" || fail "no Keywords"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/fr.velm_exerciseurs.velm.metainfo.xml"
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>"$work/lintian.err" \
    || { cat "$work/lintian" "$work/lintian.err"; fail "lintian"; }
echo "paquet: lintian: $(grep -c . "$work/lintian" || true) tags"; cat "$work/lintian"

# Installing for real needs root, and a machine without VELM of its own.
if [ "$(id -u)" -ne 0 ] || dpkg-query -W velm >/dev/null 2>&1; then
    echo "paquet: $(basename "$deb") checked; not installed (needs root and no velm installed)"
    exit 0
fi
installed_here=yes

# The package before this layout, rebuilt from its files: the program and
# its exercises in /opt/velm/app, the data in /var/opt/velm.
old="$work/ancien"
mkdir -p "$old/DEBIAN" "$old/opt/velm/app/ressourc" "$old/opt/velm/app/EXO"
cp "$work/root/usr/lib/velm/app/velm" "$old/opt/velm/app/velm"
cp "$src/data/ressourc/VELM.TXT" "$old/opt/velm/app/ressourc/"
cp "$src/data/EXO/"* "$old/opt/velm/app/EXO/"
cp "$src/tests/paquet/ancien/"* "$old/DEBIAN/"
printf 'Package: velm\nVersion: 3.2\nArchitecture: %s\nMaintainer: VELM <contact@velm-exerciseurs.fr>\nDepends: adduser\nDescription: cloze exercises for the classroom\n' \
    "$(dpkg --print-architecture)" >"$old/DEBIAN/control"
dpkg-deb --root-owner-group -b "$old" "$work/velm_3.2.deb" >/dev/null
dpkg -i "$work/velm_3.2.deb" </dev/null >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "old package"; }

# A teacher's data in the old places: an exercise of their own, a sample
# they changed, a class and a result.
sample=$(cd "$src/data/EXO" && ls | head -n 1)
printf 'Mon exercice\r\n' >/opt/velm/app/EXO/PROF.TRO
printf 'chang\xe9\r\n' >>"/opt/velm/app/EXO/$sample"
printf 'Alice          abc' >/opt/velm/_groupes/GROUPE00.DAT
printf 'un r\xe9sultat\r\n' >/opt/velm/app/_bilan/EXO_0000.DAT
for f in "EXO/PROF.TRO" "EXO/$sample"; do cp "/opt/velm/app/$f" "$work/$(basename "$f").avant"; done

dpkg -i "$deb" </dev/null >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "upgrade from 3.2"; }
cmp "$work/PROF.TRO.avant" /var/lib/velm/EXO/PROF.TRO || fail "upgrade lost a teacher's exercise"
cmp "$work/$sample.avant" "/var/lib/velm/EXO/$sample" || fail "upgrade lost a changed sample"
[ "$(cat /var/lib/velm/_groupes/GROUPE00.DAT)" = 'Alice          abc' ] || fail "upgrade lost a class"
[ -s /var/lib/velm/_bilan/EXO_0000.DAT ] || fail "upgrade lost a result"
[ ! -e /opt/velm ] && [ ! -e /var/opt/velm ] || fail "the old layout stays: $(ls -R /opt/velm /var/opt/velm 2>&1)"
for d in _groupes _bilan EXO; do
    [ "$(stat -c '%a %U %G' /var/lib/velm/$d)" = "2770 root velm" ] || fail "$d: $(stat -c '%a %U %G' /var/lib/velm/$d)"
done
[ "$(readlink -f /usr/bin/velm)" = /usr/lib/velm/app/velm ] || fail "the command"
# The settings hold the master password's hash: the group reads them, no
# other account does.
ini_mode() {
    [ "$(stat -c '%a %U %G' /etc/velm/velm.ini)" = "640 root velm" ] \
        || fail "velm.ini $1: $(stat -c '%a %U %G' /etc/velm/velm.ini)"
}
ini_mode "after install"

# An upgrade never puts back a sample the teacher erased.
rm "/var/lib/velm/EXO/$sample"
dpkg -i "$deb" </dev/null >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "reinstall"; }
[ ! -e "/var/lib/velm/EXO/$sample" ] || fail "an upgrade put back an erased sample"
cmp "$work/PROF.TRO.avant" /var/lib/velm/EXO/PROF.TRO || fail "reinstall changed a teacher's exercise"

# Free software, and says so.
velm --version | grep -q 'GPL-3.0-or-later' || fail "velm --version does not name the licence"
grep -q '^License: GPL-3+' /usr/share/doc/velm/copyright || fail "the copyright file does not name the licence"

# The master password: set by root, kept as a salted hash, kept by upgrades;
# an ordinary account may not set it.
shipped=$(grep '^master_password_hash=' "$work/root/etc/velm/velm.ini")
printf 'Soleil\nSoleil\n' | velm --set-master-password 2>"$work/mdp" || { cat "$work/mdp"; fail "set-master-password"; }
grep -q '^master_password_hash=\$argon2id\$' /etc/velm/velm.ini || fail "no hash in velm.ini"
! grep -qF "$shipped" /etc/velm/velm.ini || fail "the shipped hash stays"
! grep -qi soleil /etc/velm/velm.ini || fail "the password in clear"
ini_mode "after --set-master-password"
after=$(cat /etc/velm/velm.ini)
printf 'So\tleil\nSo\tleil\n' | velm --set-master-password 2>/dev/null && fail "a password with a tab was taken"
[ "$(cat /etc/velm/velm.ini)" = "$after" ] || fail "a refused password changed velm.ini"
dpkg -i "$deb" </dev/null >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "reinstall"; }
[ "$(cat /etc/velm/velm.ini)" = "$after" ] || fail "an upgrade replaced the administrator's settings"
ini_mode "after an upgrade"

# An ordinary account of the group: the program's own writers, readers and
# erasers on the installed folders.
useradd -m -G velm velmprof
mkdir "$work/tmp-prof" && chown velmprof "$work/tmp-prof" && chmod 755 "$work"
# A copy the account can reach wherever the build folder lies; leaks are
# the other suites' business (their suppressions may be out of its reach).
cp "$installe" "$work/tst_installe"
printf 'Lune\nLune\n' | runuser -u velmprof -- velm --set-master-password 2>/dev/null && fail "a pupil's account set the master password"
runuser -u velmprof -- env -u LSAN_OPTIONS ASAN_OPTIONS=detect_leaks=0 VELM_INSTALLE=/usr/lib/velm/app \
    TMPDIR="$work/tmp-prof" "$work/tst_installe" \
    || fail "an ordinary account of the group cannot work in the installed folders"
# Other accounts read nothing of the classes (they hold passwords), nor the
# master password's hash, which the group's accounts read.
! runuser -u nobody -- ls /var/lib/velm/_groupes >/dev/null 2>&1 || fail "other accounts read the classes"
runuser -u velmprof -- cat /etc/velm/velm.ini >/dev/null || fail "the group cannot read velm.ini"
! runuser -u nobody -- cat /etc/velm/velm.ini >/dev/null 2>&1 || fail "other accounts read velm.ini"

# Purging keeps what the teachers made.
dpkg --purge velm </dev/null >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "purge"; }
[ -f /var/lib/velm/EXO/PROF.TRO ] && [ -f /var/lib/velm/_groupes/GROUPE00.DAT ] || fail "purge removed data"
[ ! -e /usr/lib/velm ] && [ ! -e /usr/bin/velm ] || fail "purge left the program"
echo "paquet: $(basename "$deb") checked and installed: upgrade, ordinary account, purge"
