#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the built program as a user would, on a virtual X display without a
# window manager, and checks what it draws by the pixels of its screenshots.
#
#   run_e2e.sh PROGRAM DATA_DIR BMPCHECK
#
# Exit status: 0 passed, 1 failed, 77 tools missing (skipped).
set -u

PROGRAM=$(readlink -f "$1")
DATA_DIR=$(readlink -f "$2")
CHECK=$(readlink -f "$3")
WIDTH=1280
HEIGHT=1024
source "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"
need_tools Xvfb xdotool xwininfo xdpyinfo import python3

WORK=$(mktemp -d /tmp/mond-e2e.XXXXXX)
trap e2e_cleanup EXIT

# The observation item by item, after the question: site, start, position 1,
# end, position 2, instant of interest, position 3.
DEFAULT_PROMPTS=("" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "")

# Screenshots land in the program's working directory, $WORK.
wait_shot() { wait_file "$WORK/$1"; }
expect_shot() {
    local f=$1
    shift
    expect_pic "$WORK/$f" "$@"
}
same_pics() {
    python3 "$CHECK" same "$WORK/$1" "$WORK/$2" "${@:3}" || fail "$1 und $2 unterscheiden sich"
}
# Everything below the title line of the Moon-motion chart.
BELOW_TITLE=(--region "0,40,$WIDTH,$((HEIGHT - 40))")

no_prompt_for() {  # $1 seconds
    if wait_prompt "" "$1" >/dev/null; then fail "unerwartete Eingabeaufforderung"; fi
}

# =========================================================================
start_display || fail "kein virtuelles X-Display"
cp "$DATA_DIR/Mondparallaxe.txt" "$DATA_DIR/MesswerteMondparallaxe.csv" "$WORK/"
sed -e '4s/.*/48,93;8,95/' -e '11s/.*/113,38;16,67/' "$WORK/MesswerteMondparallaxe.csv" \
    >"$WORK/komma.csv"
# A heading too many: every value would stand one line off.
sed -e '1i Klasse 10b' "$WORK/MesswerteMondparallaxe.csv" >"$WORK/kopfzeile.csv"

step "Dialog mit n und allen Vorgaben: Mondbewegung ohne Taste"
start_program
answer n
answers "${DEFAULT_PROMPTS[@]}"
wait_screen "${MOON_CHART[@]}" || fail "das Diagramm der Mondbewegung erscheint nicht"
no_prompt_for 0

step "s speichert das Diagramm der Mondbewegung als 01"
key s
wait_shot Mondparallaxe01.bmp
expect_shot Mondparallaxe01.bmp "${MOON_CHART[@]}"
wait_screen "${EFFECT_CHART[@]}" || fail "nach s erscheint nicht das Effekt-Diagramm"

step "dreimal s: 02, 03, 04 im Wechsel"
key s s s
wait_shot Mondparallaxe04.bmp
expect_shot Mondparallaxe02.bmp "${EFFECT_CHART[@]}"
expect_shot Mondparallaxe03.bmp "${MOON_CHART[@]}"
expect_shot Mondparallaxe04.bmp "${EFFECT_CHART[@]}"
same_pics Mondparallaxe01.bmp Mondparallaxe03.bmp
same_pics Mondparallaxe02.bmp Mondparallaxe04.bmp

step "p, dann Esc: Esc beendet nur die Pause"
key p
wait_screen "${EFFECT_CHART[@]}" || fail "p zeichnet nicht das andere Diagramm"
key Escape
no_prompt_for 1
key s
wait_shot Mondparallaxe05.bmp
expect_shot Mondparallaxe05.bmp "${EFFECT_CHART[@]}"

