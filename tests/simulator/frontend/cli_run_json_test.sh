#!/bin/sh
# kavrel-cli run --json: the final snapshot as JSON, written whole or not at all.
#   $1 the kavrel-cli binary, $2 a scratch folder
cli="$1"; dir="$2"
rm -rf "$dir"; mkdir -p "$dir"
fail() { echo "FAIL: $*"; ls -la "$dir"; exit 1; }

cat >"$dir/caja.gps" <<'GPS'
ESPERA   TABLE    M1,0,10,3
         GENERATE 10,,,3
         QUEUE    FILA
         SEIZE    CAJA
         DEPART   FILA
         ADVANCE  15
         RELEASE  CAJA
         SAVEVALUE CUENTA+,1
         TABULATE ESPERA
         TERMINATE 1
         START    3
GPS

"$cli" run "$dir/caja.gps" --quiet --json "$dir/r.json" >"$dir/out" 2>"$dir/err"; rc=$?
[ $rc -eq 0 ] || fail "exit $rc: $(cat "$dir/err")"
[ ! -s "$dir/out" ] || fail "--quiet printed the report"
[ -s "$dir/r.json" ] || fail "no JSON written"
for want in '"END_TIME": 55' '"START": 0' '"FACILITY_NAME": "CAJA"' '"ENTRIES": 3' \
            '"QUEUE_NAME": "FILA"' '"SAVEVALUE_NAME": "CUENTA"' '"VALUE": 3' '"TABLE_NAME": "ESPERA"' \
            '"CANTIDAD_DE_VALORES_TABULADOS": 3' '"BLOCK_TYPE": 21' '"errors": []' '"state": "S_FIN"'; do
  grep -qF "$want" "$dir/r.json" || fail "JSON lacks $want"
done
[ "$(ls "$dir" | grep -c tmp)" -eq 0 ] || fail "temporary file left behind"
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$dir/r.json" || fail "invalid JSON"
fi

# The report itself is the same with and without --json.
"$cli" run "$dir/caja.gps" >"$dir/a" 2>/dev/null
"$cli" run "$dir/caja.gps" --json "$dir/r2.json" >"$dir/b" 2>/dev/null
cmp -s "$dir/a" "$dir/b" || fail "--json changed the report"
cmp -s "$dir/r.json" "$dir/r2.json" || fail "same run, different JSON"

# A run-time error still writes the snapshot, with the error lines.
printf '         GENERATE 10\n         SEIZE    CAJA\n         RELEASE  OTRA\n         TERMINATE 1\n' >"$dir/mal.gps"
"$cli" run "$dir/mal.gps" --start 5 --quiet --json "$dir/mal.json" >/dev/null 2>&1; rc=$?
[ $rc -eq 3 ] || fail "run-time error exit $rc"
grep -qF '"Tiempo de simulación: 10,  Transacción activa: 1"' "$dir/mal.json" || fail "error lines missing from JSON"
grep -qF '"state": "S_ERR_EXE"' "$dir/mal.json" || fail "error state missing from JSON"

# An unwritable target fails before the run and leaves nothing behind.
echo viejo >"$dir/viejo.json"
"$cli" run "$dir/caja.gps" --json "$dir/no/existe/r.json" >"$dir/out" 2>"$dir/err"; rc=$?
[ $rc -eq 2 ] || fail "missing folder exit $rc"
[ ! -s "$dir/out" ] || fail "ran despite the bad --json target"
"$cli" run "$dir/caja.gps" --json "$dir" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "folder as target exit $rc"

# Compile errors write no JSON.
printf '         GENERATE 10\n         NOEXISTE 3\n' >"$dir/error.gps"
"$cli" run "$dir/error.gps" --json "$dir/e.json" >/dev/null 2>&1; rc=$?
[ $rc -eq 1 ] || fail "compile error exit $rc"
[ ! -e "$dir/e.json" ] || fail "JSON written after compile errors"
rm -rf "$dir"
echo ok
