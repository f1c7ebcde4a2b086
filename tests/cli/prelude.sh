# The start every command-line test script shares, sourced with the script's
# arguments: $1 the kavrel-cli binary, $2 the source folder (made current).
# A temporary folder $tmp goes at exit; `falla TEXT` counts a failure in
# $fallas.
set -u
cli="$1"
cd "$2" || exit 1
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }
