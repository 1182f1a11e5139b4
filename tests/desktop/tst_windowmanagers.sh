#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built meter under window managers that keep a window where they put it
# and wholly on the screen (mutter, KWin), each its own compositing manager, on
# Xvfb with a tray host: the console comes without taking the keyboard, a left
# click on the tray icon brings the pop-up; "Cacher" in the sliding style,
# refused by the window manager (or stopped at the screen's edge), leaves the
# console where it stands and fades it out, stored hidden once it is out of
# sight, and "Montrer" brings it back opaque in place; in the fading style it
# fades out in place; a console stored hidden comes up out of sight in either
# style. And under XFCE's window manager, which lets the console slide away,
# with its compositor on (sliding and fading as designed) and off (the fading
# style slides). Each window manager installed is tried in its own X server;
# the test is skipped (77) when none is. Every step waits for the window,
# property or value it needs, with a generous deadline. Screenshots go to the
# folder named by the third argument.
set -u
. "$(dirname "$0")/common.sh"
meter=$1 store=$2 shots=${3:-$PWD/windowmanager-shots}
for tool in Xvfb trayer xdotool xwininfo xprop xmessage import dbus-daemon python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
managers=()
command -v mutter >/dev/null && managers+=(mutter)
command -v kwin_x11 >/dev/null && managers+=(kwin)
command -v xfwm4 >/dev/null && managers+=(xfwm4)
[ ${#managers[@]} -gt 0 ] || { echo "SKIP: none of mutter, kwin_x11 and xfwm4 is installed"; exit 77; }
mkdir -p "$shots"
work=$(mktemp -d)
unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
pids=()
stop_all() { for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done; pids=(); }
trap 'stop_all; rm -rf "$work"' EXIT

patience=30

failed=0 passed=0
# A failure says where the console stands and what the store says.
check() { # description, command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); return; fi
  echo "FAIL: [$manager/$step] $what"
  [ -n "${console:-}" ] && echo "  the console: $(describe "$console")"
  failed=$((failed + 1))
  return 1
}

geometry() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}'; }
# The windows of that process with that size, visible ones only with --onlyvisible.
sized() { # [--onlyvisible] pid width height
  local w ww wh only=
  [ "$1" = --onlyvisible ] && { only=$1; shift; }
  for w in $(xdotool search $only --pid "$1" 2>/dev/null); do
    read -r _ _ ww wh <<<"$(geometry "$w")"
    [ "$ww" = "$2" ] && [ "$wh" = "$3" ] && { echo "$w"; return; }
  done
}
has_window() { [ -n "$(sized --onlyvisible "$@")" ]; }
has_console() { [ -n "$(sized "$1" 250 101)" ]; }
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
more_windows() { [ "$(windows_of "$1")" -gt "$2" ]; }
icon_of() {
  local w iw ih
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    read -r _ _ iw ih <<<"$(geometry "$w")"
    [ "$iw" -lt 64 ] && [ "$ih" -lt 64 ] && { echo "$w"; return; }
  done
}
has_icon() { [ -n "$(icon_of "$1")" ]; }
place_of() { local x y; read -r x y _ <<<"$(geometry "$1")"; echo "$x $y"; }
at_place() { [ "$(place_of "$1")" = "$2" ]; }
opacity() { xprop -id "$1" _NET_WM_WINDOW_OPACITY 2>/dev/null | awk '/= /{print $NF; found=1} END{if (!found) print "4294967295"}'; }
opaque() { [ "$(opacity "$1")" = 4294967295 ]; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# Out of sight: fully transparent, or taken off the screen.
out_of_sight() { [ "$(opacity "$1")" = 0 ] || ! viewable "$1"; }
shown() { viewable "$1" && opaque "$1"; }
transparent() { [ "$(opacity "$1")" = 0 ]; }
# The colour the screen shows at that point (what the compositing manager drew).
colour() { tail -n 1 | awk '{print $3}'; }
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | colour; }
# The colour at that point of the desktop taken before the meter started.
desktop_pixel() { convert "$work/$manager-desktop.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | colour; }
# The screen shows, at the middle of the console's face, the colour seen there
# while it was shown (face), or another one (gone).
face_shown() { [ "$(pixel "$1" "$2")" = "$3" ]; }
face_gone() { [ "$(pixel "$1" "$2")" != "$3" ]; }
# The screen shows another colour there than the desktop did, the same twice
# in a row (a window manager may animate the window's coming): kept in face.
face_drawn() {
  local first
  first=$(pixel "$1" "$2")
  [ "$first" != "$(desktop_pixel "$1" "$2")" ] && [ "$(pixel "$1" "$2")" = "$first" ] && face=$first
}
describe() {
  echo "at $(place_of "$1"), opacity $(opacity "$1"), $(xwininfo -id "$1" 2>/dev/null | awk '/Map State/{print $NF}')," \
    "stored hidden: $("$store" get "$hidden_key" 2>/dev/null)"
}
running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }
stops_cleanly() { kill -TERM "$1"; wait_for "$patience" ended "$1" && wait "$1" 2>/dev/null; }
hidden_key='SOFTWARE\Dialmeter\Options\Caché'
home() { step=$1; console=; export DIALMETER_HOME=$work/$manager/$1; mkdir -p "$DIALMETER_HOME"; }
options() {
  local pair
  for pair in "$@"; do "$store" set "SOFTWARE\\Dialmeter\\Options\\${pair%%=*}" "${pair#*=}" || return 1; done
}
# start_meter NAME: a meter on the data folder NAME, in meter_pid, once its
# console (shown or not) and its icon are there; the console in console.
start_meter() {
  "$meter" >"$work/$manager-$1.log" 2>&1 &
  meter_pid=$!
  pids+=($meter_pid)
  wait_for "$patience" has_icon "$meter_pid" && wait_for "$patience" has_console "$meter_pid" || return 1
  console=$(sized "$meter_pid" 250 101)
}
unmapped() { xwininfo -id "$1" 2>/dev/null | grep -q IsUnMapped; }
menu() { # pid keys...
  local pid=$1 before; shift
  before=$(windows_of "$pid")
  xdotool mousemove --window "$(icon_of "$pid")" 8 8 click 3
  wait_for "$patience" more_windows "$pid" "$before" || return 1
  xdotool key "$@"
}
# Whether a compositing manager owns the selection _NET_WM_CM_S0.
compositing() {
  python3 - <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]; x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]; x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_WM_CM_S0", 0)) else 1)
