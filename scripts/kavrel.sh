#!/usr/bin/env bash
# Set-up, build and run for Kavrel on Debian 12.
#   scripts/kavrel.sh run    install what is missing, build optimised, run the sample job
#   scripts/kavrel.sh test   install what is missing, build with sanitizers, run every test
#   scripts/kavrel.sh bench  install what is missing, build optimised, run the benchmarks
#   scripts/kavrel.sh shots  install what is missing, build, render the desktop's windows to build/shots/*.png
#   scripts/kavrel.sh package  install what is missing, build optimised, make the .deb in build/release
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ pkg-config libpugixml-dev libfmt-dev libcli11-dev
          libgtest-dev libgmock-dev libbenchmark-dev libgoogle-perftools-dev
          qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-qpa-plugins
          fonts-dejavu-core xvfb xauth
          desktop-file-utils man-db dpkg-dev)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)

build_test() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DKAVREL_SANITIZE=ON -DKAVREL_TESTS=ON
  cmake --build build/test -j "$jobs"
}

build_release() {
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVREL_TESTS=OFF -DKAVREL_BENCH=ON
  cmake --build build/release -j "$jobs"
}

case "${1:-}" in
  run)
    install_missing
    build_release
    cli=build/release/src/cli/kavrel-cli
    "$cli" --version
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/release/src/desktop/kavrel ]; then
      build/release/src/desktop/kavrel examples/models/two_servers.gmdl
    elif [ -x scripts/sample.sh ]; then
      scripts/sample.sh "$cli"
    fi
    ;;
  test)
    install_missing
    build_test
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/test --output-on-failure -j "$jobs"
    # The Slurm demonstration only where a Slurm already answers: the test
    # command never installs one.
    if command -v sbatch >/dev/null 2>&1 && sinfo -h >/dev/null 2>&1; then
      scripts/slurm_demo.sh build/test/src/cli/kavrel-cli
    fi
    ;;
  bench)
    install_missing
    build_release
    for b in build/release/bench/kavrel_*_bench; do [ -x "$b" ] && "$b"; done
    ;;
  shots)
    install_missing
    build_test
    rm -rf build/shots
    ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x800x24" \
      build/test/src/desktop/kavrel-shots build/shots examples/models/two_servers.gmdl
    ;;
  package)
    install_missing
    build_release
    (cd build/release && cpack -G DEB)
    ls build/release/kavrel_*.deb
    ;;
  *)
    echo "usage: $0 run|test|bench|shots|package" >&2
    exit 2
    ;;
esac
