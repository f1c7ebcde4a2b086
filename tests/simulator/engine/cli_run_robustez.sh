#!/bin/sh
# kavrel-cli run on programs that once brought the process down: each ends
# with its report and the exit code of its outcome.
#   $1 the kavrel-cli binary
cli="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out="$dir/out"; err="$dir/err"
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$out"; echo "--- stderr"; cat "$err"; exit 1; }

# A transaction left waiting on a TEST of its own parameter.
printf '         GENERATE 10,,,1\n         TEST GE P1,5\n         TERMINATE 1\n         START 1\n' >"$dir/espera.gps"
"$cli" run "$dir/espera.gps" --json "$dir/espera.json" >"$out" 2>"$err"; rc=$?
[ $rc -eq 0 ] || fail "own-parameter wait exit $rc"
grep -q 'TEST GE P1,5' "$out" || fail "own-parameter wait: report missing"
grep -q '"state": "S_FIN"' "$dir/espera.json" || fail "own-parameter wait: JSON missing or not S_FIN"

# A variable that reaches itself (through its parameter) is a run-time error.
printf '1        VARIABLE V*1+1\n         GENERATE 10,,,1\n         ASSIGN 1,1\n         TEST GE V1,5\n         TERMINATE 1\n         START 1\n' >"$dir/ciclo.gps"
"$cli" run "$dir/ciclo.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 3 ] || fail "recursive variable exit $rc"
grep -q 'Reporte' "$out" || fail "recursive variable: report missing"
grep -qx 'Definición recursiva de 1.' "$err" || fail "recursive variable: message missing"

# More copies than transaction numbers left: the block's error, not an abort.
printf '         GENERATE ,,,1\n         SPLIT 2147483647\n         TERMINATE 1\n         START 1\n' >"$dir/split.gps"
"$cli" run "$dir/split.gps" >"$out" 2>"$err"; rc=$?
[ $rc -eq 3 ] || fail "huge SPLIT exit $rc"
grep -q 'Reporte' "$out" || fail "huge SPLIT: report missing"
grep -q '^Bloque Split\. ' "$err" || fail "huge SPLIT: message missing"

echo ok
