#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built program into a scratch prefix and uses it from there, as
# a teacher would after installing the package: from an unrelated working
# directory, with its data found through the installed tree.
#
#   run_installed.sh cli     BUILD_DIR BMPCHECK VERSION   texts and exit codes
#   run_installed.sh desktop BUILD_DIR BMPCHECK VERSION   on a virtual display
#
# Exit status: 0 passed, 1 failed, 77 tools missing (skipped).
set -u

MODE=$1
BUILD=$(readlink -f "$2")
CHECK=$(readlink -f "$3")
VERSION=$4
SCRIPTS=$(dirname "$(readlink -f "$0")")
source "$SCRIPTS/../e2e/e2e_lib.sh"

WORK=$(mktemp -d /tmp/mond-installed.XXXXXX)
trap e2e_cleanup EXIT
PREFIX=$WORK/prefix
PROGRAM=$PREFIX/bin/Mondparallaxe

step "Installation in $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log"; fail "cmake --install schlägt fehl"; }
for f in bin/Mondparallaxe share/mondparallaxe/Mondparallaxe.txt \
         share/mondparallaxe/MesswerteMondparallaxe.csv; do
    [ -f "$PREFIX/$f" ] || fail "$f fehlt in der Installation"
done
SAMPLE=$PREFIX/share/mondparallaxe/MesswerteMondparallaxe.csv

# =========================================================================
cli() {
    local out err
    out=$WORK/out.txt
    err=$WORK/err.txt
    # run EXPECTED_STATUS ARG...: runs the installed program without a window.
    run() {
        local want=$1
        shift
        (cd "$WORK" && "$PROGRAM" "$@" >"$out" 2>"$err" </dev/null)
        RC=$?
        [ "$RC" = "$want" ] || { cat "$out" "$err"; fail "Status $RC statt $want für: $*"; }
    }
    has() { grep -qF -- "$2" "$1" || { cat "$1"; fail "$(basename "$1") ohne „$2“"; }; }
    empty() { [ ! -s "$1" ] || { cat "$1"; fail "$(basename "$1") ist nicht leer"; }; }

    step "--help: deutscher Text auf stdout, Status 0"
    run 0 --help
    has "$out" "Aufruf: Mondparallaxe [OPTION]... [DATEI.csv]"
    has "$out" "Tasten in den Diagrammen"
    empty "$err"

    step "--version: die Versionsnummer des Projekts, Status 0"
    run 0 --version
    has "$out" "Mondparallaxe $VERSION"
    empty "$err"

    step "unbekannte Option: Meldung und Aufruf auf stderr, Status 2"
    run 2 --gibtsnicht
    has "$err" "Unbekannte Option „--gibtsnicht“"
    has "$err" "Aufruf: Mondparallaxe"
    empty "$out"

    step "kein Bildschirm: deutscher Hinweis auf xvfb-run, Status 1"
    (unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; run 1) || exit 1
    has "$err" "braucht eine grafische Oberfläche"
    has "$err" "xvfb-run Mondparallaxe"

    step "ein Bildschirm, der nicht antwortet: derselbe Hinweis statt Qts Abbruch"
    # No server listens on display 63 (checked below); xcb gives up at once.
    if [ -e /tmp/.X11-unix/X63 ]; then
        echo "   (übersprungen: :63 ist belegt)"
    else
        (unset WAYLAND_DISPLAY; export DISPLAY=:63 QT_QPA_PLATFORM=xcb; run 1) || exit 1
        has "$err" "braucht eine grafische Oberfläche"
    fi
}

