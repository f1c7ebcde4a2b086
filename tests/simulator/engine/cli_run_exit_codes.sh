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

# Transactions that never leave reach the memory ceiling with no address-space
# limit: the run-time error, its report and its JSON, as any other.
pila=$(mktemp); json=$(mktemp)
printf '         GENERATE 1\n         ADVANCE  1000000000\n         TERMINATE 1\n         START 1\n' >"$pila"
"$cli" run "$pila" --max-memory 64M --json "$json" >"$out" 2>"$err"; rc=$?
grep -q '"state": "S_ERR_EXE"' "$json"; estado=$?
grep -q '"Memoria insuficiente: la simulación no puede continuar."' "$json"; texto=$?
"$cli" run "$pila" --max-memory 12X >/dev/null 2>&1; rc_tamano=$?
rm -f "$pila" "$json"
[ $rc -eq 3 ] || fail "memory ceiling exit $rc"
grep -q 'Reporte' "$out" || fail "memory ceiling: report missing"
grep -qx 'Memoria insuficiente: la simulación no puede continuar.' "$err" || fail "memory ceiling text missing"
[ $estado -eq 0 ] && [ $texto -eq 0 ] || fail "memory ceiling: JSON without the error state and text"
[ $rc_tamano -eq 2 ] || fail "--max-memory 12X exit $rc_tamano"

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
