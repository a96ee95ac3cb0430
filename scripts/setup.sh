#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Only what is missing is installed, so running it twice is cheap.
set -euo pipefail

# Names only, never virtual ones: dpkg never reports a virtual package as
# installed, so one here would send every run to apt.
# ca-certificates: the program checks the services' TLS certificates against
# them. xdg-utils: opening a link or a file goes through xdg-open.
# libxcb1-dev: the task-bar state of the windows is set on the X connection.
# qt6-multimedia-dev and the GStreamer plugins: the show player plays the
# shows' music (without the plugins it plays them silently).
# libsqlite3-dev: the database layer runs its bulk statements on the
# connection's own SQLite handle (the same library Qt's SQLite driver uses).
# qt6-declarative-dev: the web views are told to composite through Qt Quick's
# software renderer.
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev
  qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev qt6-declarative-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev
  libqt6opengl6-dev
  libpugixml-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev libsecret-1-dev libsqlite3-dev
  sqlite3 xvfb xauth x11-utils xdotool imagemagick fonts-crosextra-carlito fonts-dejavu-core
  ca-certificates xdg-utils
  libxcb1-dev
  curl
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # The end-to-end suite (tests/e2e): a window manager on the virtual screen,
  # a session bus of its own, and the accessibility bus and its Python client
  # through which it finds the program's widgets.
  openbox dbus dbus-daemon dbus-session-bus-common at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
# Through env, because sudo drops the caller's environment.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
