#!/usr/bin/env bash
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
SHOT_SIZE=${WIDTH}x${HEIGHT}

for tool in Xvfb xdotool xwininfo import python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool fehlt (scripts/install-deps.sh installiert es)"
        exit 77
    fi
done

WORK=$(mktemp -d /tmp/mond-e2e.XXXXXX)
XVFB_PID=""
APP_PID=""
STEP="Start"

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${KEEP_E2E:-}" ]; then echo "Arbeitsordner: $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL [$STEP]: $*" >&2
    if [ -f "$WORK/app.log" ]; then
        echo "--- Ausgabe des Programms ---" >&2
        cat "$WORK/app.log" >&2
    fi
    import -window root "bmp3:$WORK/failure.bmp" 2>/dev/null &&
        echo "Bildschirm beim Fehler: $WORK/failure.bmp (KEEP_E2E=1 behält ihn)" >&2
    exit 1
}
step() { STEP=$*; echo "== ${SECONDS} s: $STEP"; }

# --- display -------------------------------------------------------------
# Xvfb picks a free display itself and names it: two runs at once never
# take the same one.
start_display() {
    local fifo=$WORK/displayfd n="" end
    mkfifo "$fifo" || return 1
    Xvfb -displayfd 3 -screen 0 "${WIDTH}x${HEIGHT}x24" -nolisten tcp 3>"$fifo" \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    read -r -t 10 n <"$fifo"
    rm -f "$fifo"
    [ -n "$n" ] || return 1
    end=$((SECONDS + 10))
    while [ $SECONDS -lt $end ] && kill -0 "$XVFB_PID" 2>/dev/null; do
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then
            export DISPLAY=":$n"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# --- program -------------------------------------------------------------
start_program() {
    (cd "$WORK" && exec "$PROGRAM" </dev/null >>"$WORK/app.log" 2>&1) &
    APP_PID=$!
}

# Waits for the program to end and sets RC to its exit status.
RC=""
wait_exit() {
    local end=$((SECONDS + ${1:-10}))
    while kill -0 "$APP_PID" 2>/dev/null; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.05
    done
    wait "$APP_PID"
    RC=$?
    APP_PID=""
}

alive() { kill -0 "$APP_PID" 2>/dev/null || fail "das Programm läuft nicht mehr"; }

# --- windows -------------------------------------------------------------
# The prompt dialog gets a new window for every prompt.
visible_prompt() { xdotool search --onlyvisible --name '^Eingabe$' 2>/dev/null | head -1; }
base_window() { xdotool search --onlyvisible --name '^Mondparallaxe' 2>/dev/null | head -1; }

# Prints the id of a visible prompt other than $1.
wait_prompt() {
    local prev=$1 end=$((SECONDS + ${2:-10})) id
    while :; do
        id=$(visible_prompt)
        if [ -n "$id" ] && [ "$id" != "$prev" ]; then
            echo "$id"
            return 0
        fi
        alive
        [ $SECONDS -lt $end ] || return 1
        sleep 0.02
    done
}

window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

focus() {
    local id=$1 end=$((SECONDS + 10))
    while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$id" ]; do
        [ $SECONDS -lt $end ] || fail "Fenster $id bekommt den Fokus nicht"
        xdotool windowfocus "$id" 2>/dev/null
        sleep 0.02
    done
}

PROMPT=""
# answer TEXT: answers the next prompt with TEXT ("" keeps the default).
answer() {
    PROMPT=$(wait_prompt "$PROMPT" 10) || fail "keine Eingabeaufforderung"
    focus "$PROMPT"
    # "type" takes the rest of its command line, so Return needs its own call.
    [ -n "$1" ] && xdotool key ctrl+a type --delay 5 -- "$1"
    xdotool key Return
    local end=$((SECONDS + 10))
    while ! window_gone "$PROMPT"; do
        [ $SECONDS -lt $end ] || fail "die Eingabeaufforderung schließt nicht"
        sleep 0.02
    done
}

# answers TEXT...: one prompt per argument.
answers() { local a; for a in "$@"; do answer "$a"; done; }

# The observation item by item, after the question: site, start, position 1,
# end, position 2, instant of interest, position 3.
DEFAULT_PROMPTS=("" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "")

key() {
    local id
    id=$(base_window)
    [ -n "$id" ] || fail "kein Grundfenster"
    focus "$id"
    xdotool key "$@"
}

# --- pictures ------------------------------------------------------------
grab_screen() { import -window root "bmp3:$WORK/screen.bmp" 2>/dev/null; }

# Polls the screen until the checker's expectations hold.
wait_screen() {
    local end=$((SECONDS + 15))
    while :; do
        alive
        if grab_screen && python3 "$CHECK" expect "$WORK/screen.bmp" "$@" 2>"$WORK/check.log"; then
            return 0
        fi
        [ $SECONDS -lt $end ] || { cat "$WORK/check.log" >&2; return 1; }
        sleep 0.1
    done
}

wait_file() {
    local f="$WORK/$1" end=$((SECONDS + 10)) size="" last=""
    while :; do
        if [ -f "$f" ]; then
            size=$(stat -c %s "$f")
            [ "$size" -gt 0 ] && [ "$size" = "$last" ] && return 0
            last=$size
        fi
        alive
        [ $SECONDS -lt $end ] || fail "$1 wurde nicht geschrieben"
        sleep 0.05
    done
}

expect_pic() {
    local f=$1
    shift
    python3 "$CHECK" expect "$WORK/$f" --size "$SHOT_SIZE" "$@" || fail "$f zeigt nicht das erwartete Bild"
}
# Moon-motion chart: white, blue geocentric path, red and light-gray
# topocentric path, light-red measured discs, black texts; no effect curves.
MOON_CHART=(--min white=1000000 --min blue=1000 --min red=500 --min lightgray=100
            --min lightred=300 --min black=2000 --max lightgreen=0 --max lightblue=0)
# Parallax-effect chart: the three curves and the two magenta discs; no paths.
EFFECT_CHART=(--min white=1000000 --min lightred=1000 --min lightblue=500 --min lightgreen=500
              --min magenta=40 --min lightmagenta=40 --min black=1000 --max blue=0)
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

step "Dialog mit n und allen Vorgaben: Mondbewegung ohne Taste"
start_program
answer n
answers "${DEFAULT_PROMPTS[@]}"
wait_screen "${MOON_CHART[@]}" || fail "das Diagramm der Mondbewegung erscheint nicht"
no_prompt_for 0

step "s speichert das Diagramm der Mondbewegung als 01"
key s
wait_file Mondparallaxe01.bmp
expect_pic Mondparallaxe01.bmp "${MOON_CHART[@]}"
wait_screen "${EFFECT_CHART[@]}" || fail "nach s erscheint nicht das Effekt-Diagramm"

step "dreimal s: 02, 03, 04 im Wechsel"
key s s s
wait_file Mondparallaxe04.bmp
expect_pic Mondparallaxe02.bmp "${EFFECT_CHART[@]}"
expect_pic Mondparallaxe03.bmp "${MOON_CHART[@]}"
expect_pic Mondparallaxe04.bmp "${EFFECT_CHART[@]}"
same_pics Mondparallaxe01.bmp Mondparallaxe03.bmp
same_pics Mondparallaxe02.bmp Mondparallaxe04.bmp

step "p, dann Esc: Esc beendet nur die Pause"
key p
wait_screen "${EFFECT_CHART[@]}" || fail "p zeichnet nicht das andere Diagramm"
key Escape
no_prompt_for 1
key s
wait_file Mondparallaxe05.bmp
expect_pic Mondparallaxe05.bmp "${EFFECT_CHART[@]}"

step "Esc: der Dialog läuft erneut mit den letzten Antworten, die Nummern zählen weiter"
wait_screen "${MOON_CHART[@]}" || fail "nach s erscheint nicht die Mondbewegung"
key Escape
answer ""
answers "${DEFAULT_PROMPTS[@]}"
wait_screen "${MOON_CHART[@]}" || fail "nach dem zweiten Dialog fehlt die Mondbewegung"
key s
wait_file Mondparallaxe06.bmp
same_pics Mondparallaxe01.bmp Mondparallaxe06.bmp

step "j mit der mitgelieferten Datei: dieselben Diagramme wie mit den Vorgaben"
key Escape
answer j
answer ""
wait_screen "${MOON_CHART[@]}" || fail "mit der Datei erscheint keine Mondbewegung"
key s
wait_file Mondparallaxe07.bmp
key s
wait_file Mondparallaxe08.bmp
same_pics Mondparallaxe01.bmp Mondparallaxe07.bmp "${BELOW_TITLE[@]}"
same_pics Mondparallaxe02.bmp Mondparallaxe08.bmp

step "Datei mit Dezimalkommas: Meldung, der Dialog beginnt von vorn"
# The screen shows the Moon-motion chart again after 08.
key Escape
answer j
answer komma.csv
wait_prompt "$PROMPT" 10 >/dev/null || fail "nach der abgelehnten Datei keine neue Frage"
wait_screen --min red=200 || fail "keine Meldung zur abgelehnten Datei"
answer j
answer MesswerteMondparallaxe.csv
wait_screen "${MOON_CHART[@]}" || fail "nach der Korrektur fehlt die Mondbewegung"
key s
wait_file Mondparallaxe09.bmp
same_pics Mondparallaxe07.bmp Mondparallaxe09.bmp

step "Ende gleich Anfang: Meldung, der Dialog beginnt von vorn"
key Escape
# question, site (2), start (4), position 1 (2), end (4), position 2 (2),
# instant of interest (4), position 3 (2)
answers n "" "" "" "" "" "" "" "" 26 12 2015 21.172 "" "" "" "" "" "" "" ""
wait_prompt "$PROMPT" 10 >/dev/null || fail "nach der abgelehnten Beobachtung keine neue Frage"
wait_screen --min red=200 --max blue=0 || fail "keine Meldung zur abgelehnten Beobachtung"
answers j ""
wait_screen "${MOON_CHART[@]}" || fail "nach der Korrektur fehlt die Mondbewegung"
key s
wait_file Mondparallaxe10.bmp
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
