# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for driving the real program on a virtual X display with xdotool and
# checking what it draws by the pixels of screenshots. Sourced by a test
# script, which sets before use:
#   WORK     scratch folder (logs, screen grabs)
#   CHECK    path of bmpcheck.py
#   PROGRAM  the program to start
#   APP_CWD  working directory of the program (default: $WORK)
# and calls start_display first. Failures end the script through fail().

WIDTH=${WIDTH:-1280}
HEIGHT=${HEIGHT:-1024}
SHOT_SIZE=${WIDTH}x${HEIGHT}
XVFB_PID=""
APP_PID=""
STEP="Start"
PROMPT=""
RC=""

need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool fehlt (scripts/install-deps.sh installiert es)"
            exit 77
        fi
    done
}

e2e_cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    if [ -n "${KEEP_E2E:-}" ]; then echo "Arbeitsordner: $WORK"; else rm -rf "$WORK"; fi
}

fail() {
    echo "FAIL [$STEP]: $*" >&2
    if [ -f "$WORK/app.log" ]; then
        echo "--- Ausgabe des Programms ---" >&2
        cat "$WORK/app.log" >&2
    fi
    if [ -n "${DISPLAY:-}" ] && import -window root "bmp3:$WORK/failure.bmp" 2>/dev/null; then
        echo "Bildschirm beim Fehler: $WORK/failure.bmp (KEEP_E2E=1 behält ihn)" >&2
    fi
    exit 1
}
step() { STEP=$*; echo "== ${SECONDS} s: $STEP"; }

# --- display -------------------------------------------------------------
# Xvfb picks a free display itself and tells its number (-displayfd), so two
# tests started at the same moment cannot race for one.
start_display() {
    local fifo=$WORK/displayfd n="" end
    mkfifo "$fifo" || return 1
    # -noreset: by default the server starts afresh whenever its last client
    # leaves (a program ended with Ctrl+C), and a program started in that
    # moment finds no display.
    Xvfb -displayfd 3 -screen 0 "${WIDTH}x${HEIGHT}x24" -nolisten tcp -noreset 3>"$fifo" \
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
# start_program [ARG]...: in $APP_CWD; the environment of the caller applies.
start_program() {
    PROMPT=""
    (cd "${APP_CWD:-$WORK}" && exec "$PROGRAM" "$@" </dev/null >>"$WORK/app.log" 2>&1) &
    APP_PID=$!
}

# Waits for the program to end and sets RC to its exit status.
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

# wait_file PATH: until the file is there and its size holds still.
wait_file() {
    local f=$1 end=$((SECONDS + 10)) size="" last=""
    while :; do
        if [ -f "$f" ]; then
            size=$(stat -c %s "$f")
            [ "$size" -gt 0 ] && [ "$size" = "$last" ] && return 0
            last=$size
        fi
        alive
        [ $SECONDS -lt $end ] || fail "$f wurde nicht geschrieben"
        sleep 0.05
    done
}

# expect_pic PATH EXPECTATION...
expect_pic() {
    local f=$1
    shift
    python3 "$CHECK" expect "$f" --size "$SHOT_SIZE" "$@" || fail "$f zeigt nicht das erwartete Bild"
}

# Moon-motion chart: white, blue geocentric path, red and light-gray
# topocentric path, light-red measured discs, black texts; no effect curves.
MOON_CHART=(--min white=1000000 --min blue=1000 --min red=500 --min lightgray=100
            --min lightred=300 --min black=2000 --max lightgreen=0 --max lightblue=0)
# Parallax-effect chart: the three curves and the two magenta discs; no paths.
EFFECT_CHART=(--min white=1000000 --min lightred=1000 --min lightblue=500 --min lightgreen=500
              --min magenta=40 --min lightmagenta=40 --min black=1000 --max blue=0)
