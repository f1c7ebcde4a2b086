#!/usr/bin/env bash
# kavrel-cli run: SIGINT or SIGTERM stops a run that would never end; the
# report and the JSON of the state reached are written, a notice goes to
# standard error and the exit code is 4.
#   $1 the kavrel-cli binary
set -u
set -m  # background jobs keep SIGINT (a shell without job control ignores it in them)
cli="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; for f in "$tmp"/err "$tmp"/out; do echo "--- $f"; head -c 2000 "$f"; done; exit 1; }

# The process has installed its handler for signal number $2 (SigCgt bit).
# Until the shell's child has become kavrel-cli, the bits are the shell's.
cli_real="$(readlink -f "$cli")"
handles() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$cli_real" ] || return 1
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> ($2 - 1)) & 1 ))
}

# A zero-time loop, a TERMINATE that is never reached, and a START count the
# model never reaches while its clock goes on.
printf '         GENERATE ,,,1\nVUELTA   TRANSFER ,VUELTA\n         TERMINATE 1\n         START 1\n' >"$tmp/bucle.gps"
printf '         GENERATE 5\n         ADVANCE  3\n         TRANSFER ,FIN\n         TERMINATE 1\nFIN      TERMINATE\n         START 1\n' >"$tmp/sin_fin.gps"
printf '         GENERATE 10\n         TERMINATE 1\n         START 1000000000\n' >"$tmp/nunca.gps"

# "dos": the same signal delivered twice at once (as a tool that signals both
# a child and its process group does) still stops the run cleanly.
for caso in "bucle INT 2" "bucle TERM 15 dos" "sin_fin TERM 15" "nunca INT 2"; do
  set -- $caso
  prog=$1 senal=$2 numero=$3 veces=${4:-una}
  rm -f "$tmp/r.json"
  "$cli" run "$tmp/$prog.gps" --json "$tmp/r.json" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  for _ in $(seq 200); do handles "$pid" "$numero" && break; sleep 0.05; done
  handles "$pid" "$numero" || { kill -9 "$pid"; fail "$prog: no handler for SIG$senal"; }
  sleep 0.2  # well inside the run
  kill -s "$senal" "$pid"
  [ "$veces" = dos ] && kill -s "$senal" "$pid" 2>/dev/null
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fail "$prog: still running 15 s after SIG$senal"; fi
  wait "$pid"; rc=$?
  [ "$rc" -eq 4 ] || fail "$prog SIG$senal: exit $rc"
  [ "$(cat "$tmp/err")" = "Simulación detenida por el usuario." ] || fail "$prog: standard error"
  grep -q 'Reporte' "$tmp/out" || fail "$prog: no report"
  grep -qF '"state": "S_STO"' "$tmp/r.json" || fail "$prog: JSON state"
  grep -qF '"errors": []' "$tmp/r.json" || fail "$prog: JSON errors"
  [ "$(ls -A "$tmp" | grep -c "~kavrel-")" -eq 0 ] || fail "$prog: temporary file left"
done

# The clock of the run that was stopped went on: the report shows where.
end_time=$(awk 'f {print $2; exit} /START_TIME/ {f=1}' "$tmp/out")
[ "${end_time:-0}" -gt 0 ] || fail "stopped run's END_TIME is ${end_time:-missing}"

# A million transactions wait in a user chain while, from time 1 on, one
# transaction searches it for ever for a parameter value none has: every
# search is a single step that walks the whole chain. A stop looked at only
# between slices of thousands of steps would wait for thousands of those
# searches (half a minute of CPU in the sanitized build, minutes on a loaded
# machine); looked at before each step, the run ends within one search and
# the giving back of its records (under 1 s on a quiet machine, 4 s seen on
# one loaded many times over). The searcher opens a file as it starts, so
# the signal comes with every transaction made and the searches going; no
# report is asked for.
printf '         GENERATE ,,,1\n         SPLIT    999,OTRA\nOTRA     SPLIT    999,ESPERA\nESPERA   LINK     LISTA,FIFO\n         GENERATE ,,1,1\n         OPEN     "%s"\nBUSCA    UNLINK   E LISTA,FUERA,1,1,5\n         TRANSFER ,BUSCA\nFUERA    TERMINATE 1\n         START 1\n' "$tmp/buscando" >"$tmp/millon.gps"
"$cli" run "$tmp/millon.gps" --quiet >"$tmp/out" 2>"$tmp/err" &
pid=$!
for _ in $(seq 1200); do [ -e "$tmp/buscando" ] || ! kill -0 "$pid" 2>/dev/null && break; sleep 0.05; done
[ -e "$tmp/buscando" ] || { kill -9 "$pid" 2>/dev/null; fail "millon: the search did not start within 60 s"; }
handles "$pid" 2 || { kill -9 "$pid"; fail "millon: no handler for SIGINT"; }
sleep 0.5
kill -s INT "$pid"
inicio=$(date +%s%N)
for _ in $(seq 240); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; fail "millon: still running 12 s after SIGINT"; fi
wait "$pid"; rc=$?
ms=$(( ($(date +%s%N) - inicio) / 1000000 ))
[ "$rc" -eq 4 ] || fail "millon: exit $rc"
[ "$ms" -le 8000 ] || fail "millon: $ms ms from SIGINT to exit"
[ "$(cat "$tmp/err")" = "Simulación detenida por el usuario." ] || fail "millon: standard error"
[ ! -s "$tmp/out" ] || fail "millon: --quiet wrote a report"

echo ok
