#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the meter (with the chart program it starts, and the store tool) and
# runs it, installing whatever is missing. It builds in the folder and with the
# build type of scripts/test.sh's first build, so that each reuses what the
# other made.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --target dialmeter dialmeter-store
exec build/bin/dialmeter "$@"
