#!/bin/bash
# Start-up to the window on the screen, and the resident memory once idle: Pelmora started with two
# files against a bare Qt 6 program showing one empty window (the baseline of the target), and against the
# same program showing one line of text (which pays the toolkit's text machinery as Pelmora does), all under
# the same private X server in the same run, in rotating order. The time runs from the start of the program to the server mapping its
# window, read by a stopwatch that waits on the server's events (bench/window_timer.cpp). Prints the
# medians, the time ratio and the memory difference.
# Usage: startup_bench.sh BUILD-DIR [RUNS]
set -euo pipefail

build=${1:?usage: startup_bench.sh BUILD-DIR [RUNS]}
runs=${2:-15}
pelmora=$build/app/Pelmora
bare=$build/bench/bare_window
text=$build/bench/text_window
timer=$build/bench/window_timer
for f in "$pelmora" "$bare" "$text" "$timer"; do
    [ -x "$f" ] || { echo "startup_bench: $f is not built" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "startup_bench: $tool is not installed" >&2; exit 1; }
done

# The end-to-end scripts' private X server, temporary home ($work, $home, $app) and clean-up.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/support/x11.sh"
bus_pid=
trap '[ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null; cleanup' EXIT

cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Starts a program through the stopwatch, which prints the program's process id and the microseconds to its
# first window on the screen (found by its process, whatever the locale); then waits for the program to use
# no processor time for 200 ms. Prints the microseconds to the window and the resident KiB once idle, then
# ends the program.
measure() {
    local timer_pid pid us before after code=0
    : >"$work/timer.out"
    "$timer" "$@" >"$work/timer.out" 2>>"$work/program.log" &
    timer_pid=$!
    # Only when this script learns the time waits on this loop, not the time itself.
    until [ -s "$work/timer.out" ]; do
        if ! kill -0 "$timer_pid" 2>/dev/null; then
            wait "$timer_pid" || code=$?
            [ "$code" -eq 2 ] && fail "$1 ended before its window showed: $(tail -5 "$work/program.log")"
            [ "$code" -eq 3 ] && fail "no window from $1 within 20 s"
            fail "the stopwatch could not time $1 (status $code)"
        fi
        sleep 0.05
    done
    read -r pid us <"$work/timer.out"
    after=$(cpu_ticks "$pid")
    for _ in $(seq 25); do
        before=$after
        sleep 0.2
        after=$(cpu_ticks "$pid")
        [ "$after" = "$before" ] && break
    done
    local rss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    kill "$pid" 2>/dev/null || true
    wait "$timer_pid" 2>/dev/null || true
    echo "$us $rss"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

start_x

# A desktop session has its bus: give the run one, so no program launches a bus of its own on the way. Its
# socket lies in the run's folder, so nothing stays in /tmp.
if command -v dbus-daemon >/dev/null; then
    dbus-daemon --session --address="unix:dir=$work" --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
    bus_pid=$(cat "$work/bus.pid")
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
fi

# Pelmora keeps its settings beside itself: a copy in a folder of its own, in a home of its own.
install_copy "$pelmora"
printf 'a' >"$work/a.txt"
printf 'b' >"$work/b.txt"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
export QT_QPA_PLATFORM=xcb PATH="$work/bin:$PATH"
unset XDG_CURRENT_DESKTOP

run_bare() { measure "$bare"; }
run_text() { measure "$text"; }
run_pelmora() { measure "$app/Pelmora" "$work/a.txt" "$work/b.txt"; }

# One untimed run of each fills the caches (fonts, shared libraries).
programs=(bare text pelmora)
for program in "${programs[@]}"; do
    "run_$program" >/dev/null
    : >"$work/$program"
done
# Each round starts with the next program, so none always follows the same one.
for i in $(seq "$runs"); do
    for j in 0 1 2; do
        program=${programs[$(((i + j) % 3))]}
        "run_$program" >>"$work/$program"
    done
done
[ -z "$(ls -A "$home/Desktop")" ] || fail "a run made a folder on the desktop"

bare_us=$(cut -d' ' -f1 "$work/bare" | median)
pelmora_us=$(cut -d' ' -f1 "$work/pelmora" | median)
text_us=$(cut -d' ' -f1 "$work/text" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
pelmora_kib=$(cut -d' ' -f2 "$work/pelmora" | median)

awk -v runs="$runs" -v b="$bare_us" -v t="$text_us" -v p="$pelmora_us" -v bk="$bare_kib" -v pk="$pelmora_kib" 'BEGIN {
    ratio = p / b
    diff = (pk - bk) / 1024
    printf "start-up to the window on the screen (time), resident memory once idle; median of %d runs under Xvfb\n", runs
    printf "  bare Qt window: %8.1f ms   %6.1f MiB resident\n", b / 1000, bk / 1024
    printf "  one text line:  %8.1f ms\n", t / 1000
    printf "  Pelmora:        %8.1f ms   %6.1f MiB resident\n", p / 1000, pk / 1024
    printf "  time ratio %.2f (target <= 1.25): %s\n", ratio, ratio <= 1.25 ? "met" : "MISSED"
    printf "  against the window with a line of text: %.2f; that window against the bare one: %.2f\n", p / t, t / b
    printf "  resident difference %+.1f MiB (target <= +15 MiB): %s\n", diff, diff <= 15 ? "met" : "MISSED"
}'
