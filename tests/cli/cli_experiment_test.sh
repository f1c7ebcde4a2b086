#!/usr/bin/env bash
# kavrel-cli experiment and experiment-merge as processes: the same summary
# whatever the workers, files written, a job array's tasks run by hand (no
# Slurm needed) merging to the local summary, parts of other experiments and
# files that are no parts refused, the warm-up of run, and the usage errors.
#   $1 the kavrel-cli binary, $2 the source folder
. "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"

"$cli" experiment examples/mm1.gps --replications 6 --warmup 1 --jobs 1 >"$tmp/j1" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "jobs 1: exit $rc $(cat "$tmp/err")"
"$cli" experiment examples/mm1.gps --replications 6 --warmup 1 --jobs 2 --json "$tmp/r.json" --csv "$tmp/r.csv" >"$tmp/j2" 2>&1
cmp -s "$tmp/j1" "$tmp/j2" || falla "jobs 1 and 2 differ: $(diff "$tmp/j1" "$tmp/j2")"
grep -qE '^FACILITY SERVIDOR UTIL +0\.[0-9]{3} +0\.[0-9]{3} +0\.[0-9]{3} +6$' "$tmp/j1" || falla "summary: $(cat "$tmp/j1")"
[ "$(wc -l <"$tmp/r.csv")" -eq 7 ] || falla "csv: $(cat "$tmp/r.csv")"
grep -q '"replica": 5' "$tmp/r.json" || falla "json: no replication 5"
grep -qx 'END_TIME  *4000000.000 .*' "$tmp/j1" || falla "warm-up: the clock does not go on: $(cat "$tmp/j1")"

# A job array of 3 tasks, each run as Slurm would run it.
"$cli" experiment examples/mm1.gps --replications 6 --warmup 1 --slurm "$tmp/slurm" --tasks 3 >/dev/null 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "--slurm: exit $rc $(cat "$tmp/err")"
grep -qxF '#SBATCH --array=0-2' "$tmp/slurm/experimento.sbatch" || falla "script: $(cat "$tmp/slurm/experimento.sbatch")"
"$cli" experiment-merge "$tmp/slurm" >/dev/null 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] && grep -qF 'no hay archivos parte_*.json' "$tmp/err" || falla "merge of nothing: exit $rc $(cat "$tmp/err")"
for i in 0 1 2; do
  SLURM_ARRAY_TASK_ID=$i bash "$tmp/slurm/experimento.sbatch" >/dev/null 2>&1 || falla "task $i"
done
"$cli" experiment-merge "$tmp/slurm" --json "$tmp/m.json" >"$tmp/m" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "merge: exit $rc $(cat "$tmp/err")"
cmp -s "$tmp/j1" "$tmp/m" || falla "merge differs from the local run: $(diff "$tmp/j1" "$tmp/m")"
cmp -s "$tmp/r.json" "$tmp/m.json" || falla "merged JSON differs from the local one"
rm "$tmp/slurm/parte_1.json"
"$cli" experiment-merge "$tmp/slurm" >/dev/null 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] && grep -qF 'faltan 2 de 6 réplicas: 2, 3' "$tmp/err" || falla "merge with a part missing: $(cat "$tmp/err")"

# The same slice of another program (one comment more) is another experiment.
{ echo '* otra versión'; cat examples/mm1.gps; } >"$tmp/mm1b.gps"
"$cli" experiment "$tmp/mm1b.gps" --replications 6 --warmup 1 --slice 1/3 --json "$tmp/slurm/parte_1.json" >/dev/null 2>&1
"$cli" experiment-merge "$tmp/slurm" >/dev/null 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] && grep -qF "parte_1.json: es de otro experimento: \"programa\" vale" "$tmp/err" ||
  falla "merge of another program's part: exit $rc $(cat "$tmp/err")"

# A FIFO or a link to a device among the parts is refused at once, unread;
# a link to nothing is named too.
while IFS='|' read -r especial motivo; do
  rm -f "$tmp/slurm/parte_1.json"
  case $especial in
    fifo) mkfifo "$tmp/slurm/parte_1.json" ;;
    zero) ln -s /dev/zero "$tmp/slurm/parte_1.json" ;;
    rota) ln -s "$tmp/nada" "$tmp/slurm/parte_1.json" ;;
  esac
  timeout 20 "$cli" experiment-merge "$tmp/slurm" >/dev/null 2>"$tmp/err"; rc=$?
  [ "$rc" -eq 2 ] && grep -qF "parte_1.json\": $motivo" "$tmp/err" ||
    falla "merge with a $especial part: exit $rc $(cat "$tmp/err")"
done <<CASOS
fifo|no es un archivo regular
zero|no es un archivo regular
rota|no existe
CASOS

