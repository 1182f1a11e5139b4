# SPDX-License-Identifier: GPL-3.0-or-later
# What the desktop tests share: waiting for a condition with a deadline, the
# store's values, and the meter's tray item driven over D-Bus as a panel
# drives it. Sourced by the tests, which name the store tool in `store`.

# wait_for SECONDS COMMAND...: true as soon as the command is, false at the deadline.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

stored() { "$store" get "$1" 2>/dev/null; }
is_stored() { [ "$(stored "$1")" = "$2" ]; }
hidden='SOFTWARE\Dialmeter\Options\Caché'

watcher() { gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
  -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null; }
# The items registered: the service, then the object path (some watchers put
# an @ between them).
items() { watcher RegisteredStatusNotifierItems | grep -o "'[^']*'" | tr -d "'" | sed 's|@/|/|'; }
has_item() { [ -n "$(items)" ]; }
# The icon clicked with the left button, as the panel tells it.
activate_icon() {
  local item
  item=$(items | head -n 1) && [ -n "$item" ] &&
    gdbus call --session -d "${item%%/*}" -o "/${item#*/}" -m org.kde.StatusNotifierItem.Activate 0 0 >/dev/null
}
# tray_menu ENTRY: clicks an entry of the icon's menu, as the panel does when
# it is clicked in the menu it draws.
tray_menu() {
  local item service path id
  item=$(items | head -n 1) && [ -n "$item" ] || return 1
  service=${item%%/*} path=/${item#*/}
  path=$(gdbus call --session -d "$service" -o "$path" -m org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem Menu | grep -o "'/[^']*'" | tr -d "'")
  id=$(gdbus call --session -d "$service" -o "$path" -m com.canonical.dbusmenu.GetLayout -- 0 -1 '[]' |
    grep -o -P "\(\d+, \{[^}]*'label': <'$1'>, 'visible': <true>" | grep -o -P '^\(\d+' | tr -d '(')
  [ -n "$id" ] && gdbus call --session -d "$service" -o "$path" -m com.canonical.dbusmenu.Event -- \
    "$id" clicked '<0>' 0 >/dev/null
}
