#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built meter in a GNOME Shell session (headless, Wayland, one virtual
# monitor), on Qt's Wayland platform: once as GNOME comes, without a panel for
# tray icons, and once with the AppIndicator extension, which gives it one.
# Each run checks that the meter opens no box at start (without a tray it says
# so once, by a notification; with one its icon registers with the
# extension's StatusNotifierWatcher), that the console comes with its corners
# cut away (the desktop shows there, not red or black), and what "Cacher" does:
# with a tray it takes the console off the screen and stores it hidden, and
# "Montrer" brings it back; without one it is refused, as the console is then
# the only way to the menu. With the tray, a left click on the icon shows the
# month's figures as a notification. Every step waits for the window, pixel,
# value or notification it needs, with a generous deadline.
# The test's own extension (gnome-probe@dialmeter, beside this script) tells
# where the windows stand, reads pixels, takes screenshots and lists the
# notifications the shell has shown; it gives the shell a virtual pointer and
# keyboard. Screenshots go to the folder named by the third argument.
# Run by root, the session runs as nobody. Exits 77 (skipped) when the tools
# are missing.
set -u
. "$(dirname "$0")/common.sh"
meter=$1 store=$2 shots=${3:-$PWD/gnome-shots}
appindicator=ubuntu-appindicators@ubuntu.com
for tool in gnome-shell gjs gsettings gdbus dbus-daemon dbus-monitor convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -d "/usr/share/gnome-shell/extensions/$appindicator" ] || { echo "SKIP: the AppIndicator extension is not installed"; exit 77; }
if [ "$(id -u)" = 0 ]; then
  user=nobody
  id -u "$user" >/dev/null 2>&1 && command -v setpriv >/dev/null || { echo "SKIP: no user to run GNOME Shell as"; exit 77; }
  mkdir -p "$shots" && chown "$user" "$shots"
  as_user() { setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env HOME=/tmp TMPDIR=/tmp "$@"; }
  as_user test -x "$meter" -a -x "$store" || { echo "SKIP: $user cannot run $meter"; exit 77; }
  exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env HOME=/tmp TMPDIR=/tmp bash "$0" "$meter" "$store" "$shots"