PY
}
not_compositing() { ! compositing; }
window_manager() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
tray_host() { [ -n "$(xdotool search --onlyvisible --name '^panel$' 2>/dev/null)" ]; }
work_window() { xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -n 1; }
has_work_window() { [ -n "$(work_window)" ]; }

# session NAME COMPOSITES COMMAND...: a fresh X server with a tray host, the
# user's window and that window manager, compositing itself (yes) or not (no).
session() {
  manager=$1 step=start console=
  local composites=$2 number
  shift 2
  mkdir -p "$shots/$manager" "$work/$manager/config"
  exec 3<> >(:)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/$manager-xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 10 number <&3 || { check "Xvfb starts" false; stop_all; return; }
  exec 3<&-
  export DISPLAY=:$number
  trayer --edge top --align right --widthtype pixel --width 60 --heighttype pixel --height 26 >"$work/$manager-trayer.log" 2>&1 &
  pids+=($!)
  wait_for "$patience" tray_host || { check "the tray host starts" false; stop_all; return; }
  # On a session bus of its own (the meters reach none), with its settings
  # in a folder of its own, drawn by the CPU.
  local bus
  dbus-daemon --session --nofork --print-address=4 4>"$work/$manager-bus" >/dev/null 2>&1 &
  pids+=($!)
  wait_for "$patience" test -s "$work/$manager-bus" || { check "a session bus starts" false; stop_all; return; }
  bus=$(head -n 1 "$work/$manager-bus")
  DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME=$work/$manager/config GSETTINGS_BACKEND=memory \
    LIBGL_ALWAYS_SOFTWARE=1 "$@" >"$work/$manager.log" 2>&1 &
  pids+=($!)
  if ! wait_for "$patience" window_manager || { [ "$composites" = yes ] && ! wait_for "$patience" compositing; }; then
    check "$manager starts as window manager (compositing: $composites)" false
    tail -n 20 "$work/$manager.log"
    stop_all
    return 1
  fi
  [ "$composites" = yes ] || check "$manager does not composite" not_compositing
  xmessage -geometry +100+300 "the user's work" >/dev/null 2>&1 &
  pids+=($!)
  wait_for "$patience" has_work_window && xdotool windowactivate --sync "$(work_window)"
}

