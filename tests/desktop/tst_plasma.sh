#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built meter in a Plasma session on Wayland (KWin headless, plasmashell
# with its panel, system tray and notification service), the meter on Qt's
# Wayland platform as it chooses there. Checks that the meter starts without a
# message box, that its icon registers with Plasma's StatusNotifierWatcher,
# that the console comes with its corners cut away and no edge drawn around it
# (the desktop shows there, not red or black), that "Cacher" from the tray's
# menu takes the console off the screen and stores it hidden and "Montrer"
# brings it back, that a left click on the icon sends the month's figures to
# Plasma's notification service, and that a warning at 80 % of the package
# reaches it too and is noted as given. Every step waits for the window, pixel
# or message it needs, with a generous deadline. Screenshots go to the folder
# named by the third argument.
# Plasma's session runs as a user of its own: run by root, as nobody. Exits 77
# (skipped) when the tools are missing.
set -u
. "$(dirname "$0")/common.sh"
meter=$1 store=$2 shots=${3:-$PWD/plasma-shots}
activity_manager=/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
for tool in kwin_wayland plasmashell kded5 spectacle gdbus dbus-daemon dbus-monitor convert Xwayland "$activity_manager"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ "$(id -u)" = 0 ]; then
  user=nobody
  id -u "$user" >/dev/null 2>&1 && command -v setpriv >/dev/null || { echo "SKIP: no user to run Plasma as"; exit 77; }
  mkdir -p "$shots" && chown "$user" "$shots"
  as_user() { setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups env HOME=/tmp TMPDIR=/tmp "$@"; }
  as_user test -x "$meter" -a -x "$store" || { echo "SKIP: $user cannot run $meter"; exit 77; }
  exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
    env HOME=/tmp TMPDIR=/tmp bash "$0" "$meter" "$store" "$shots"
fi
mkdir -p "$shots"
work=$(mktemp -d)
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# What a Plasma session tells its programs (kded loads the tray's watcher only
# in a Plasma session of its own version).
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
# KWin draws with Mesa's software renderer, and lets any program take screenshots.
export LIBGL_ALWAYS_SOFTWARE=1 KWIN_COMPOSE=O2 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
pids=()
cleanup() { for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT

patience=60
failed=0 passed=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "pass: $what"; else echo "FAIL: $what"; failed=$((failed + 1)); return 1; fi
}
on_bus() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true; }

# The session: a bus of its own. plasmashell asks it for the splash screen,
# which it would start as a helper that waits for it and outlives the bus:
# here the splash screen is a program that ends at once.
mkdir "$work/services"
printf '[D-BUS Service]\nName=org.kde.KSplash\nExec=/bin/true\n' >"$work/services/org.kde.KSplash.service"
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <servicedir>$work/services</servicedir>
  <include>/usr/share/dbus-1/session.conf</include>
</busconfig>
EOF
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1)
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS=$bus_address
# KWin on a virtual 1280 x 800 output with XWayland. Its installed program
# carries a file capability (to raise its limits) that a container cannot
# grant, and would not start: a copy runs, which carries none. KWin starts the
# session's program once its displays are up: here one that says what they are.
mkdir "$work/bin"
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
printf '#!/bin/sh\necho "$WAYLAND_DISPLAY $DISPLAY" >%s/displays.new && mv %s/displays.new %s/displays\n' \
  "$work" "$work" "$work" >"$work/bin/session"
chmod +x "$work/bin/session"
"$work/bin/kwin_wayland" --virtual --xwayland --no-lockscreen --width 1280 --height 800 "$work/bin/session" \
  >"$work/kwin.log" 2>&1 &
pids+=($!)
wait_for "$patience" test -s "$work/displays" || { echo "FAIL: KWin did not start"; cat "$work/kwin.log"; exit 1; }
read -r wayland x11 <"$work/displays"
export WAYLAND_DISPLAY=$wayland DISPLAY=$x11

