#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two members of a shared data folder (mode 3775, fs.protected_regular=2): eve
# attacks, ann meters. As ann, the test checks that eve cannot make ann act
# with her rights, stop her counting or lose her seconds, nor make ann's tools
# print anything that runs:
#  - ann's store tool only reads a store at rest: no -wal/-shm is made;
#  - a journal eve made first for the year keeps none of ann's lines: they go
#    to ann's own state folder, and ann's report tool shows them;
#  - ann's meter keeps the umask it was started with;
#  - while eve holds the store's write lock, ann's meter stops at once on
#    SIGTERM and its seconds wait in ann's own file for the next start; killed
#    after more than a minute of lock it loses at most about a minute;
#  - a journal eve makes 20 GB long is read by ann's report tool within a
#    2 GB address space, which says it was cut;
#  - user names eve stores as a spreadsheet formula or with a terminal escape
#    come out of ann's tools inert;
#  - a store eve damaged is set aside by ann's meter under a name eve could
#    not plant a link at (nothing appears in ann's home), and one eve owns is
#    left where it is with a message naming eve;
#  - nothing of ann's is made or changed outside the shared folder and ann's
#    state folder.
# The programs come from BUILD-FOLDER/bin (copied where the test users can run
# them). Exits 77 (skipped) when not root or when a tool is missing.
#   tst_cousers.sh BUILD-FOLDER
set -u
build=$1
for tool in runuser useradd groupadd ip sqlite3 mkfifo truncate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "SKIP: making users needs root"; exit 77; }
group=dmtest-grp ann=dmco-ann eve=dmco-eve
for name in "$ann" "$eve"; do
  ! getent passwd "$name" >/dev/null || { echo "SKIP: user $name exists here; the test leaves it alone"; exit 77; }
done
! getent group "$group" >/dev/null || { echo "SKIP: group $group exists here; the test leaves it alone"; exit 77; }
protection=/proc/sys/fs/protected_regular
had_protection=$(cat "$protection" 2>/dev/null)

work=$(mktemp -d)
chmod 755 "$work"
shared=$work/shared
link=dmco$$
meters=() keeper=
cleanup() {
  exec 7>&- 2>/dev/null
  for session in "${meters[@]}"; do
    kill -KILL $(pgrep -P "$session") "$session" 2>/dev/null
  done
  [ -z "$keeper" ] || kill -KILL $(pgrep -P "$keeper") "$keeper" 2>/dev/null
  ip link delete "$link" 2>/dev/null
  [ -z "$had_protection" ] || echo "$had_protection" >"$protection" 2>/dev/null
  for user in "$ann" "$eve"; do userdel "$user" 2>/dev/null; done
  groupdel "$group" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
# eve's connection may end early (a refused statement): writing to it then fails, and is told.
trap '' PIPE

failed=0 passed=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}
wait_for() { # seconds, description, command...: polls until the command succeeds
  local limit=$1 what=$2 deadline=$((SECONDS + $1)); shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || { echo "FAIL: waited $limit s for $what"; failed=$((failed + 1)); return 1; }
    sleep 0.2
  done
  passed=$((passed + 1))
}

# The programs, where both users may run them.
mkdir -m 755 "$work/bin"
for program in dialmeter dialmeter-store dialmeter-report; do
  install -m 755 "$build/bin/$program" "$work/bin/" || { echo "FAIL: no $program in $build/bin"; exit 1; }
done
[ ! -d "$build/bin/lang" ] || cp -r "$build/bin/lang" "$work/bin/"
chmod -R a+rX "$work/bin"

# The shared folder, as the package makes it: root's, the group's to write,
# set-group-id and sticky.
echo 2 >"$protection" 2>/dev/null || { echo "SKIP: fs.protected_regular cannot be set here"; exit 77; }
groupadd "$group"
for user in "$ann" "$eve"; do
  useradd --no-create-home --home-dir "$work/$user" --groups "$group" "$user"
  # A fresh home, with the folders a planted link would aim at and the
  # toolkit's own runtime folder.
  mkdir -p "$work/$user/.config/autostart" "$work/$user/.cache" "$work/$user/run"
  chmod 700 "$work/$user/run"
  chown -R "$user:" "$work/$user"