# =========================================================================
desktop() {
    need_tools Xvfb xdotool xwininfo xdpyinfo import python3
    start_display || fail "kein freies X-Display unter :90 bis :99"
    local foot=(--region "0,$((HEIGHT - 60)),$WIDTH,60")
    # The title page stands above the prompt dialog, black on white.
    local title=(--region "0,0,$WIDTH,300" --min black=3000)

    step "von anderswo gestartet: Titelseite und Beispieldatei aus dem Datenordner"
    APP_CWD=$WORK/anderswo
    mkdir -p "$APP_CWD"
    start_program
    wait_prompt "" 20 >/dev/null || fail "keine erste Frage"
    wait_screen "${title[@]}" || fail "keine Titelseite"
    answers "" ""
    wait_screen "${MOON_CHART[@]}" || fail "Eingabetaste bei jeder Frage zeigt keine Mondbewegung"

    step "s schreibt das Bild in den Arbeitsordner"
    key s
    wait_file "$APP_CWD/Mondparallaxe01.bmp"
    expect_pic "$APP_CWD/Mondparallaxe01.bmp" "${MOON_CHART[@]}"
    wait_screen "${EFFECT_CHART[@]}" || fail "nach s kein Effekt-Diagramm"
    python3 "$CHECK" expect "$WORK/screen.bmp" "${foot[@]}" --max red=0 ||
        fail "eine Meldung am Fuß, obwohl das Bild im Arbeitsordner liegt"
    key ctrl+c
    wait_exit 10 || fail "das Programm endet nicht nach Strg+C"
    [ "$RC" = 0 ] || fail "Status $RC nach Strg+C"

    step "Arbeitsordner ohne Schreibrecht: das Bild kommt in den Bilderordner, der Fuß nennt ihn"
    # /proc takes no new file, not even from root; the program has to find
    # that out by trying. The pictures folder comes from user-dirs.dirs, as
    # on a desktop where nothing sets XDG_PICTURES_DIR.
    local home=$WORK/home
    mkdir -p "$home/.config" "$home/Bilder"
    echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$home/.config/user-dirs.dirs"
    APP_CWD=/proc
    local saved_home=$HOME
    export HOME=$home
    unset XDG_PICTURES_DIR XDG_CONFIG_HOME
    start_program
    export HOME=$saved_home
    answers "" ""
    wait_screen "${MOON_CHART[@]}" || fail "aus /proc gestartet keine Mondbewegung"
    key s
    wait_file "$home/Bilder/Mondparallaxe01.bmp"
    expect_pic "$home/Bilder/Mondparallaxe01.bmp" "${MOON_CHART[@]}"
    wait_screen "${EFFECT_CHART[@]}" || fail "nach s kein Effekt-Diagramm"
    python3 "$CHECK" expect "$WORK/screen.bmp" "${foot[@]}" --min red=200 ||
        fail "der Fuß des Effekt-Diagramms nennt den Ort des Bildes nicht"
    key ctrl+c
    wait_exit 10 || fail "das Programm endet nicht nach Strg+C"

    step "Messdatei auf der Befehlszeile: Eingabetaste bei beiden Fragen zeigt ihre Diagramme"
    # Another site than the sample's: the topocentric path tells which file was
    # read (the title quotes the dialogue's texts, not the file's).
    mkdir -p "$WORK/eigene" "$WORK/dritter"
    sed -e '4s/.*/50.00;8.95/' "$SAMPLE" >"$WORK/eigene/meine.csv"
    APP_CWD=$WORK/dritter
    start_program "$WORK/eigene/meine.csv"
    answers "" ""
    wait_screen "${MOON_CHART[@]}" || fail "mit der Datei der Befehlszeile keine Mondbewegung"
    key s
    wait_file "$APP_CWD/Mondparallaxe01.bmp"
    if python3 "$CHECK" same "$WORK/anderswo/Mondparallaxe01.bmp" "$APP_CWD/Mondparallaxe01.bmp" \
        --region "0,40,$WIDTH,$((HEIGHT - 40))" 2>/dev/null; then
        fail "das Diagramm zeigt die Beispieldatei, nicht die Datei der Befehlszeile"
    fi
    key ctrl+c
    wait_exit 10 || fail "das Programm endet nicht nach Strg+C"

    step "eine fehlende Messdatei wird gemeldet, dann erneut erfragt"
    rm -f "$WORK/dritter/"*.bmp
    start_program fehlt.csv
    answers "" ""
    wait_prompt "$PROMPT" 10 >/dev/null || fail "nach der fehlenden Datei keine neue Frage"
    wait_screen --region "0,300,$WIDTH,150" --min red=500 || fail "keine Meldung zur fehlenden Datei"
    answer "$SAMPLE"
    wait_screen "${MOON_CHART[@]}" || fail "nach der Korrektur keine Mondbewegung"
    key ctrl+c
    wait_exit 10 || fail "das Programm endet nicht nach Strg+C"
}

case $MODE in
    cli) cli ;;
    desktop) desktop ;;
    *) fail "unbekannte Art: $MODE" ;;
esac
echo "PASS: $MODE in ${SECONDS} s"