# Plasma: the activity manager, kded (it holds the StatusNotifierWatcher),
# and the shell with its panel, system tray and notification service.
"$activity_manager" >"$work/activities.log" 2>&1 &
pids+=($!)
kded5 >"$work/kded.log" 2>&1 &
pids+=($!)
plasmashell --no-respawn >"$work/plasmashell.log" 2>&1 &
pids+=($!)
tray_hosted() { watcher IsStatusNotifierHostRegistered | grep -q true; }
wait_for "$patience" tray_hosted || { echo "FAIL: Plasma hosts no tray"; tail -n 20 "$work/kded.log" "$work/plasmashell.log"; exit 1; }
wait_for "$patience" on_bus org.freedesktop.Notifications || { echo "FAIL: Plasma has no notification service"; exit 1; }
# The screen, taken once for every look at its pixels.
screen=$work/screen.png
snap() { spectacle -b -n -f -o "$screen" >/dev/null 2>&1 && [ -s "$screen" ]; }
pixels() { # x y ...: their colours on the screen just taken, by spaces
  local spec=
  while [ $# -ge 2 ]; do spec+="%[hex:p{$1,$2}]"; shift 2; [ $# -ge 2 ] && spec+=' '; done
  convert "$screen" -format "$spec" info: 2>/dev/null
}
desktop_at() { snap && [ "$(pixels "$1" "$2")" = "$desktop" ]; }
drawn_at() { local p; snap && p=$(pixels "$1" "$2") && [ -n "$p" ] && [ "$p" != "$desktop" ]; }

# The desktop in one known colour, for the pixels that must show it.
desktop=336699
wait_for "$patience" on_bus org.kde.plasmashell
gdbus call --session -d org.kde.plasmashell -o /PlasmaShell -m org.kde.PlasmaShell.evaluateScript "
  for (const d of desktops()) {
    d.wallpaperPlugin = 'org.kde.color';
    d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];
    d.writeConfig('Color', '#$desktop');
  }" >/dev/null
wait_for "$patience" desktop_at 640 400 || { echo "FAIL: the desktop is not in #$desktop"; exit 1; }

# The notifications sent on the session bus, as Plasma's service gets them.
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$work/notifications.log" 2>&1 &
pids+=($!)
wait_for "$patience" test -s "$work/notifications.log"
# notified TEXT: a notification from the meter whose text holds TEXT.
notified() { grep -A 4 'member=Notify' "$work/notifications.log" | grep -q -F "$1"; }
# The month's figures sent: their total, a notification's text.
figures_sent() { grep -c '^   string "Total : ' "$work/notifications.log"; }

# The windows KWin shows, from a script KWin runs: one line each of
# "pid x y width height minimized opacity caption", printed to KWin's log between markers.
windows_script=$work/windows.js
windows() {
  local mark=windows-$RANDOM$RANDOM id
  cat >"$windows_script" <<EOF
print("$mark");
for (const c of workspace.clientList())
  print(c.pid + " " + c.frameGeometry.x + " " + c.frameGeometry.y + " " + c.frameGeometry.width + " "
        + c.frameGeometry.height + " " + c.minimized + " " + c.opacity + " " + c.caption);
print("$mark-end");
EOF
  id=$(gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript "$windows_script" "$mark" |
    grep -o -E '[0-9]+') || return 1
  gdbus call --session -d org.kde.KWin -o "/$id" -m org.kde.kwin.Script.run >/dev/null
  wait_for 10 grep -q "$mark-end" "$work/kwin.log"
  gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript "$mark" >/dev/null
  sed -n "/$mark\$/,/$mark-end/p" "$work/kwin.log" | sed -e '1d;$d' -e 's/^js: //'
}
# The meter's console: its place and size on the screen, while it is shown.
console_of() { # pid
  windows | awk -v pid="$1" '$1 == pid && $4 == 250 && $5 == 101 && $6 == "false" { print $2, $3, $4, $5; exit }'
}
has_console() { [ -n "$(console_of "$1")" ]; }
no_console() { ! has_console "$1"; }
# Windows of the meter's other than the console (a message box).
other_windows() { windows | awk -v pid="$1" '$1 == pid && !($4 == 250 && $5 == 101)'; }
no_box() { [ -z "$(other_windows "$1")" ]; }

# strip X Y W H: the colours of a strip of the screen just taken, as
# "COUNT COLOUR" (the colour of its first pixel).
strip() { convert "$screen" -crop "$3x$4+$1+$2" +repage -format '%k %[hex:p{0,0}]' info: 2>/dev/null; }
# The console's corners, a pixel in, where the skin's rounded outline leaves
# the desktop, and the lines just outside its edges, all round: the desktop's
# colour all. In a band from two pixels outside the edges to two inside
# (where the skin's outline lies), nothing in the skin's red or a blank black.
cut_away() { # x y w h
  local x=$1 y=$2 w=$3 h=$4 p
  snap || return 1
  corners=$(pixels $((x + 1)) $((y + 1)) $((x + w - 2)) $((y + 1)) $((x + 1)) $((y + h - 2)) $((x + w - 2)) $((y + h - 2)))
  edges="$(strip $((x - 1)) $((y - 1)) $((w + 2)) 1), $(strip $((x - 1)) $((y + h)) $((w + 2)) 1),"
  edges+=" $(strip $((x - 1)) "$y" 1 "$h"), $(strip $((x + w)) "$y" 1 "$h")"
  red_or_black=$(convert "$screen" -crop "$((w + 4))x$((h + 4))+$((x - 2))+$((y - 2))" +repage \
    -fill "#$desktop" -draw "rectangle 4,4 $((w - 1)),$((h - 1))" \
    -fx '(r > 0.7 && g < 0.3 && b < 0.3) || r + g + b < 0.15' -format '%[fx:round(mean * w * h)]' info: 2>/dev/null)
  for p in $corners; do [ "$p" = "$desktop" ] || return 1; done
  [ "$edges" = "1 $desktop, 1 $desktop, 1 $desktop, 1 $desktop" ] && [ "$red_or_black" = 0 ]
}
# What there is to see when a check fails.
tell() {
  echo "  windows:"; windows | sed 's/^/    /'
  echo "  hidden stored: $(stored "$hidden")"
}

