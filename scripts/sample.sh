#!/usr/bin/env bash
# The main job after a build: load the shipped configuration and run a sample model.
set -euo pipefail
cli="$1"
cd "$(dirname "$0")/.."
"$cli" config
"$cli" run examples/single_server.gps
