#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A stage of `make test`: builds the Debian package from the build folder into
# a scratch folder and checks it as a distribution would: its name, its file
# list, licence and copyright, the menu entry and the AppStream file by their
# validators, and the package by lintian.
#
#   check_package.sh BUILD_DIR [VERSION]     (VERSION: the project's, from the build)
#
# Exit status: 0 passed, 1 failed.
set -u

BUILD=$(readlink -f "$1")
VERSION=${2:-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt" 2>/dev/null)}
STEP="Start"
fail() { echo "FAIL [$STEP]: $*" >&2; exit 1; }
step() { STEP=$*; echo "== ${SECONDS} s: $STEP"; }
echo "== Paket-Stufe: das Debian-Paket aus $BUILD"
[ -n "$VERSION" ] || fail "keine Version: ist $BUILD ein konfigurierter Build-Ordner?"

for tool in cpack dpkg-deb dpkg lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 ||
        fail "$tool fehlt (bash scripts/install-deps.sh program test installiert es)"
done

WORK=$(mktemp -d /tmp/mond-package.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

step "cpack -G DEB"
# -B keeps the package and CPack's staging tree out of the build folder.
(cd "$BUILD" && cpack -G DEB -B "$WORK" >"$WORK/cpack.log" 2>&1) ||
    { cat "$WORK/cpack.log"; fail "cpack schlägt fehl"; }
DEB=$WORK/mondparallaxe_${VERSION}_$(dpkg --print-architecture).deb
[ -f "$DEB" ] || { ls "$WORK"; fail "$(basename "$DEB") fehlt"; }

step "Kopfdaten: Version, Abhängigkeiten"
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = mondparallaxe ] || fail "Paketname $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version $(field Version) statt $VERSION"
DEPENDS=$(field Depends)
for dep in libqt6widgets6 libqt6gui6 libc6 fonts-urw-base35 fonts-dejavu-core; do
    grep -q "\b$dep\b" <<<"$DEPENDS" || fail "Depends ohne $dep: $DEPENDS"
done

step "Dateiliste"
dpkg-deb -c "$DEB" | awk '{print $NF}' | sed 's|^\./|/|' >"$WORK/files.txt"
for f in /usr/bin/Mondparallaxe \
         /usr/share/mondparallaxe/Mondparallaxe.txt \
         /usr/share/mondparallaxe/MesswerteMondparallaxe.csv \
         /usr/share/applications/de.mondparallaxe.Mondparallaxe.desktop \
         /usr/share/icons/hicolor/scalable/apps/de.mondparallaxe.Mondparallaxe.svg \
         /usr/share/icons/hicolor/256x256/apps/de.mondparallaxe.Mondparallaxe.png \
         /usr/share/metainfo/de.mondparallaxe.Mondparallaxe.metainfo.xml \
         /usr/share/man/man1/Mondparallaxe.1.gz \
         /usr/share/doc/mondparallaxe/copyright \
         /usr/share/doc/mondparallaxe/changelog.gz; do
    grep -qx "$f" "$WORK/files.txt" || { cat "$WORK/files.txt"; fail "$f fehlt im Paket"; }
done

step "Inhalt: Menüeintrag, AppStream-Daten, Symbol, Handbuchseite"
dpkg-deb -x "$DEB" "$WORK/root"
R=$WORK/root/usr/share
# Hints count too: two main categories put the entry in the menu twice.
validation=$(desktop-file-validate "$R/applications/de.mondparallaxe.Mondparallaxe.desktop" 2>&1) ||
    fail "desktop-file-validate lehnt den Menüeintrag ab: $validation"
[ -z "$validation" ] || fail "desktop-file-validate meldet: $validation"
grep -qx "Categories=Education;Astronomy;" "$R/applications/de.mondparallaxe.Mondparallaxe.desktop" ||
    fail "Kategorien des Menüeintrags"
grep -qx "Terminal=false" "$R/applications/de.mondparallaxe.Mondparallaxe.desktop" ||
    fail "der Menüeintrag öffnet ein Terminal"
appstreamcli validate --no-net "$R/metainfo/de.mondparallaxe.Mondparallaxe.metainfo.xml" ||
    fail "appstreamcli lehnt die AppStream-Daten ab"
grep -q "<release version=\"$VERSION\"" "$R/metainfo/de.mondparallaxe.Mondparallaxe.metainfo.xml" ||
    fail "die AppStream-Daten nennen nicht Version $VERSION"
# PNG header: width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$R/icons/hicolor/256x256/apps/de.mondparallaxe.Mondparallaxe.png" | tr -s ' ')
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "das Symbol ist nicht 256 × 256 Pixel groß ($size)"
zcat "$R/man/man1/Mondparallaxe.1.gz" | grep -q "Mondparallaxe $VERSION" ||
    fail "die Handbuchseite nennt nicht Version $VERSION"
# Every exit status the program has, with --export's rejected file under 1.
exits=$(zcat "$R/man/man1/Mondparallaxe.1.gz" | sed -n '/^\.SH EXIT-STATUS/,/^\.SH /p')
for want in "^\.B 0$" "^\.B 1$" "^\.B 2$" "abgelehnt"; do
    grep -q "$want" <<<"$exits" || fail "der Abschnitt EXIT-STATUS der Handbuchseite ohne „$want“"
done
if command -v man >/dev/null 2>&1; then
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$R/man/man1/Mondparallaxe.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "groff warnt bei der Handbuchseite: $warnings"
fi

step "Lizenz: GPL-3.0-or-later in copyright und AppStream-Daten"
C=$R/doc/mondparallaxe/copyright
head -n1 "$C" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "copyright ist nicht im maschinenlesbaren Format"
# The first Files stanza covers everything; its licence is the program's.
[ "$(awk '/^Files: \*$/ {f=1} f && /^License:/ {print $2; exit}' "$C")" = GPL-3.0-or-later ] ||
    fail "copyright nennt für Files: * nicht GPL-3.0-or-later"
grep -q "/usr/share/common-licenses/GPL-3" "$C" || fail "copyright verweist nicht auf den Lizenztext"
M=$R/metainfo/de.mondparallaxe.Mondparallaxe.metainfo.xml
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$M" || fail "AppStream ohne project_license"
grep -q "<metadata_license>CC0-1.0</metadata_license>" "$M" || fail "AppStream ohne metadata_license CC0-1.0"

step "lintian: keine Fehler"
lintian --fail-on error "$DEB" 2>&1 | grep -v "running with root privileges" | tee "$WORK/lintian.txt"
[ "${PIPESTATUS[0]}" = 0 ] || fail "lintian meldet Fehler"

echo "PASS: $(basename "$DEB") in ${SECONDS} s"
