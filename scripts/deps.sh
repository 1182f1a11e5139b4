# Sourced by the other scripts: installs the Debian packages named in its
# arguments that are not installed yet (as root, or through sudo).
install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The chart program draws with Qt Charts (which needs Qt OpenGL to build) and
# saves SVG with Qt SVG. The meter's windows need the fonts and Qt translations
# its package depends on.
BUILD_PACKAGES=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev libxcb1-dev libsqlite3-dev libbenchmark-dev fonts-liberation fonts-dejavu-core qt6-translations-l10n)
# faketime moves the meter's clock in the end-to-end tests; the desktop test
# runs the meter on Xvfb with a window manager, a compositing manager and a tray
# host; the Wayland test
# runs it under weston (with XWayland, and Qt's Wayland platform) on a private
# session bus (dbus-run-session). The sway test runs sway headless with waybar
# as panel and tray, a foot terminal as the user's window, wtype and Python (a
# virtual pointer through libwayland-client) as input, grim for screenshots, and
# reads sway's tree with jq and the session bus with gdbus. The window
# managers' test runs it under mutter and KWin, which keep windows where they
# put them, and under xfwm4 (with xfconf, its settings' service). The GNOME
# test runs GNOME Shell headless (its notification service runs on gjs), with
# and without the AppIndicator extension. The Plasma test runs KWin headless on
# Wayland with XWayland, the activity manager, kded (the tray's watcher) and
# plasmashell (panel, tray and notifications), and takes its screenshots with
# spectacle.
# The fuzz targets build with clang and its libFuzzer.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# Building the Debian package needs dpkg-shlibdeps and file; its test checks it
# with lintian, validates what it installs and meters a virtual link (ip; pgrep
# finds the meters it starts; inotifywait wakes it when the shared folder changes).
# In the test of two users of a shared folder, one holds the store's lock with
# SQLite's own shell.
PACKAGE_PACKAGES=(dpkg-dev file)
TEST_PACKAGES=(faketime xvfb openbox picom trayer xdotool x11-utils imagemagick weston xwayland qt6-wayland dbus-daemon
  "${PACKAGE_PACKAGES[@]}" lintian iproute2 procps inotify-tools appstream desktop-file-utils man-db sqlite3
  sway waybar grim wtype foot jq python3 libglib2.0-bin mutter kwin-x11 xfwm4 xfconf gnome-shell gjs
  gnome-shell-extension-appindicator
  kwin-wayland plasma-workspace plasma-desktop kde-spectacle qtwayland5 kactivitymanagerd)