# run --warmup: the block counts and the statistics start from zero after the
# warm-up, while START_TIME and END_TIME keep the run's clock.
cat >"$tmp/transitorio.gps" <<'GPS'
          GENERATE  ,,,1
          SEIZE     CAJA
          ADVANCE   100
          RELEASE   CAJA
          TERMINATE 0
          GENERATE  10
          QUEUE     FILA
          SEIZE     CAJA
          DEPART    FILA
          ADVANCE   5
          RELEASE   CAJA
          TERMINATE 1
GPS
"$cli" run "$tmp/transitorio.gps" --warmup 20 --start 10 >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] && grep -qE '^ +210 +305 +12 ' "$tmp/out" && grep -qE '^ +12 +10 +0 +0 +12  TERMINATE 1' "$tmp/out" &&
  grep -qE '^  FILA +1 +0 +10 ' "$tmp/out" || falla "run --warmup: exit $rc $(cat "$tmp/out" "$tmp/err")"
"$cli" run "$tmp/transitorio.gps" --start 30 >"$tmp/out" 2>&1
grep -qE '^ +0 +305 +12 ' "$tmp/out" && grep -qE '^  FILA +10 ' "$tmp/out" || falla "run without warm-up: $(cat "$tmp/out")"
# A warm-up that outlasts the transactions cannot be reset from: a run-time error.
printf '          GENERATE  ,,,2\n          TERMINATE 1\n' >"$tmp/corto.gps"
"$cli" run "$tmp/corto.gps" --warmup 5 --start 1 >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 3 ] && [ "$(grep -c 'FEC y ésta estaba vacía' "$tmp/err")" -eq 1 ] ||
  falla "run with a warm-up past the end: exit $rc $(cat "$tmp/err")"

# The memory ceiling holds for each replication, not the process: the same
# replications reach it at the same point whatever the workers; a job array
# passes it on to its tasks.
printf '         GENERATE 10,9\n         ADVANCE  1000000000\n         TERMINATE 1\n         START 1\n' >"$tmp/pila.gps"
for j in 1 2; do
  "$cli" experiment "$tmp/pila.gps" --replications 4 --jobs $j --max-memory 8M --json "$tmp/pila$j.json" \
    >"$tmp/pila$j" 2>/dev/null
  echo "exit $?" >>"$tmp/pila$j"
done
cmp -s "$tmp/pila1" "$tmp/pila2" || falla "memory ceiling: jobs 1 and 2 differ: $(diff "$tmp/pila1" "$tmp/pila2")"
cmp -s "$tmp/pila1.json" "$tmp/pila2.json" || falla "memory ceiling: the JSON of jobs 1 and 2 differ"
[ "$(grep -c 'Memoria insuficiente' "$tmp/pila1")" -eq 4 ] && grep -qx 'exit 3' "$tmp/pila1" ||
  falla "memory ceiling: $(cat "$tmp/pila1")"
"$cli" experiment "$tmp/pila.gps" --replications 4 --max-memory 8M --slurm "$tmp/slurm_pila" >/dev/null 2>&1
grep -qF -- '--max-memory 8388608' "$tmp/slurm_pila/experimento.sbatch" || falla "script without --max-memory"

# A model; a replication that fails names itself and the command exits 3.
"$cli" experiment examples/models/single_server.gmdl --start 20 --replications 3 >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] && grep -q '^END_TIME ' "$tmp/out" || falla "model: exit $rc $(cat "$tmp/err")"
"$cli" experiment examples/models/errors/run_error.gmdl --start 5 --replications 2 >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 3 ] && grep -qF 'RELEASE. [Modelo/Fila]' "$tmp/out" && grep -qF 'Réplicas que no terminaron: 2 de 2' "$tmp/out" ||
  falla "failing model: exit $rc $(cat "$tmp/out" "$tmp/err")"

# exit code, arguments, and a text the error output must hold
printf '          GENERATE 1\n          TERMINATOR 1\n' >"$tmp/mal.gps"
while IFS='|' read -r esperado argumentos texto; do
  # shellcheck disable=SC2086
  "$cli" experiment $argumentos >/dev/null 2>"$tmp/err"; rc=$?
  [ "$rc" -eq "$esperado" ] || falla "$argumentos: exit $rc, expected $esperado $(cat "$tmp/err")"
  grep -qF -- "$texto" "$tmp/err" || falla "$argumentos: no \"$texto\" in $(cat "$tmp/err")"
done <<TABLA
2|examples/mm1.gps|--replications is required
2|examples/mm1.gps --replications 0|--replications
2|examples/mm1.gps --replications 2 --confidence 1|la confianza debe estar entre 0 y 1
2|examples/mm1.gps --replications 2 --slice 3/3|--slice espera i/k
2|examples/mm1.gps --replications 2 --warmup -1|--warmup
2|examples/models/single_server.gmdl --replications 2|El Start debe ser mayor a cero.
2|$tmp/no_existe.gps --replications 2|no_existe.gps
2|examples/mm1.gps --replications 2 --json $tmp|$tmp
1|$tmp/mal.gps --replications 2|Error en linea
TABLA

exit $((fallas > 0))