# under_window_manager NAME COMMAND...: the checks under a window manager that
# keeps windows where it put them, compositing itself.
under_window_manager() {
  session "$1" yes "${@:2}" || return

  # The sliding style at the console's own place: the window manager keeps
  # it there, so it fades out where it stands, and out of sight it is stored
  # hidden. "Montrer" brings it back in place; the next "Cacher" fades.
  home slide
  options OldHideWay=True
  # The desktop without the console, to tell when the compositor has drawn it.
  import -window root "$work/$manager-desktop.png"
  check "the meter starts" start_meter slide || { stop_all; return; }
  check "the user's window keeps the keyboard" [ "$(xdotool getactivewindow 2>/dev/null)" = "$(work_window)" ]
  local place face x y
  place=$(place_of "$console")
  read -r x y <<<"$place"
  # A point of the console's plain face, left of its figures, read once the
  # screen shows something else there than the desktop did.
  x=$((x + 18)) y=$((y + 45))
  check "the screen shows the console" wait_for "$patience" face_drawn "$x" "$y"
  import -window root "$shots/$manager/slide-shown.png"
  menu "$meter_pid" Up Up Return
  check "Cacher puts the console out of sight" wait_for "$patience" out_of_sight "$console"
  check "the screen no longer shows it" wait_for "$patience" face_gone "$x" "$y" "$face"
  check "where it stood" at_place "$console" "$place"
  check "the store says it is hidden" wait_for "$patience" is_stored "$hidden_key" True
  import -window root "$shots/$manager/slide-hidden.png"
  menu "$meter_pid" Up Up Return
  check "Montrer brings it back opaque" wait_for "$patience" shown "$console"
  check "in place" at_place "$console" "$place"
  check "on the screen" wait_for "$patience" face_shown "$x" "$y" "$face"
  check "the store says it is shown" wait_for "$patience" is_stored "$hidden_key" False
  menu "$meter_pid" Up Up Return
  check "the next Cacher puts it out of sight" wait_for "$patience" out_of_sight "$console"
  check "without a move" at_place "$console" "$place"
  check "SIGTERM ends the meter" stops_cleanly "$meter_pid"

  # Stored hidden in the sliding style: out of sight once the window manager
  # has placed it; "Montrer" brings it back in place.
  home slide-hidden
  options OldHideWay=True Caché=True
  if check "a meter stored hidden starts" start_meter slide-hidden; then
    check "its console is out of sight" wait_for "$patience" out_of_sight "$console"
    check "the screen does not show it" wait_for "$patience" face_gone "$x" "$y" "$face"
    check "the store says it is hidden" is_stored "$hidden_key" True
    # Kept on screen, it is taken off it (the menu is found by the windows
    # it adds, so the console's own going comes first).
    check "and taken off the screen" wait_for "$patience" unmapped "$console"
    import -window root "$shots/$manager/slide-hidden-start.png"
    menu "$meter_pid" Up Up Return
    check "Montrer brings it back opaque" wait_for "$patience" shown "$console"
    check "at the console's place" at_place "$console" "$place"
    check "the store says it is shown" wait_for "$patience" is_stored "$hidden_key" False
  fi
  check "SIGTERM ends the meter" stops_cleanly "$meter_pid"

  # The sliding style away from the screen's edge (9000, 400 twips): moved
  # only as far as the edge, wholly on screen, the console comes back and
  # fades out where it stood.
  home slide-edge
  options OldHideWay=True X=9000 Y=400
  if check "the meter starts" start_meter slide-edge; then
    check "where it is stored to stand" wait_for "$patience" at_place "$console" "600 26"
    menu "$meter_pid" Up Up Return
    check "Cacher stopped at the screen's edge puts it out of sight" wait_for "$patience" out_of_sight "$console"
    check "back where it stood" at_place "$console" "600 26"
    check "the store says it is hidden" wait_for "$patience" is_stored "$hidden_key" True
  fi
  check "SIGTERM ends the meter" stops_cleanly "$meter_pid"

  # The fading style at a place of its own (9000, 400 twips): faded out and in
  # where it stands; stored hidden, it comes transparent there.
  home fade
  options OldHideWay=False X=9000 Y=400
  if check "the meter starts" start_meter fade; then
    check "where it is stored to stand" wait_for "$patience" at_place "$console" "600 26"
    menu "$meter_pid" Up Up Return
    check "Cacher fades the console out" wait_for "$patience" out_of_sight "$console"
    check "the screen no longer shows it" wait_for "$patience" face_gone 618 71 "$face"
    check "the store says it is hidden" wait_for "$patience" is_stored "$hidden_key" True
    check "where it stood" at_place "$console" "600 26"
    import -window root "$shots/$manager/fade-hidden.png"
    menu "$meter_pid" Up Up Return
    check "Montrer fades it in" wait_for "$patience" shown "$console"
    check "in place" at_place "$console" "600 26"
    check "the store says it is shown" wait_for "$patience" is_stored "$hidden_key" False
  fi
  check "SIGTERM ends the meter" stops_cleanly "$meter_pid"
  step=fade-hidden console=
  options Caché=True
  if check "a meter stored hidden starts" start_meter fade-hidden; then
    check "its console is out of sight" wait_for "$patience" out_of_sight "$console"
    check "where it is stored to stand" at_place "$console" "600 26"
    check "the screen does not show it" wait_for "$patience" face_gone 618 71 "$face"
    check "the store says it is hidden" is_stored "$hidden_key" True
    # A left click on the tray icon brings the pop-up, which takes no keyboard.
    xdotool mousemove --window "$(icon_of "$meter_pid")" 8 8 click 1
    check "a left click brings the pop-up" wait_for "$patience" has_window "$meter_pid" 235 49
    check "which takes no keyboard" [ "$(xdotool getactivewindow 2>/dev/null)" = "$(work_window)" ]
    import -window root "$shots/$manager/popup.png"
  fi
  check "SIGTERM ends the meter" stops_cleanly "$meter_pid"
  stop_all
}

