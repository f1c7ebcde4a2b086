#!/usr/bin/env bash
# kavrel-cli config: start-up from any directory, exit codes and messages.
# Usage: cli_config_test.sh KAVREL_CLI
set -u
cli="$(realpath "$1")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }

# From a directory without the file: the program's data folder serves it.
(cd "$tmp" && "$cli" config >"$tmp/out" 2>"$tmp/err"); rc=$?
[ "$rc" -eq 0 ] || falla "sin archivo local: exit $rc $(cat "$tmp/err")"
grep -q '^  gpssblocks       95$' "$tmp/out" || falla "sin archivo local: tabla de bloques: $(cat "$tmp/out")"
[ ! -s "$tmp/err" ] || falla "sin archivo local: stderr no vacío"

# A configuration in the current directory wins.
printf '<gmgpsscongif mgpssversion="local"/>' >"$tmp/gmacroconfig.gmcfg"
(cd "$tmp" && "$cli" config >"$tmp/out" 2>"$tmp/err"); rc=$?
[ "$rc" -eq 0 ] || falla "archivo local: exit $rc"
grep -q '^Versión: local$' "$tmp/out" || falla "archivo local: no se leyó: $(cat "$tmp/out")"

# Missing and malformed files: one message on stderr, exit 2, nothing on stdout.
"$cli" config --file "$tmp/no_existe.gmcfg" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || falla "inexistente: exit $rc"
grep -q "no_existe.gmcfg" "$tmp/err" || falla "inexistente: mensaje: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || falla "inexistente: stdout no vacío"

printf '<gmgpsscongif><gpssblocks></gmgpsscongif>' >"$tmp/roto.gmcfg"
"$cli" config --file "$tmp/roto.gmcfg" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || falla "mal formado: exit $rc"
grep -q "no es un XML válido" "$tmp/err" || falla "mal formado: mensaje: $(cat "$tmp/err")"

[ "$fallas" -eq 0 ] || exit 1
echo "cli config: ok"
