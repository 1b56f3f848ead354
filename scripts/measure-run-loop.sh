#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the built program on a virtual X display as a user meets it:
#   - start until the first prompt is on the screen (over the title page),
#   - cost of waiting on a chart and of a pause: share of a core and
#     wake-ups a second (voluntary context switches), over 10 s each,
#   - resident memory on the chart, and after 10,000 key presses.
#
#   scripts/measure-run-loop.sh PROGRAM [WIDTHxHEIGHT] [SECONDS] [PRESSES] [STARTS]
#
# Needs Xvfb, xdotool and xwininfo (scripts/install-deps.sh). Figures come
# from /proc: CPU time from schedstat and context switches from status, both
# summed over the program's threads; the main thread's own switches are shown
# too (the first line of /proc/PID/status).
set -u

PROGRAM=$(readlink -f "${1:?Programm fehlt}")
SIZE=${2:-1920x1080}
SECS=${3:-10}
PRESSES=${4:-10000}
STARTS=${5:-5}
DATA_DIR=$(cd "$(dirname "$0")/../data" && pwd)

for tool in Xvfb xdotool xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool fehlt (scripts/install-deps.sh)"; exit 77; }
done

WORK=$(mktemp -d /tmp/mond-measure.XXXXXX)
XVFB_PID=""
APP_PID=""
XEV_LOOP=""
cleanup() {
    [ -n "$XEV_LOOP" ] && kill "$XEV_LOOP" 2>/dev/null
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
die() { echo "FEHLER: $*" >&2; exit 1; }

for n in $(seq 80 89); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${SIZE}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
        sleep 0.05
    done
    export DISPLAY=":$n"
    break
done
[ -n "$XVFB_PID" ] || die "kein freier Bildschirm"
export QT_QPA_PLATFORM=xcb

cp "$DATA_DIR/Mondparallaxe.txt" "$DATA_DIR/MesswerteMondparallaxe.csv" "$WORK/"

now_ns() { date +%s%N; }
prompt_window() { xdotool search --onlyvisible --name '^Eingabe$' 2>/dev/null | head -1; }
base_window() { xdotool search --onlyvisible --name '^Mondparallaxe' 2>/dev/null | head -1; }

# CPU nanoseconds of all threads; voluntary switches of all threads and of
# the main thread.
cpu_ns() { cat /proc/"$APP_PID"/task/*/schedstat | awk '{s += $1} END {printf "%.0f\n", s}'; }
switches_all() { cat /proc/"$APP_PID"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {printf "%.0f\n", s}'; }
switches_main() { awk '/^voluntary_ctxt_switches/ {print $2}' /proc/"$APP_PID"/status; }
resident_kb() { awk '/^VmRSS/ {print $2}' /proc/"$APP_PID"/status; }

focus() {
    local id=$1
    for _ in $(seq 200); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && return 0
        xdotool windowfocus "$id" 2>/dev/null
        sleep 0.02
    done
    die "Fenster $id bekommt den Fokus nicht"
}

# Waits until the program has used no CPU for half a second: its ticks
# sleep. A program whose timer never sleeps is given 15 s.
settle() {
    local a b
    for _ in $(seq 30); do
        a=$(cpu_ns); sleep 0.5; b=$(cpu_ns)
        [ $((b - a)) -lt 2000000 ] && return 0
    done
    echo "(das Programm kommt nicht zur Ruhe)"
}

idle_figures() {
    local label=$1 c0 c1 s0 s1 m0 m1 t0 t1
    c0=$(cpu_ns); s0=$(switches_all); m0=$(switches_main); t0=$(now_ns)
    sleep "$SECS"
    c1=$(cpu_ns); s1=$(switches_all); m1=$(switches_main); t1=$(now_ns)
    awk -v l="$label" -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v s=$((s1 - s0)) -v m=$((m1 - m0)) \
        -v r="$(resident_kb)" 'BEGIN {
            printf "%-22s %8.4f %% eines Kerns  %6.2f Aufwachvorgänge/s (Hauptthread %5.2f/s)  resident %d KiB\n",
                l, 100 * c / t, s / (t / 1e9), m / (t / 1e9), r }'
}

# --- start until the first prompt -------------------------------------------
# The windows' MapNotify events on the root window, each line stamped when it
# arrives. The base window is mapped first, the first prompt second; waiting
# on the stamped lines keeps the measuring from competing with the program.
# The program is started STARTS times; the last one goes on to the charts.
mapped() { awk '/MapNotify/ {getline; sub(/.*window /, ""); sub(/,.*/, ""); print}' "$WORK/maps.txt"; }
: >"$WORK/starts.txt"
for run in $(seq "$STARTS"); do
    (exec xev -root -event substructure) 2>/dev/null |
        while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done >"$WORK/maps.txt" &
    XEV_LOOP=$!
    sleep 0.5
    t0=$EPOCHREALTIME
    (cd "$WORK" && exec "$PROGRAM" </dev/null >"$WORK/app.log" 2>&1) &
    APP_PID=$!
    # Seldom and cheap: the times come from the stamps, not from this loop.
    for _ in $(seq 200); do
        sleep 0.1
        kill -0 "$APP_PID" 2>/dev/null || die "das Programm läuft nicht"
        [ "$(grep -c MapNotify "$WORK/maps.txt")" -ge 2 ] && break
    done
    PROMPT=$(mapped | sed -n 2p)
    [ -n "$PROMPT" ] && [ "$(xdotool getwindowname "$PROMPT" 2>/dev/null)" = "Eingabe" ] ||
        die "das zweite Fenster ist nicht die erste Frage"
    awk -v t0="$t0" '/MapNotify/ { n++; printf "%s ", $1 - t0; if (n == 2) { print ""; exit } }' \
        "$WORK/maps.txt" >>"$WORK/starts.txt"
    kill "$XEV_LOOP" 2>/dev/null
    XEV_LOOP=""
    if [ "$run" -lt "$STARTS" ]; then
        kill "$APP_PID"
        wait "$APP_PID" 2>/dev/null
        APP_PID=""
        sleep 0.5
    fi
