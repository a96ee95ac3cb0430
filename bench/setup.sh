#!/usr/bin/env bash
# Installs what the benchmarks compare with or drive, apart from the
# program's own set-up (scripts/setup.sh): the benchmarks are run by hand.
#
#   sudo bench/setup.sh     (Debian / Ubuntu)
set -euo pipefail
packages=(
  gthumb   # startup_bench.sh: a GTK photo viewer's first window, the start-up target
  xdotool  # startup_bench.sh: sees a program's first window appear
  xvfb     # startup_bench.sh: a display where there is none (xvfb-run)
  curl     # album_download_bench: the download's comparison
)
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
