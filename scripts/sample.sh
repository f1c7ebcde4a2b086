#!/usr/bin/env bash
# The main job after a build: what the command-line tool can show today.
set -euo pipefail
cli="$1"
cd "$(dirname "$0")/.."
"$cli" --help
"$cli" config
"$cli" compile examples/single_server.gps
"$cli" run examples/single_server.gps