# The meter's icon in the tray, at the panel's right end left of the clock:
# the only thing there in colour (a blue dial), Plasma's own icons being grey.
icon_drawn() {
  snap && [ "$(convert "$screen" -crop 135x36+1000+760 +repage -fx 'b - r > 0.25' \
    -format '%[fx:round(mean * w * h)]' info: 2>/dev/null)" -gt 20 ] 2>/dev/null
}

# The meter, in a fresh data folder.
export DIALMETER_HOME=$work/meter
mkdir -p "$DIALMETER_HOME"
"$meter" >"$work/meter.log" 2>&1 &
pid=$!
pids+=($pid)
check "the icon registers with Plasma's StatusNotifierWatcher" wait_for "$patience" has_item
check "and is drawn in the panel's tray" wait_for "$patience" icon_drawn
check "the console comes" wait_for "$patience" has_console "$pid" || tell
console=$(console_of "$pid")
if [ -n "$console" ]; then
  read -r x y w h <<<"$console"
  echo "  the console stands at $x,$y (${w}x$h)"
  check "the console is drawn" wait_for "$patience" drawn_at $((x + w / 2)) $((y + h / 2))
  check "its corners and the lines beside its edges show the desktop (#$desktop), no red or black edge" \
    wait_for "$patience" cut_away "$x" "$y" "$w" "$h"
  echo "  corners: $corners; beside the edges (colours, first): $edges; red or black about the edges: $red_or_black"
  check "no message box at start" no_box "$pid" || tell
  cp "$screen" "$shots/console.png"

  tray_menu Cacher
  check "Cacher stores the console hidden" wait_for "$patience" is_stored "$hidden" True
  gone() { no_console "$pid" && desktop_at $((x + w / 2)) $((y + h / 2)); }
  check "and takes it off the screen" wait_for "$patience" gone || tell
  cp "$screen" "$shots/hidden.png"
  tray_menu Montrer
  check "Montrer brings it back" wait_for "$patience" has_console "$pid" || tell
  console=$(console_of "$pid")
  [ -n "$console" ] && read -r x y w h <<<"$console"
  check "on the screen" wait_for "$patience" drawn_at $((x + w / 2)) $((y + h / 2))
  check "and stores it shown" wait_for "$patience" is_stored "$hidden" False
  cp "$screen" "$shots/shown.png"

  # A left click on the icon: the month's figures, as a notification.
  before=$(figures_sent)
  activate_icon
  sent() { [ "$(figures_sent)" -gt "$before" ]; }
  check "a left click on the icon sends the month's figures to the notification service" wait_for "$patience" sent
  grep -A 6 'member=Notify' "$work/notifications.log" | tail -n 6 | sed 's/^/  /'
  snap && cp "$screen" "$shots/figures.png"
fi
kill -TERM "$pid"
check "SIGTERM ends the meter" wait_for "$patience" bash -c "! kill -0 $pid 2>/dev/null"

# A warning at 80 % of the package.
export DIALMETER_HOME=$work/warning
mkdir -p "$DIALMETER_HOME"
"$store" set 'SOFTWARE\Dialmeter\Options\Forfait' 20:00:00
"$store" set 'SOFTWARE\Dialmeter\Variables\Total' 17:00:00
"$meter" >"$work/warning.log" 2>&1 &
pid=$!
pids+=($pid)
check "the warning at 80 % reaches the notification service" wait_for "$patience" notified '80 %'
check "and is noted as given" wait_for "$patience" is_stored 'SOFTWARE\Dialmeter\Compte Rendu\Seuils' 80
warnings() { grep -A 4 'member=Notify' "$work/notifications.log" | grep -c -F '80 %'; }
check "once, in no window of the meter's own" eval '[ "$(warnings)" = 1 ] && no_box "$pid"' || tell
snap && cp "$screen" "$shots/warning.png"
kill -0 "$pid" 2>/dev/null || { echo "  the meter ended by itself:"; sed 's/^/  /' "$work/warning.log"; }
kill -TERM "$pid"
wait_for "$patience" bash -c "! kill -0 $pid 2>/dev/null"

[ "$failed" -eq 0 ] || for log in meter warning; do sed "s/^/  $log: /" "$work/$log.log"; done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
