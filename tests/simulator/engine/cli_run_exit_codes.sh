#!/bin/sh
# kavrel-cli run: exit codes and output streams.
#   $1 the kavrel-cli binary, $2 the data folder
cli="$1"; data="$2"
out=$(mktemp); err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; exit 1; }

"$cli" run "$data/fifo_determinista.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "normal run exit $rc"
diff "$out" "$data/fifo_determinista.reporte" >/dev/null || fail "normal run report differs"

"$cli" run "$data/fifo_determinista.gps" --start 2 >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "--start exit $rc"
grep -q '^        0           40         8' "$out" || fail "--start 2 should end at 40"

"$cli" run "$data/fifo_determinista.gps" --quiet >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] && [ ! -s "$out" ] || fail "--quiet exit $rc or printed a report"

"$cli" run "$data/error_compilacion.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 1 ] || fail "compile error exit $rc"
grep -q 'Error en linea' "$err" || fail "compile error lines missing on stderr"
[ ! -s "$out" ] || fail "compile error printed a report"

"$cli" run "$data/error_ejecucion.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 3 ] || fail "run-time error exit $rc"
grep -q 'Reporte' "$out" || fail "run-time error: report missing"
grep -q 'intentó hacer un RELEASE' "$err" || fail "run-time error text missing"
grep -q '^Siguiente bloque :    3,           RELEASE  OTRA$' "$err" || fail "Finalize lines missing"

# The clock goes past 2^31 without wrapping; an overflowing savevalue is a
# run-time error with the report, not a wrapped value.
"$cli" run "$data/reloj_largo.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "long clock exit $rc"
grep -q '^        0   2147483740         4' "$out" || fail "long clock END_TIME"
json=$(mktemp)
"$cli" run "$data/reloj_largo.gps" --quiet --json "$json" >"$out" 2>"$err"; rc=$?
grep -q '"END_TIME": 2147483740' "$json"; found=$?
rm -f "$json"
[ $rc -eq 0 ] && [ $found -eq 0 ] || fail "long clock --json END_TIME (exit $rc)"
"$cli" run "$data/desborde.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 3 ] || fail "overflow exit $rc"
grep -q 'Reporte' "$out" || fail "overflow: report missing"
grep -q 'excede el rango de los valores enteros. (Bloque: 3)' "$err" || fail "overflow text missing"

"$cli" run "$data/no_existe.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 2 ] || fail "missing file exit $rc"

"$cli" run "$data" >"$out" 2>"$err"; rc=$?
[ $rc -eq 2 ] || fail "directory exit $rc"

"$cli" run >"$out" 2>"$err"; rc=$?
[ $rc -eq 2 ] || fail "usage error exit $rc"
# A Latin-1 source is read as such: the report is UTF-8 and its block text
# column counts the "ñ" as one character.
"$cli" run "$data/latin1.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "Latin-1 source exit $rc"
esperado=$(printf '    3        1       0     0              2  TERMINATE 1 ; a\303\261o%26s' '')
grep -qxF "$esperado" "$out" || fail "Latin-1 block line differs"

echo ok
