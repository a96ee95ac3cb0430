#!/usr/bin/env bash
# Tries the program without a real account: starts the fake web services
# with their sample data, prepares a home of its own whose settings point
# every service at them, and starts the program there. The first start signs
# in through the fake Facebook (the sign-in grants at once) and fetches the
# sample friends and pages; later starts with --keep find the account stored.
#
#   scripts/demo.sh            the small sample (3 friends, 2 pages, 10 albums)
#   scripts/demo.sh --full     the full sample (1,000 friends, 200 pages, 5,000 albums)
#   scripts/demo.sh --keep     reuse the demo home of the last run
#   scripts/demo.sh --no-build use the programs already built
#
# The demo home is build/demo-home (DEMO_HOME overrides it). Without a
# display, run it under a virtual one:
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

sample=--small
keep=no
build=yes
for arg in "$@"; do
  case "$arg" in
    --full) sample= ;;
    --keep) keep=yes ;;
    --no-build) build=no ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo.sh: no display; try: xvfb-run -a -s \"-screen 0 1280x1024x24\" scripts/demo.sh" >&2
  exit 1
fi

if [ "$build" = yes ]; then
  scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target programs fake-services
fi
for program in build/src/app/ravo-lumora build/src/app/ravo-lumora-setup build/src/app/ravo-lumora-player \
  build/tests/fake-services; do
  [ -x "$program" ] || { echo "demo.sh: $program is not built" >&2; exit 1; }
done

# A home of its own: the demo's database, settings, registry and key file
# never touch the user's own.
demo_home="${DEMO_HOME:-$root/build/demo-home}"
if [ "$keep" = no ]; then
  rm -rf "$demo_home"
fi
mkdir -p "$demo_home"/{.local/share,.config,.cache,Desktop}
export HOME="$demo_home"
export XDG_DATA_HOME="$demo_home/.local/share"
export XDG_CONFIG_HOME="$demo_home/.config"
export XDG_CACHE_HOME="$demo_home/.cache"
# The token key goes to the demo home's key file, not to the desktop's keyring.
unset DBUS_SESSION_BUS_ADDRESS

build/src/app/ravo-lumora-setup "$root/resources" >/dev/null
settings="$XDG_DATA_HOME/Quorvel/RavoLumora Deru - Vare/settings.ini"
[ -f "$settings" ] || { echo "demo.sh: no settings.ini at $settings" >&2; exit 1; }

# The fake services, until the program ends. They point the settings at
# themselves (every service address, and the keys, client values and partner
# values they check), then say "ready".
services_log="$demo_home/fake-services.log"
build/tests/fake-services $sample --settings "$settings" >"$services_log" 2>&1 &
services_pid=$!
trap 'kill "$services_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -qx ready "$services_log" 2>/dev/null && break
  kill -0 "$services_pid" 2>/dev/null || { cat "$services_log" >&2; exit 1; }
  sleep 0.05
done
grep -qx ready "$services_log" || { echo "demo.sh: the fake services did not start" >&2; exit 1; }
base="$(head -n 1 "$services_log")"
case "$base" in http://*) ;; *) echo "demo.sh: the fake services did not start" >&2; exit 1 ;; esac
echo "Fake services at $base"
sed -n '2,4p' "$services_log"

if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_CHROMIUM_FLAGS:-}" ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"
fi
echo "Starting Ravo Lumora in $demo_home"
build/src/app/ravo-lumora 2>>"$demo_home/ravo-lumora.log"