done
sort -n -k2 "$WORK/starts.txt" | awk '{ w[NR] = $1; p[NR] = $2 } END {
    m = int((NR + 1) / 2)
    printf "%-22s %6.3f s Median, %6.3f s bestes von %d (Grundfenster: Median %6.3f s)\n",
        "Start bis erste Frage", p[m], p[1], NR, w[m] }'

# --- the dialogue from the measurement file: two defaults ------------------
for _ in 1 2; do
    for _ in $(seq 500); do PROMPT=$(prompt_window); [ -n "$PROMPT" ] && break; sleep 0.02; done
    [ -n "$PROMPT" ] || die "keine Frage"
    focus "$PROMPT"
    xdotool key Return
    for _ in $(seq 500); do xwininfo -id "$PROMPT" 2>/dev/null | grep -q IsViewable || break; sleep 0.02; done
done
BASE=$(base_window)
[ -n "$BASE" ] || die "kein Grundfenster"
focus "$BASE"
settle

idle_figures "Diagramm wartet"
xdotool key p
settle
idle_figures "Pause"
xdotool key space  # ends the pause
settle

# --- memory over many key presses -------------------------------------------
before=$(resident_kb)
printf "%-22s %d KiB\n" "resident vorher" "$before"
done_keys=0
busy_ns=0
while [ "$done_keys" -lt "$PRESSES" ]; do
    batch=$((PRESSES - done_keys))
    [ "$batch" -gt 200 ] && batch=200  # below the key buffer's 255
    c0=$(cpu_ns)
    xdotool key --delay 1 --repeat "$batch" space
    done_keys=$((done_keys + batch))
    settle
    busy_ns=$((busy_ns + $(cpu_ns) - c0))
    if [ $((done_keys % 2000)) -eq 0 ] || [ "$done_keys" -eq "$PRESSES" ]; then
        printf "%-22s %d KiB\n" "nach $done_keys Tasten" "$(resident_kb)"
    fi
done
after=$(resident_kb)
printf "%-22s %+d KiB\n" "Zuwachs" $((after - before))
# Each key draws a chart: a program that did not get the keys used no time.
awk -v b="$busy_ns" -v n="$PRESSES" 'BEGIN { if (n > 0) printf "%-22s %8.3f ms Rechenzeit je Taste\n", "Tasten", b / n / 1e6 }'
idle_figures "Diagramm danach"
