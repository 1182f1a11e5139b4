#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built meter in a sway session (headless), with waybar as panel and tray,
# and no notification service: once on Qt's Wayland platform, once on XWayland.
# Each run checks that the console comes with its corners cut away (the desktop
# shows there, not red or black), that its icon registers with waybar's
# StatusNotifierWatcher and is drawn in the bar, that the window the user works
# in keeps the keyboard (told, not checked: sway decides), that "Cacher" from the console's menu takes the console
# off the screen and stores it hidden and "Montrer" from the tray's menu brings
# it back, that a left click on the icon shows the pop-up, and that a warning at 80 % of the package reaches the user all the
# same. Every step waits for the window, pixel or value it needs, with a
# generous deadline. Screenshots go to the folder named by the third argument.
# sway refuses to run as root: run by root, the session runs as nobody. Exits
# 77 (skipped) when the tools are missing.
set -u
. "$(dirname "$0")/common.sh"
meter=$1 store=$2 shots=${3:-$PWD/sway-shots}
# Qt's platform for the native run: the meter's own choice unless given, in an
# environment that offers both Wayland and XWayland as a sway session does.
native_platform=${NATIVE_PLATFORM-}
for tool in sway swaymsg waybar grim wtype foot jq convert gdbus dbus-daemon python3 Xwayland; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ "$(id -u)" = 0 ]; then
  user=nobody
  id -u "$user" >/dev/null 2>&1 && command -v setpriv >/dev/null || { echo "SKIP: no user to run sway as"; exit 77; }
  mkdir -p "$shots" && chown "$user" "$shots"
  as_user() { setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env HOME=/tmp TMPDIR=/tmp "$@"; }
  as_user test -x "$meter" -a -x "$store" || { echo "SKIP: $user cannot run $meter"; exit 77; }
  exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    env HOME=/tmp TMPDIR=/tmp NATIVE_PLATFORM="$native_platform" bash "$0" "$meter" "$store" "$shots"
fi
mkdir -p "$shots"
here=$(dirname "$0")
work=$(mktemp -d)
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS SWAYSOCK
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
pids=()
cleanup() { for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

patience=30
failed=0 passed=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "pass: $what"; else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

# The session: a bus of its own, sway on a 1024 x 768 output of a known colour.
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS=$bus_address
desktop=336699
cat >"$work/sway.conf" <<EOF
output * resolution 1024x768 bg #$desktop solid_color
xwayland enable
for_window [app_id="dialmeter-work"] floating enable, resize set 300 200, move position 20 520
EOF
sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
ipc_socket() { SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n 1) && [ -S "$SWAYSOCK" ]; }
wait_for "$patience" ipc_socket || { echo "FAIL: sway did not start"; cat "$work/sway.log"; exit 1; }
export SWAYSOCK
# The displays sway gives its clients.
swaymsg -q exec "echo \$WAYLAND_DISPLAY \$DISPLAY >$work/displays"
wait_for "$patience" test -s "$work/displays" || { echo "FAIL: sway runs nothing"; exit 1; }
read -r wayland x11 <"$work/displays"
export WAYLAND_DISPLAY=$wayland
tree() { swaymsg -t get_tree; }

# Input: sway's seat has no devices headless, and its clients get neither a
# pointer nor a keyboard; a virtual pointer and a virtual keyboard (held by a
# wtype that waits) give it both. The keys are typed by other wtypes.
python3 "$here/virtual_pointer.py" >"$work/pointer.log" 2>&1 &
pids+=($!)
wtype -s 4000000 -k Shift_L &
pids+=($!)
seat_complete() { [ "$(swaymsg -t get_seats | jq '.[0].capabilities')" = 3 ]; }
wait_for "$patience" seat_complete || { echo "FAIL: no virtual input"; cat "$work/pointer.log"; exit 1; }
# click X Y BUTTON: the pointer comes to the place from beside it (a window
# mapped under a still pointer is not entered) and clicks there.
click() {
  swaymsg -q seat - cursor set "$(($1 - 1))" "$2" && swaymsg -q seat - cursor set "$1" "$2" &&
    swaymsg -q seat - cursor press "$3" && swaymsg -q seat - cursor release "$3"
}

# waybar, its tray on the right of a plain bar.
cat >"$work/waybar.json" <<EOF
{ "layer": "top", "position": "top", "height": 26, "modules-right": ["tray"], "tray": { "icon-size": 18 } }
EOF
echo 'window#waybar { background: #202020; }' >"$work/waybar.css"
waybar -c "$work/waybar.json" -s "$work/waybar.css" >"$work/waybar.log" 2>&1 &
pids+=($!)
wait_for "$patience" watcher IsStatusNotifierHostRegistered >/dev/null || { echo "FAIL: waybar hosts no tray"; cat "$work/waybar.log"; exit 1; }

# The window the user works in, small, away from the meter's windows.
foot --app-id dialmeter-work cat >"$work/foot.log" 2>&1 &
pids+=($!)
focused() { tree | jq -r '.. | objects | select(.focused? == true) | "\(.app_id // .window_properties.class // .name) (pid \(.pid))"'; }
work_focused() { [[ "$(focused)" = "dialmeter-work "* ]]; }
wait_for "$patience" work_focused || { echo "FAIL: foot did not start"; cat "$work/foot.log"; exit 1; }

# The meter's console: its place and size on the screen, while it is mapped.
console_of() { # pid
  tree | jq -r --argjson pid "$1" '.. | objects | select(.pid? == $pid and .window_rect.width == 250 and .window_rect.height == 101)
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' | head -n 1
}
has_console() { [ -n "$(console_of "$1")" ]; }
no_console() { ! has_console "$1"; }
# A window of the meter's other than its console (a message box), drawn: a
# box is wider than the console, and its left edge lies beside it.
box_drawn() { # pid
  local bx by bw bh
  read -r bx by bw bh < <(tree | jq -r --argjson pid "$1" '.. | objects | select(.pid? == $pid and .window_rect?
    and (.window_rect.width != 250 or .window_rect.height != 101))
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' | head -n 1)
  [ -n "${bh:-}" ] && drawn_at $((bx + 5)) $((by + bh / 2))
}
pixel() { grim -g "$1,$2 1x1" - 2>/dev/null | convert - -format '%[hex:p{0,0}]' info: 2>/dev/null; }
desktop_at() { [ "$(pixel "$1" "$2")" = "$desktop" ]; }
drawn_at() { local p; p=$(pixel "$1" "$2") && [ -n "$p" ] && [ "$p" != "$desktop" ]; }
# The corners' colours, a pixel in, where the skin's rounded outline leaves
# the desktop: cut away when none is the skin's red or a blank black.
cut_away() { # x y w h
  local x=$1 y=$2 w=$3 h=$4
  corners="$(pixel $((x + 1)) $((y + 1))) $(pixel $((x + w - 2)) $((y + 1))) $(pixel $((x + 1)) $((y + h - 2))) $(pixel $((x + w - 2)) $((y + h - 2)))"
  ! grep -q -i -E 'ff0000|000000' <<<"$corners"
}
# The tray at the bar's right end: one colour without an icon, many with one.
icon_drawn() { [ "$(grim -g "984,0 40x26" - 2>/dev/null | convert - -format '%k' info: 2>/dev/null)" -gt 8 ] 2>/dev/null; }
has_popup() { # pid
  [ -n "$(tree | jq -r --argjson pid "$1" '.. | objects | select(.pid? == $pid and .window_rect.width == 235
    and .window_rect.height == 49) | .id')" ]
}