# under_xfwm4 COMPOSITES: the checks under XFCE's window manager, which lets
# the console slide away (keeping a little more of it on screen than asked),
# with its compositor on or off; without it no fade shows, and the fading
# style slides.
under_xfwm4() {
  local composites=$1 name=xfwm4-$1 edge
  session "$name" "$composites" xfwm4 --compositor="$([ "$composites" = yes ] && echo on || echo off)" || return
  home slide
  options OldHideWay="$([ "$composites" = yes ] && echo True || echo False)"
  check "the meter starts" start_meter slide || { stop_all; return; }
  check "the user's window keeps the keyboard" [ "$(xdotool getactivewindow 2>/dev/null)" = "$(work_window)" ]
  local place x
  place=$(place_of "$console")
  read -r x _ <<<"$place"
  # Slid away: mostly off the screen's right edge (1024), opaque.
  slid_away() { local at; read -r at _ <<<"$(place_of "$console")"; [ "$at" -gt $((1024 - 40)) ] && [ "$at" -lt 1024 ]; }
  menu "$meter_pid" Up Up Return
  check "Cacher slides the console away" wait_for "$patience" slid_away
  check "opaque" opaque "$console"
  check "the store says it is hidden" wait_for "$patience" is_stored "$hidden_key" True
  import -window root "$shots/$manager/slid.png"
  menu "$meter_pid" Up Up Return
  # (xfwm4 maps a new window wholly on screen, 10 pixels left of the place
  # asked; moved later, it lets it overhang.)
  near_place() { local at; read -r at _ <<<"$(place_of "$console")"; [ "$at" -ge $((x - 10)) ] && [ "$at" -le $((x + 10)) ]; }
  check "Montrer slides it back" wait_for "$patience" near_place
  check "the store says it is shown" wait_for "$patience" is_stored "$hidden_key" False
  check "SIGTERM ends the meter" stops_cleanly "$meter_pid"
  if [ "$composites" = yes ]; then
    home fade
    options OldHideWay=False X=9000 Y=400
    if check "the meter starts" start_meter fade; then
      menu "$meter_pid" Up Up Return
      check "Cacher fades the console out" wait_for "$patience" transparent "$console"
      check "where it stood" at_place "$console" "600 26"
      check "the store says it is hidden" wait_for "$patience" is_stored "$hidden_key" True
      menu "$meter_pid" Up Up Return
      check "Montrer fades it in" wait_for "$patience" shown "$console"
      xdotool mousemove --window "$(icon_of "$meter_pid")" 8 8 click 1
      check "a left click brings the pop-up" wait_for "$patience" has_window "$meter_pid" 235 49
    fi
    check "SIGTERM ends the meter" stops_cleanly "$meter_pid"
  fi
  stop_all
}

for manager in "${managers[@]}"; do
  case $manager in
    xfwm4) under_xfwm4 yes; under_xfwm4 no ;;
    mutter) under_window_manager mutter mutter --x11 --replace --sm-disable ;;
    # Composited with OpenGL, the only way KWin composites.
    kwin) under_window_manager kwin env KWIN_COMPOSE=O2 kwin_x11 --replace ;;
  esac
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