fi
mkdir -p "$shots"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
# No GPU here: Mesa's software renderer.
export LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/gnome-shell/extensions"
cp -r "$here/gnome-probe@dialmeter" "$XDG_DATA_HOME/gnome-shell/extensions/"
pids=()
cleanup() { for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

patience=30
failed=0 passed=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "pass: $what"; else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

probe() { # METHOD ARGUMENTS...
  local method=$1; shift
  gdbus call --session -d org.dialmeter.ShellProbe -o /org/dialmeter/ShellProbe -m "org.dialmeter.ShellProbe.$method" "$@" 2>/dev/null
}
desktop=336699
# session NAME EXTENSIONS: a session bus, an empty system bus (the shell asks
# it for logind, accounts and the like, and copes with no answer) and GNOME
# Shell on a 1280 x 800 monitor, the desktop one plain colour, animations off,
# and no Xwayland (the meter runs on Wayland); back once the probe answers and
# the overview GNOME starts in is closed.
session() {
  local name=$1 extensions=$2 bus_pid system_pid
  export XDG_RUNTIME_DIR=$work/$name-runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  { read -r DBUS_SYSTEM_BUS_ADDRESS; read -r system_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SYSTEM_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
  session_pids=("$system_pid" "$bus_pid")
  pids+=("$system_pid" "$bus_pid")
  # The settings go to dconf, on this bus, in this run's home.
  gsettings set org.gnome.shell enabled-extensions "$extensions" &&
    gsettings set org.gnome.desktop.background picture-uri '' &&
    gsettings set org.gnome.desktop.background picture-uri-dark '' &&
    gsettings set org.gnome.desktop.background color-shading-type solid &&
    gsettings set org.gnome.desktop.background primary-color "#$desktop" &&
    gsettings set org.gnome.desktop.interface enable-animations false ||
    { echo "FAIL: $name: GNOME's settings cannot be written"; return 1; }
  gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 >"$work/$name-shell.log" 2>&1 &
  session_pids+=("$!")
  pids+=("$!")
  wait_for "$patience" probe HideOverview >/dev/null || { echo "FAIL: $name: GNOME Shell did not start"; cat "$work/$name-shell.log"; return 1; }
  overview_closed() { probe HideOverview | grep -q true; }
  wait_for "$patience" overview_closed || { echo "FAIL: $name: the overview stays open"; return 1; }
  export WAYLAND_DISPLAY=wayland-0
}
end_session() {
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do kill "${session_pids[i]}" 2>/dev/null; wait "${session_pids[i]}" 2>/dev/null; done
}

# The meter's windows, as the shell places them: "x y width height" each, those shown.
windows_of() { # pid
  probe Windows "$1" | grep -o -P '\(true, -?\d+, -?\d+, \d+, \d+\)' | tr -d '(),' | cut -d' ' -f2-
}
console_of() { windows_of "$1" | grep -m 1 ' 250 101$'; }
has_console() { [ -n "$(console_of "$1")" ]; }
only_console() { [ "$(windows_of "$1")" = "$(console_of "$1")" ]; }
pixel() { probe Pixel "$1" "$2" | grep -o -P '[0-9a-f]{6}'; }
desktop_at() { [ "$(pixel "$1" "$2")" = "$desktop" ]; }
drawn_at() { local p; p=$(pixel "$1" "$2") && [ -n "$p" ] && [ "$p" != "$desktop" ]; }
# The corners' colours, a pixel in, where the skin's rounded outline leaves
# the desktop: cut away when each is the desktop's.
cut_away() { # x y w h
  local x=$1 y=$2 w=$3 h=$4
  corners="$(pixel $((x + 1)) $((y + 1))) $(pixel $((x + w - 2)) $((y + 1))) $(pixel $((x + 1)) $((y + h - 2))) $(pixel $((x + w - 2)) $((y + h - 2)))"
  [ "$corners" = "$desktop $desktop $desktop $desktop" ]
}
shot() { probe Screenshot "$shots/$1.png" >/dev/null; }
# The extension's icons stand in the top bar left of the system menu: one
# colour there without an icon, many with one.
icon_drawn() {
  probe Screenshot "$work/bar.png" >/dev/null &&
    [ "$(convert "$work/bar.png" -crop 100x30+1130+1 -format '%k' info: 2>/dev/null)" -gt 8 ] 2>/dev/null
}
# The notifications the shell has shown whose title and text hold these words.
notified() { probe Notified "$1" | grep -o -P '\d+(?=,\))'; }
is_notified() { [ "$(notified "$1")" = "${2:-1}" ]; }
# "Cacher" from the console's own menu: a right click on it, then the last
# entry but one.
console_menu_hide() { # x y h
  probe PointerTo "$(($1 + 19))" "$(($2 + $3 - 10))" >/dev/null && probe PointerTo "$(($1 + 20))" "$(($2 + $3 - 10))" >/dev/null &&
    probe Click 3 >/dev/null || return 1
  wait_for "$patience" drawn_at $(($1 + 60)) $(($2 + $3 + 30)) || return 1
  probe Key Up >/dev/null && probe Key Up >/dev/null || return 1
  # The entry chosen, for the eye.
  shot "$name-menu"
  probe Key Return >/dev/null
}

# run NAME EXTENSIONS: the checks in a session with these extensions enabled.
run() {
  local name=$1 extensions=$2 pid console x y w h
  echo "-- $name (extensions $extensions)"
  session "$name" "$extensions" || { failed=$((failed + 1)); end_session; return; }
  local tray=false
  [[ $extensions = *"$appindicator"* ]] && tray=true
  if $tray; then
    host_registered() { watcher IsStatusNotifierHostRegistered | grep -q true; }
    check "$name: the extension's StatusNotifierWatcher comes" wait_for "$patience" host_registered
  fi
  export DIALMETER_HOME=$work/$name
  mkdir -p "$DIALMETER_HOME"
  # A month's total to find in the notification of the month's figures.
  "$store" set 'SOFTWARE\Dialmeter\Variables\Total' 12:34:56
  "$meter" >"$work/$name.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  check "$name: the console comes" wait_for "$patience" has_console "$pid"
  console=$(console_of "$pid")
  if $tray; then
    check "$name: the icon registers with the extension's watcher" wait_for "$patience" has_item
    check "$name: and is drawn in the top bar" wait_for "$patience" icon_drawn
  else
    check "$name: the meter says once, by a notification, that there is no notification area" \
      wait_for "$patience" is_notified 'zone de notification'
  fi
  check "$name: and opens no other window" only_console "$pid"
  if [ -n "$console" ]; then
    read -r x y w h <<<"$console"
    echo "  $name: the console stands at $x,$y (${w}x$h)"
    check "$name: the console is drawn" wait_for "$patience" drawn_at $((x + w / 2)) $((y + h / 2))
    check "$name: the console's corners show the desktop (#$desktop), not red or black" \
      wait_for "$patience" cut_away "$x" "$y" "$w" "$h"
    echo "  $name: corners $corners"
    shot "$name-console"
    gone() { ! has_console "$pid" || desktop_at $((x + w / 2)) $((y + h / 2)); }
    if $tray; then
      tray_menu Cacher
      check "$name: Cacher stores the console hidden" wait_for "$patience" is_stored "$hidden" True
      check "$name: and takes it off the screen" wait_for "$patience" gone
      shot "$name-hidden"
      tray_menu Montrer
      check "$name: Montrer brings it back" wait_for "$patience" has_console "$pid"
      check "$name: on the screen" wait_for "$patience" drawn_at $((x + w / 2)) $((y + h / 2))
      check "$name: and stores it shown" wait_for "$patience" is_stored "$hidden" False
      shot "$name-shown"
      activate_icon
      check "$name: a left click on the icon shows the month's figures in a notification" \
        wait_for "$patience" is_notified 12:34:56
      shot "$name-figures"
    else
      check "$name: a right click on the console opens its menu" console_menu_hide "$x" "$y" "$h"
      # Refused: the menu closes, and the console stays where it stood.
      menu_closed() { desktop_at $((x + 60)) $((y + h + 30)); }
      check "$name: Cacher closes the menu" wait_for "$patience" menu_closed
      check "$name: and leaves the console on the screen" has_console "$pid"
      check "$name: drawn" drawn_at $((x + w / 2)) $((y + h / 2))
      check "$name: and stored shown" is_stored "$hidden" False
      shot "$name-refused"
      check "$name: the notification was shown once" is_notified 'zone de notification' 1
    fi
  fi
  kill -0 "$pid" 2>/dev/null || { echo "  the meter ended by itself:"; sed 's/^/  /' "$work/$name.log"; }
  kill -TERM "$pid"
  check "$name: SIGTERM ends the meter" wait_for "$patience" bash -c "! kill -0 $pid 2>/dev/null"
  end_session
}

run no-tray "['gnome-probe@dialmeter']"
run tray "['gnome-probe@dialmeter', '$appindicator']"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