# run NAME PLATFORM: the checks with the meter on that Qt platform (the meter's
# own choice when empty).
run() {
  local name=$1 platform=$2 pid console x y w h
  export DIALMETER_HOME=$work/$name
  mkdir -p "$DIALMETER_HOME"
  echo "-- $name (QT_QPA_PLATFORM=${platform:-unset})"
  swaymsg -q "[app_id=dialmeter-work] focus"
  if [ -n "$platform" ]; then
    QT_QPA_PLATFORM=$platform DISPLAY=$x11 "$meter" >"$work/$name.log" 2>&1 &
  else
    DISPLAY=$x11 "$meter" >"$work/$name.log" 2>&1 &
  fi
  pid=$!
  pids+=($pid)
  check "$name: the console comes" wait_for "$patience" has_console "$pid"
  console=$(console_of "$pid")
  if [ -n "$console" ]; then
    read -r x y w h <<<"$console"
    check "$name: the icon registers with waybar's watcher" wait_for "$patience" has_item
    check "$name: and is drawn in the bar" wait_for "$patience" icon_drawn
    check "$name: the console is drawn" wait_for "$patience" drawn_at $((x + w / 2)) $((y + h / 2))
    check "$name: the console's corners show the desktop (#$desktop), not red or black" \
      wait_for "$patience" cut_away "$x" "$y" "$w" "$h"
    echo "  $name: corners $corners"
    # sway gives every new window the keyboard, whatever it asks for (a user's
    # `no_focus` rule keeps it): said, not checked.
    echo "  $name: the keyboard is with $(focused)"
    grim "$shots/$name-console.png"

    # "Cacher" from the console's menu (its last entry but one); the menu
    # opens down and right of the pointer, over the desktop.
    click $((x + 20)) $((y + h - 10)) button3
    if check "$name: a right click on the console opens its menu" wait_for "$patience" drawn_at $((x + 60)) $((y + h + 30)); then
      grim "$shots/$name-menu.png"
      wtype -k Up -k Up -k Return
    fi
    check "$name: Cacher stores the console hidden" wait_for "$patience" is_stored "$hidden" True
    gone() { no_console "$pid" || desktop_at $((x + w / 2)) $((y + h / 2)); }
    check "$name: and takes it off the screen" wait_for "$patience" gone
    grim "$shots/$name-hidden.png"
    tray_menu Montrer
    check "$name: Montrer from the tray brings it back" wait_for "$patience" has_console "$pid"
    check "$name: on the screen" wait_for "$patience" drawn_at $((x + w / 2)) $((y + h / 2))
    check "$name: and stores it shown" wait_for "$patience" is_stored "$hidden" False
    grim "$shots/$name-shown.png"
    # A left click on the icon: the month's figures, in the pop-up (no
    # notification service runs), where sway places it. (On XWayland the
    # pop-up is a window sway does not list.)
    if [ "$platform" != xcb ]; then
      activate_icon
      check "$name: a left click on the icon shows the pop-up" wait_for "$patience" has_popup "$pid"
    fi
  fi
  kill -TERM "$pid"
  check "$name: SIGTERM ends the meter" wait_for "$patience" bash -c "! kill -0 $pid 2>/dev/null"

  # A warning at 80 % of the package, with no notification service.
  export DIALMETER_HOME=$work/$name-warning
  mkdir -p "$DIALMETER_HOME"
  "$store" set 'SOFTWARE\Dialmeter\Options\Forfait' 20:00:00
  "$store" set 'SOFTWARE\Dialmeter\Variables\Total' 17:00:00
  if [ -n "$platform" ]; then
    QT_QPA_PLATFORM=$platform DISPLAY=$x11 "$meter" >"$work/$name-warning.log" 2>&1 &
  else
    DISPLAY=$x11 "$meter" >"$work/$name-warning.log" 2>&1 &
  fi
  pid=$!
  pids+=($pid)
  wait_for "$patience" has_console "$pid"
  check "$name: the warning is noted as given" \
    wait_for "$patience" is_stored 'SOFTWARE\Dialmeter\Compte Rendu\Seuils' 80
  check "$name: and shown in a window of the meter's" wait_for "$patience" box_drawn "$pid"
  grim "$shots/$name-warning.png"
  kill -0 "$pid" 2>/dev/null || { echo "  the meter ended by itself:"; sed 's/^/  /' "$work/$name-warning.log"; }
  kill -TERM "$pid"
  wait_for "$patience" bash -c "! kill -0 $pid 2>/dev/null"
  grep -q 'forfait' "$work/$name-warning.log" && sed 's/^/  meter: /' "$work/$name-warning.log"
}

run wayland "$native_platform"
run xwayland xcb

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
