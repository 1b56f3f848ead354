#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on projector screens (1024x768, 1280x800), each a virtual X
# display of its own: the title page is whole and the first prompt stands
# below it, both charts show every text, judged by the pixels of the screen.
#
#   run_screens.sh PROGRAM DATA_DIR BMPCHECK
#
# Exit status: 0 passed, 1 failed, 77 tools missing (skipped).
set -u

PROGRAM=$(readlink -f "$1")
DATA_DIR=$(readlink -f "$2")
CHECK=$(readlink -f "$3")
source "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"
need_tools Xvfb xdotool xwininfo xdpyinfo import python3

WORK=$(mktemp -d /tmp/mond-screens.XXXXXX)
trap e2e_cleanup EXIT
cp "$DATA_DIR/Mondparallaxe.txt" "$DATA_DIR/MesswerteMondparallaxe.csv" "$WORK/"

# expect_screen EXPECTATION...: the screen grabbed last.
expect_screen() { python3 "$CHECK" expect "$WORK/screen.bmp" "$@" 2>&1; }

# Sets DX, DY, DW, DH to the place of window $1 on the screen.
window_place() {
    local info
    info=$(xwininfo -id "$1") || fail "kein Fenster $1"
    DX=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    DY=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    DW=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    DH=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}

one_screen() {
    WIDTH=$1
    HEIGHT=$2
    local shown=$WORK/${WIDTH}x$HEIGHT.bmp out
    step "${WIDTH}x$HEIGHT: Titelseite und erste Frage"
    start_display || fail "kein virtuelles X-Display"
    start_program
    PROMPT=$(wait_prompt "" 20) || fail "keine erste Frage"
    focus "$PROMPT"
    window_place "$PROMPT"
    [ $((DY + DH)) -le "$HEIGHT" ] || fail "die Frage reicht über den Bildschirm: $DY + $DH"
    # The title page is black text; above the prompt there is plenty of it.
    wait_screen --region "0,0,$WIDTH,$DY" --min black=2000 || fail "keine Titelseite"
    cp "$WORK/screen.bmp" "$shown"
    # Nothing of it in the last columns (a cut line reaches them), nor beside
    # the prompt in its rows (a covered line shows there).
    out=$(expect_screen --region "$((WIDTH - 3)),0,3,$HEIGHT" --max black=0) ||
        fail "die Titelseite ist rechts abgeschnitten: $out"
    out=$(expect_screen --region "0,$DY,$DX,$DH" --max black=0) ||
        fail "die Frage verdeckt die Titelseite (links): $out"
    out=$(expect_screen --region "$((DX + DW)),$DY,$((WIDTH - DX - DW)),$DH" --max black=0) ||
        fail "die Frage verdeckt die Titelseite (rechts): $out"

    step "${WIDTH}x$HEIGHT: beide Diagramme"
    PROMPT=""  # the first prompt is still open: answer it
    answer n
    answers "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" ""
    local white=$((WIDTH * HEIGHT * 8 / 10))
    wait_screen --min white=$white --min blue=1000 --min red=500 --min black=2000 ||
        fail "keine Mondbewegung"
    out=$(expect_screen --region "$((WIDTH - 3)),0,3,$HEIGHT" --max black=0) ||
        fail "ein Text der Mondbewegung ist rechts abgeschnitten: $out"
    key space
    wait_screen --min white=$white --min lightgreen=500 --min magenta=40 --max blue=0 ||
        fail "kein Effekt-Diagramm"
    # The declination title stands above the chart's left edge, below the
    # coloured headings (ten rows of at most 18 pixels, the chart from the
    # twelfth), where nothing else is black.
    out=$(expect_screen --region "0,0,260,216" --min black=60) ||
        fail "der Titel der Deklinationsachse fehlt über dem Diagramm: $out"

    key ctrl+c
    wait_exit 10 || fail "das Programm endet nicht nach Strg+C"
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

one_screen 1024 768
one_screen 1280 800
echo "PASS: beide Bildschirmgrößen in ${SECONDS} s"