step "Esc: der Dialog läuft erneut mit den letzten Antworten, die Nummern zählen weiter"
wait_screen "${MOON_CHART[@]}" || fail "nach s erscheint nicht die Mondbewegung"
key Escape
answer ""
answers "${DEFAULT_PROMPTS[@]}"
wait_screen "${MOON_CHART[@]}" || fail "nach dem zweiten Dialog fehlt die Mondbewegung"
key s
wait_shot Mondparallaxe06.bmp
same_pics Mondparallaxe01.bmp Mondparallaxe06.bmp

step "j mit der mitgelieferten Datei: dieselben Diagramme wie mit den Vorgaben"
key Escape
answer j
answer ""
wait_screen "${MOON_CHART[@]}" || fail "mit der Datei erscheint keine Mondbewegung"
key s
wait_shot Mondparallaxe07.bmp
key s
wait_shot Mondparallaxe08.bmp
same_pics Mondparallaxe01.bmp Mondparallaxe07.bmp "${BELOW_TITLE[@]}"
same_pics Mondparallaxe02.bmp Mondparallaxe08.bmp

step "Datei mit einer Kopfzeile zu viel: Meldung, der Dialog beginnt von vorn"
# The screen shows the Moon-motion chart again after 08.
key Escape
answer j
answer kopfzeile.csv
wait_prompt "$PROMPT" 10 >/dev/null || fail "nach der abgelehnten Datei keine neue Frage"
wait_screen --min red=200 || fail "keine Meldung zur abgelehnten Datei"
step "Datei mit Dezimalkommas: dasselbe Diagramm wie die Beispieldatei"
answer j
answer komma.csv
wait_screen "${MOON_CHART[@]}" || fail "nach der Korrektur fehlt die Mondbewegung"
key s
wait_shot Mondparallaxe09.bmp
# The title quotes the site as the file writes it (48,93).
same_pics Mondparallaxe07.bmp Mondparallaxe09.bmp "${BELOW_TITLE[@]}"

step "m speichert die Beobachtung als Messdatei in der eigenen Form"
key m
wait_file "$WORK/Messwerte01.csv" || fail "m schreibt keine Messwerte01.csv"
# The decimal commas of komma.csv come back as points; the values are the sample's.
[ "$(sed -n '4p;11p' "$WORK/Messwerte01.csv" | tr '\n' ' ')" = "48.93;8.95 113.38;16.67 " ] ||
    fail "Messwerte01.csv hat nicht die Werte der Datei: $(head -c 400 "$WORK/Messwerte01.csv")"

step "Ende gleich Anfang: Meldung, der Dialog beginnt von vorn"
key Escape
# question, site (2), start (4), position 1 (2), end (4), position 2 (2),
# instant of interest (4), position 3 (2)
answers n "" "" "" "" "" "" "" "" 26 12 2015 21.172 "" "" "" "" "" "" "" ""
wait_prompt "$PROMPT" 10 >/dev/null || fail "nach der abgelehnten Beobachtung keine neue Frage"
wait_screen --min red=200 --max blue=0 || fail "keine Meldung zur abgelehnten Beobachtung"
answers j MesswerteMondparallaxe.csv
wait_screen "${MOON_CHART[@]}" || fail "nach der Korrektur fehlt die Mondbewegung"
key s
wait_shot Mondparallaxe10.bmp
same_pics Mondparallaxe07.bmp Mondparallaxe10.bmp

step "Strg+C beendet das Programm mit Status 0"
key ctrl+c
wait_exit 10 || fail "das Programm endet nicht nach Strg+C"
[ "$RC" = 0 ] || fail "Status $RC nach Strg+C"

step "Esc in einer Eingabeaufforderung beendet das Programm mit Status 0"
PROMPT=""
start_program
PROMPT=$(wait_prompt "" 20) || fail "keine erste Frage"
focus "$PROMPT"
xdotool key Escape
wait_exit 10 || fail "das Programm endet nicht nach Esc in der Frage"
[ "$RC" = 0 ] || fail "Status $RC nach Esc in der Frage"

echo "PASS: alle Fälle in ${SECONDS} s"
