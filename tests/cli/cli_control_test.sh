#!/usr/bin/env bash
# A program's run control carried out by kavrel-cli run and experiment: the
# examples' reports against their expected files, RESET (statistics from zero,
# the clock going on), CLEAR with RMULT repeating a run, START's NP, --start
# replacing the statements, --json of the last report, a run-time error ending
# the list, a label on END refused, and an experiment whose own RESET is its
# warm-up.
#   $1 the kavrel-cli binary, $2 the source folder
. "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
# The report lines that hold the clocks: "START_TIME END_TIME ..." values.
relojes() { grep -A1 '^ START_TIME' "$1" | grep -v -e '^ START_TIME' -e '^--$'; }

for ejemplo in panol lavadero; do
  "$cli" run "examples/$ejemplo.gps" >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ "$rc" -eq 0 ] && [ ! -s "$tmp/err" ] || falla "$ejemplo: exit $rc $(cat "$tmp/err")"
  cmp -s "$tmp/out" "tests/cli/data/$ejemplo.reporte" ||
    falla "$ejemplo: report differs: $(diff "tests/cli/data/$ejemplo.reporte" "$tmp/out")"
done

# Arrivals every 10, served in 5: the 100th leaves at 1005. RESET finds the
# current chain empty and takes the next arrival's time, 1010; the 1000 more
# end at 11005 and only they are counted.
cabeza=' GENERATE 10
 SEIZE CAJA
 ADVANCE 5
 RELEASE CAJA
 TERMINATE 1'
printf '%s\n START 100\n RESET\n START 1000\n END\n esto no se lee\n' "$cabeza" >"$tmp/reset.gps"
"$cli" run "$tmp/reset.gps" --json "$tmp/reset.json" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "reset: exit $rc $(cat "$tmp/err")"
[ "$(relojes "$tmp/out" | tr -s ' ')" = "$(printf ' 0 1005 5 1 0\n 1010 11005 5 1 0')" ] ||
  falla "reset: clocks $(relojes "$tmp/out")"
[ "$(grep -c '^  CAJA ' "$tmp/out")" -eq 2 ] && grep -q '^  CAJA            100 ' "$tmp/out" &&
  grep -q '^  CAJA           1000   0.500' "$tmp/out" || falla "reset: facility lines $(grep CAJA "$tmp/out")"
grep -q '"END_TIME": 11005' "$tmp/reset.json" && ! grep -q '"END_TIME": 1005,' "$tmp/reset.json" ||
  falla "reset: --json is not the last report"

# --start replaces the statements: one report of 30; NP writes no report.
"$cli" run "$tmp/reset.gps" --start 30 >"$tmp/out" 2>&1
[ "$(relojes "$tmp/out" | tr -s ' ')" = ' 0 305 5 1 0' ] || falla "--start: $(relojes "$tmp/out")"
printf '%s\n START 10,NP\n START 20\n' "$cabeza" >"$tmp/np.gps"
"$cli" run "$tmp/np.gps" >"$tmp/out" 2>&1
[ "$(relojes "$tmp/out" | tr -s ' ')" = ' 0 305 5 1 0' ] || falla "NP: $(relojes "$tmp/out")"

# The same seed after a CLEAR gives the same report; without it the
# generator goes on and the second run differs.
printf ' RMULT 7\n GENERATE 10,6\n SEIZE CAJA\n ADVANCE 7,5\n RELEASE CAJA\n TERMINATE 1\n START 100\n CLEAR\n RMULT 7\n START 100\n' \
  >"$tmp/clear.gps"
"$cli" run "$tmp/clear.gps" >"$tmp/out" 2>&1
awk '/Reporte/{n++} n==1' "$tmp/out" | sed '$d' >"$tmp/r1"
awk '/Reporte/{n++} n==2' "$tmp/out" >"$tmp/r2"
[ -s "$tmp/r1" ] && cmp -s "$tmp/r1" "$tmp/r2" || falla "CLEAR and RMULT 7: reports differ $(diff "$tmp/r1" "$tmp/r2")"
grep -v '^ RMULT 7$' "$tmp/clear.gps" >"$tmp/sigue.gps"
"$cli" run "$tmp/sigue.gps" >"$tmp/out" 2>&1
awk '/Reporte/{n++} n==1' "$tmp/out" | sed '$d' >"$tmp/r1"
awk '/Reporte/{n++} n==2' "$tmp/out" >"$tmp/r2"
[ -s "$tmp/r2" ] && ! cmp -s "$tmp/r1" "$tmp/r2" || falla "CLEAR: the generator did not go on"

# A run-time error ends the list: one report, exit 3.
printf ' GENERATE 10\n RELEASE CAJA\n TERMINATE 1\n START 5\n START 5\n' >"$tmp/error.gps"
"$cli" run "$tmp/error.gps" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 3 ] && [ "$(grep -c 'Reporte' "$tmp/out")" -eq 1 ] && grep -q 'RELEASE' "$tmp/err" ||
  falla "run-time error: exit $rc $(cat "$tmp/out" "$tmp/err")"

# A label on END stays the invalid block it was.
printf '%s\n START 1\nFIN END\n' "$cabeza" >"$tmp/etiqueta.gps"
"$cli" run "$tmp/etiqueta.gps" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 1 ] && grep -qx 'Error en linea     7 -> Bloque inválido' "$tmp/err" ||
  falla "label on END: exit $rc $(cat "$tmp/err")"

# An experiment over a program with a warm-up RESET summarises the measured
# part: the same summary as --warmup gives to the program without it.
grep -v -e '^ *START' -e '^ *RESET' -e '^ *END' examples/panol.gps >"$tmp/sin_control.gps"
printf ' START 5\n' >>"$tmp/sin_control.gps"
"$cli" experiment examples/panol.gps --replications 3 --jobs 2 >"$tmp/propio" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] && head -1 "$tmp/propio" | grep -q 'control del programa' || falla "experiment: exit $rc $(cat "$tmp/err")"
"$cli" experiment "$tmp/sin_control.gps" --warmup 1 --replications 3 --jobs 2 >"$tmp/warmup" 2>&1
diff <(tail -n +2 "$tmp/propio") <(tail -n +2 "$tmp/warmup") >/dev/null ||
  falla "experiment: the program's RESET is not its warm-up $(diff "$tmp/propio" "$tmp/warmup")"
grep -q '^END_TIME  *172800.000 ' "$tmp/propio" || falla "experiment: END_TIME $(grep END_TIME "$tmp/propio")"

[ "$fallas" -eq 0 ] || exit 1
echo "cli_control: ok"