done
install -d -o root -g "$group" -m 3775 "$shared"
home=$work/$ann
state=$home/state
year=$(date +%Y)
as() { # user, command...: runs as that user, with a bare environment and the shared folder
  local user=$1; shift
  # In the background, the job is runuser itself (with the program as its child).
  ${as_exec-} runuser -u "$user" -- env -i HOME="$work/$user" PATH=/usr/bin:/bin LANG=C.UTF-8 DIALMETER_HOME="$shared" \
    XDG_STATE_HOME="$work/$user/state" XDG_RUNTIME_DIR="$work/$user/run" QT_QPA_PLATFORM=offscreen "$@"
}
store() { as "$ann" "$work/bin/dialmeter-store" "$@"; }
report() { as "$ann" "$work/bin/dialmeter-report" "$@"; }
# What ann has outside the state folder (and the toolkit's font cache and runtime folder).
home_listing() {
  find "$home" -mindepth 1 \( -path "$state" -o -path "$home/run" -o -path "$home/.cache/fontconfig" \) -prune \
    -o -type d -printf '%P/\n' -o -printf '%P %y %s %T@\n' | sort
}
home_listing >"$work/home.before"

# ann's meter, started with umask 022, its output kept; meter_runs when it holds the shared folder.
meter_of() {
  local pid
  pid=$(head -n 1 "$shared/dialmeter.lock" 2>/dev/null) && [ -n "$pid" ] &&
    [ "$(stat -c %U "/proc/$pid" 2>/dev/null)" = "$ann" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = dialmeter ] &&
    echo "$pid"
}
meter_runs() { meter_of >/dev/null; }
start_meter() {
  : >"$work/meter.log"
  as_exec=exec as "$ann" bash -c 'umask 022 && exec "$0"' "$work/bin/dialmeter" >"$work/meter.log" 2>&1 &
  session=$!
  meters+=("$session")
}
let_pass() { # seconds: lets that much of ann's connection time pass (nothing to wait for)
  local until=$((SECONDS + $1))
  while [ $SECONDS -lt $until ]; do sleep 0.5; done
}
ends_within() { # seconds, process: whether it ends within that time
  timeout "$1" tail --pid="$2" -f /dev/null
}
meter_pid() { pgrep -P "$session" -x dialmeter; }
finish_meter() { # waits for ann's meter to end (killing it after 30 s); its status in $status
  ends_within 30 "$session" || kill -KILL $(meter_pid) "$session" 2>/dev/null
  wait "$session"
  status=$?
}
stop_meter() { # signal: ends ann's meter with that signal
  local pid
  pid=$(meter_pid) && kill "-$1" "$pid"
  finish_meter
}
total() { # ann's reading of the month's total, in seconds
  local text
  text=$(store get 'SOFTWARE\Dialmeter\Variables\Total') || return 1
  IFS=: read -r h m s <<<"$text"
  echo $((10#$h * 3600 + 10#$m * 60 + 10#$s))
}
total_at_least() { local t; t=$(total) && [ "$t" -ge "$1" ]; }
private_journal=$state/dialmeter/$year.txt
journal_says() { # word, count: ann's private journal has that many lines with that word
  local lines
  lines=$(grep -c -E " $ann +$1([[:space:]]|\$)" "$private_journal" 2>/dev/null)
  [ "${lines:-0}" -eq "$2" ]
}

# The link ann meters: a pair of virtual Ethernet links, named in the store.
ip link add "$link" type veth peer name "${link}p" && ip link set "${link}p" up ||
  { echo "FAIL: no virtual link can be made here"; exit 1; }
DIALMETER_HOME=$shared "$work/bin/dialmeter-store" set 'SOFTWARE\Dialmeter\Options\Interfaces' "$link"

# ann's store tool reads a store at rest and makes nothing.
before=$(ls -A "$shared")
check "ann's store tool reads a value" [ "$(store get 'SOFTWARE\Dialmeter\Options\Interfaces')" = "$link" ]
check "ann's store tool lists the store" grep -q "Interfaces	$link" <<<"$(store list)"
check "ann's get and list make no file in the shared folder: $(ls -A "$shared" | tr '\n' ' ')" \
  [ "$(ls -A "$shared")" = "$before" ]

# eve takes this year's journal before ann's first connection, and opens the
# store first (under fs.protected_regular=2 a member opens the store's -wal
# and -shm only when they are theirs or the folder owner's: eve waits for a
# moment when no meter runs). eve's connection reads commands from a pipe.
as "$eve" bash -c 'umask 022 && : >"$0"' "$shared/$year.txt"
mkfifo "$work/eve.sql"
as_exec=exec as "$eve" sqlite3 "$shared/registry.db" <"$work/eve.sql" >"$work/eve.out" 2>&1 &
keeper=$!
exec 7>"$work/eve.sql"
eve_does() { # flag, SQL...: eve's connection runs the SQL, then makes the flag in eve's home
  rm -f "$work/$eve/$1"
  local flag=$1; shift
  printf '%s\n' "$@" ".shell touch $work/$eve/$flag" >&7
  wait_for 10 "eve's connection to run $*" test -e "$work/$eve/$flag"
}
printf '%s\n' '.bail on' '.timeout 5000' >&7
eve_does opened 'SELECT count(*) FROM sqlite_master;'

# ann's meter meters the link; its journal lines go to ann's own file.
ip link set "$link" up
start_meter
wait_for 20 "ann's meter to hold the shared folder" meter_runs
wait_for 20 "ann's connection to open in her private journal" journal_says Connexion 1
pid=$(meter_pid)
check "the shared journal is still eve's, with none of ann's lines" \
  [ "$(stat -c '%U %s' "$shared/$year.txt")" = "$eve 0" ]
check "ann's meter keeps the umask it was started with: $(grep Umask "/proc/$pid/status")" \
  grep -q -x 'Umask:[[:space:]]*0022' "/proc/$pid/status"

# eve holds the store's write lock: ann's meter, stopped, ends at once and
# keeps its seconds in ann's own file.
eve_does locked 'BEGIN IMMEDIATE;'
let_pass 3 # seconds counted while the store refuses them
pid=$(meter_pid) && kill -TERM "$pid"
stop_started=$(date +%s%N)
check "ann's meter ends within 4 s of SIGTERM while eve holds the store" ends_within 4 "$pid"
echo "ann's meter ended $((($(date +%s%N) - stop_started) / 1000000)) ms after SIGTERM"
finish_meter
check "ann's meter stopped cleanly (status $status)" [ "$status" -eq 0 ]
unsaved=$state/dialmeter/unsaved-seconds
check "the seconds the store refused wait in ann's own file" [ "$(stat -c '%U %a' "$unsaved" 2>/dev/null)" = "$ann 600" ]
closing=$(tr -d '\r' <"$private_journal" | grep -E " $ann +Déconnexion" | tail -n 1 |
  grep -o -E '[0-9]+:[0-9]{2}:[0-9]{2} *$')
IFS=': ' read -r h m s <<<"$closing"
counted=$((10#${h:-0} * 3600 + 10#${m:-0} * 60 + 10#${s:-0}))
check "ann's meter counted seconds (closing line: $closing)" [ "$counted" -ge 3 ]
check "the store did not take them while eve held it (total $(total))" test "$(total)" -lt "$counted"
eve_does released 'COMMIT;'
ip link set "$link" down
start_meter
wait_for 10 "ann's next start to store the $counted seconds kept" total_at_least "$counted" ||
  echo "  the total is $(total) s"
wait_for 10 "the file of seconds to be taken" test ! -e "$unsaved"
stop_meter TERM

# Killed after more than a minute of eve's lock, ann's meter loses at most a minute.
before=$(total)
ip link set "$link" up
started=$SECONDS
start_meter
wait_for 20 "ann's meter to hold the shared folder" meter_runs
wait_for 20 "ann's second connection to open" journal_says Connexion 2
eve_does locked 'BEGIN IMMEDIATE;'
let_pass 70
check "ann's meter still runs under the lock" meter_runs
stop_meter KILL
killed=$SECONDS
eve_does released 'COMMIT;'
ip link set "$link" down
start_meter
lower=$((before + killed - started - 63))
wait_for 10 "ann's next start to hold all but a minute of the $((killed - started)) s counted" \
  total_at_least "$lower" || echo "  the total is $(total) s, was $before s"
check "no second is counted twice (total $(total), at most $((before + killed - started + 1)))" \
  test "$(total)" -le $((before + killed - started + 1))
stop_meter TERM
exec 7>&-
ends_within 10 "$keeper" || kill -KILL $(pgrep -P "$keeper") "$keeper"
keeper=

# eve's journal made 20 GB long: ann's report tool reads its beginning in a 2 GB
# address space and lists ann's connections from her own file.
as "$eve" truncate -s 20G "$shared/$year.txt"
as "$ann" bash -c 'ulimit -v 2000000 && exec "$0" connections' "$work/bin/dialmeter-report" \
  >"$work/report.out" 2>"$work/report.err"
status=$?
check "the report tool reads a 20 GB journal in 2 GB (status $status: $(cat "$work/report.err"))" [ "$status" -eq 0 ]
check "the report tool says the journal was cut" grep -q "$year.txt is longer than .* only its beginning is read" "$work/report.err"
check "the report tool lists ann's two connections from her own file: $(cat "$work/report.out")" \
  [ "$(grep -c -E " $ann *\$" "$work/report.out")" -eq 2 ]
as "$eve" truncate -s 0 "$shared/$year.txt"

# Names eve stores: a spreadsheet formula and a terminal escape.
formula='=HYPERLINK("http://x","y")'
escape=$'evil\e]0;owned\a\e[2J'
n=2
for name in "$formula" "$escape"; do
  as "$eve" "$work/bin/dialmeter-store" set "SOFTWARE\\Dialmeter\\User\\$n" "$name"
  as "$eve" "$work/bin/dialmeter-store" set "SOFTWARE\\Dialmeter\\Variables\\$name" 00:01:00
  n=$((n + 1))
done
csv=$(report months --format csv)
check "ann's CSV leads the formula with a quote: $csv" grep -q -F "\"'=HYPERLINK(\"\"http" <<<"$csv"
no_formula() { ! grep -q -E '(^|,)"?[=+@-]' <<<"$1"; }
check "ann's CSV has no cell that starts a formula" no_formula "$csv"
no_controls() { ! LC_ALL=C grep -q -P '[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]' "$1"; }
report months >"$work/months.out"
check "ann's table shows eve's name" grep -q 'evil' "$work/months.out"
check "ann's table holds no control character" no_controls "$work/months.out"
store list >"$work/list.out"
check "ann's store listing shows eve's name" grep -q 'evil' "$work/list.out"
check "ann's store listing holds no control character" no_controls "$work/list.out"

# A store eve damaged, with links planted at every aside name she can
# predict for the next minute, aiming into ann's home.
rm -f "$shared"/registry.db*
store set 'SOFTWARE\Dialmeter\Options\Interfaces' "$link"
check "ann made the new store" [ "$(stat -c %U "$shared/registry.db")" = "$ann" ]
as "$eve" dd if=/dev/zero of="$shared/registry.db" bs=1 count=100 conv=nocreat,notrunc status=none
cp "$shared/registry.db" "$work/damaged"
target=$home/.config/autostart/x.desktop
as "$eve" bash -c 'now=$(date +%s)
  for t in $(seq "$now" $((now + 60))); do
    for suffix in "" -wal -shm; do ln -s "$1" "$0.corrupt-$(date -d "@$t" +%Y%m%d-%H%M%S)$suffix"; done
  done' "$shared/registry.db" "$target"
before=$(ls -A "$shared")
store get 'SOFTWARE\Dialmeter\Options\Interfaces' >/dev/null 2>"$work/get.err"
status=$?
check "ann's store tool refuses the damaged store (status $status): $(cat "$work/get.err")" \
  grep -q 'cannot read the store' "$work/get.err"
check "ann's store tool ends with status 2 on the damaged store" [ "$status" -eq 2 ]
check "ann's store tool sets nothing aside" [ "$(ls -A "$shared")" = "$before" ]
start_meter
wait_for 20 "ann's meter to start on a fresh store" meter_runs
aside=$(find "$shared" -maxdepth 1 -type f -name 'registry.db.corrupt-*')
check "ann's meter set the damaged store aside under a name with a random part: $aside" \
  grep -q -x -E '.*/registry\.db\.corrupt-[0-9]{8}-[0-9]{6}-[0-9a-z]{13}' <<<"$aside"
check "what was set aside is the damaged store, renamed" cmp -s "$work/damaged" "$aside"
check "ann's meter says where the damaged store went" grep -q -F "$(basename "$aside")" "$work/meter.log"
check "nothing was written through eve's links" [ ! -e "$target" ]
stop_meter TERM

# A damaged store eve owns: ann cannot move it, says whose it is, changes nothing.
rm -f "$shared/registry.db" "$shared/registry.db-wal" "$shared/registry.db-shm"
as "$eve" bash -c 'umask 002 && head -c 4096 /dev/zero | tr "\0" x >"$0"' "$shared/registry.db"
cp "$shared/registry.db" "$work/damaged"
start_meter
check "ann's meter refuses eve's damaged store" ends_within 20 "$session"
finish_meter
check "ann's meter ends with an error (status $status)" [ "$status" -ne 0 ]
check "the message names eve and says an administrator may move it: $(cat "$work/meter.log")" \
  grep -q "appartient à $eve.*administrateur" "$work/meter.log"
check "eve's damaged store stays, still eve's" [ "$(stat -c %U "$shared/registry.db")" = "$eve" ]
check "eve's damaged store is unchanged" cmp -s "$work/damaged" "$shared/registry.db"
check "nothing else was set aside" [ "$(find "$shared" -maxdepth 1 -type f -name 'registry.db.corrupt-*' | wc -l)" -eq 1 ]

# Nothing of ann's outside the shared folder and her state folder.
home_listing >"$work/home.after"
check "ann's home is as it was, but for her state folder: $(diff "$work/home.before" "$work/home.after" | tr '\n' ' ')" \
  cmp -s "$work/home.before" "$work/home.after"
outside=$(find / /dev/shm /run -xdev \( -path "$home" -o -path "$shared" \) -prune -o -user "$ann" -print 2>/dev/null)
check "ann owns no file outside her home and the shared folder: $outside" [ -z "$outside" ]

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
