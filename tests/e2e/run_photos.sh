#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photos in the window, driven as a user would on a virtual X display: the
# first question answered with f, a folder of synthetic photos (written by
# the built tool at test time), the site and the zone the photos lack asked
# for, too few photos refused with nothing lost, and the keys stepping from
# the charts through the photos' views back to the charts.
#
#   run_photos.sh PROGRAM DATA_DIR BMPCHECK MAKE_PHOTOS
#
# Exit status: 0 passed, 1 failed, 77 tools missing (skipped).
set -u

PROGRAM=$(readlink -f "$1")
DATA_DIR=$(readlink -f "$2")
CHECK=$(readlink -f "$3")
MAKE_PHOTOS=$(readlink -f "$4")
WIDTH=1280
HEIGHT=1024
source "$(dirname "$(readlink -f "$0")")/e2e_lib.sh"
need_tools Xvfb xdotool xwininfo xdpyinfo import python3

WORK=$(mktemp -d /tmp/mond-e2e-fotos.XXXXXX)
trap e2e_cleanup EXIT

wait_shot() { wait_file "$WORK/$1"; }
expect_shot() {
    local f=$1
    shift
    expect_pic "$WORK/$f" "$@"
}
differ() {
    if python3 "$CHECK" same "$WORK/$1" "$WORK/$2" 2>/dev/null; then fail "$1 und $2 sind gleich"; fi
}

# A photo's view: mostly the dark photo, the limb circle in orange, star
# rings in light blue, labels on black; none of the charts' curves.
LIMB='#ff8c00'
STARS='#00c8ff'
PHOTO_VIEW=(--max white=700000 --min "$LIMB=30" --min "$STARS=200" --min black=500
            --max blue=0 --max lightgreen=0)
# A photo that gives no position: its reason in dark red, a grey box instead of the photo.
REFUSED_VIEW=(--min white=100000 --min '#be0000=200' --min '#ebebeb=200000' --max "$LIMB=0")

step "Fotos erzeugen"
"$MAKE_PHOTOS" "$WORK/fotos" || fail "die Testfotos lassen sich nicht erzeugen"
start_display || fail "kein virtuelles X-Display"
cp "$DATA_DIR/Mondparallaxe.txt" "$DATA_DIR/MesswerteMondparallaxe.csv" "$WORK/"

step "zwei Fotos sind zu wenig: Meldung, der Dialog beginnt von vorn"
start_program
answers f fotos/zwei
wait_prompt "$PROMPT" 60 >/dev/null || fail "nach den abgelehnten Fotos keine neue Frage"
wait_screen --min red=200 --max blue=0 || fail "keine Meldung zu den zu wenigen Fotos"

step "der Ordner einer Nacht: Ort und Zeitzone erfragt, dann die Mondbewegung"
# f, the folder, latitude and longitude of the photo without GPS, the zone
# of the photo without one.
answers f fotos/nacht 52.52 13.40 MEZ
wait_screen --min white=1000000 --min blue=1000 --min lightred=300 --min black=2000 --max lightgreen=0 \
    || fail "die Mondbewegung der Fotos erscheint nicht"
no_prompt=$(wait_prompt "" 0) && fail "unerwartete Eingabeaufforderung"

step "die Tasten: Mondbewegung, Effekt, vier Fotos, wieder die Mondbewegung"
key s
wait_shot Mondparallaxe01.bmp
for n in 02 03 04 05 06 07; do
    key s
    wait_shot "Mondparallaxe$n.bmp"
done
expect_shot Mondparallaxe02.bmp --min white=1000000 --min lightgreen=500 --min magenta=40 --max blue=0
expect_shot Mondparallaxe03.bmp "${PHOTO_VIEW[@]}"
expect_shot Mondparallaxe04.bmp "${PHOTO_VIEW[@]}"
# IMG_2200.jpg is text: its view gives the reason.
expect_shot Mondparallaxe05.bmp "${REFUSED_VIEW[@]}"
expect_shot Mondparallaxe06.bmp "${PHOTO_VIEW[@]}"
differ Mondparallaxe03.bmp Mondparallaxe04.bmp
differ Mondparallaxe04.bmp Mondparallaxe06.bmp
# The foot of the first chart named the refused photo; the rest is the same chart.
python3 "$CHECK" same "$WORK/Mondparallaxe01.bmp" "$WORK/Mondparallaxe07.bmp" \
    --region "0,0,$WIDTH,$((HEIGHT - 80))" || fail "nach den Fotos nicht wieder die Mondbewegung"

step "m speichert die Beobachtung der Fotos als Messdatei"
key m
wait_file "$WORK/Messwerte01.csv"
# Line 4: the first photo's site (its GPS position, as typed for the one
# without); lines 6 to 8: the photos' instants, the text file left out.
[ "$(sed -n '4p;6,8p' "$WORK/Messwerte01.csv" | tr '\n' ' ')" = \
  "52.52;13.4 16.02.2024;19:30:00 16.02.2024;21:00:00 16.02.2024;23:00:00 " ] ||
    fail "Messwerte01.csv hat nicht die Werte der Fotos: $(head -c 400 "$WORK/Messwerte01.csv")"

step "Esc und eingetippte Werte: die Fotos fallen aus dem Wechsel"
key Escape
answer n
answers "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" "" ""
wait_screen --min white=1000000 --min blue=1000 --min red=500 --max lightgreen=0 \
    || fail "die Mondbewegung der Vorgaben erscheint nicht"
for n in 08 09 10; do
    key s
    wait_shot "Mondparallaxe$n.bmp"
done
expect_shot Mondparallaxe10.bmp --min white=1000000 --min blue=1000 --max lightgreen=0 --max "$LIMB=0"
python3 "$CHECK" same "$WORK/Mondparallaxe08.bmp" "$WORK/Mondparallaxe10.bmp" ||
    fail "nach dem Effekt-Diagramm nicht wieder die Mondbewegung"

step "Strg+C beendet das Programm mit Status 0"
key ctrl+c
wait_exit 10 || fail "das Programm endet nicht nach Strg+C"
[ "$RC" = 0 ] || fail "Status $RC nach Strg+C"

echo "PASS: alle Fälle in ${SECONDS} s"
