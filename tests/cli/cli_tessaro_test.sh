#!/usr/bin/env bash
# kavrel-cli tessaro against the stand-in simulator, which it starts itself:
# the words sent, the replies understood, and no handed-over file left.
#   $1 the kavrel-cli binary, $2 the kavrel-tessaro binary, $3 the source folder
set -u
cli="$1"
server="$2"
models="$3/examples/models"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/rt" "$tmp/t"
export XDG_RUNTIME_DIR="$tmp/rt" TMPDIR="$tmp/t"
fail() { echo "FAIL: $*"; for f in "$tmp"/out "$tmp"/err "$tmp"/log; do echo "--- $f"; head -c 3000 "$f"; done; exit 1; }

printf '         GENERATE 10\n         ADVANCE 5\n         TERMINATE 1\n         START 1\n' >"$tmp/bien.gps"
printf '         GENERATE 10\n         ADVANCE 5\n         BLOQUEMALO 1\n         TERMINATE 1\n' >"$tmp/mal.gps"

# run NAME PROGRAM EXPECTED_RC [cli options...] -- [server options...]
run() {
  local name="$1" prog="$2" want="$3"; shift 3
  local opts=() sopts=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do opts+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  sopts=("$@")
  rm -f "$tmp/log"
  case "$prog" in /*) ;; *) prog="$tmp/$prog.gps" ;; esac
  timeout 60 "$cli" tessaro "$prog" "${opts[@]}" \
    --server "$server --idle 20 --log $tmp/log ${sopts[*]}" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  [ "$rc" -eq "$want" ] || fail "$name: exit $rc, expected $want"
  [ -z "$(ls -A "$tmp/t")" ] || fail "$name: the handed-over program was left behind"
}
words() { grep -v '^LAST_MESSAGE$' "$tmp/log" | sed "s|$tmp/t/[^/]*/|DIR/|" | tr '\n' ','; }
has() { grep -qF -- "$1" "$tmp/out" || fail "$2: missing \"$1\""; }

run counts bien 0 --start "50;50"
has "La simulación finalizó correctamente." counts
has "Reporte MicroTessaro" counts
[ "$(words)" = "OPEN DIR/~Tessaro2-bien.gps,START 50,RESET,START 50,REPORT,QUIT," ] || fail "counts: words $(words)"

run compile-error mal 1 --compile-only
has "Hubo un error de compilación del código GPSS. " compile-error
has "Marca 3 en la línea 2: 2:" compile-error
[ "$(words)" = "OPEN DIR/~Tessaro2-mal.gps,COMPILE,QUIT," ] || fail "compile-error: words $(words)"

# Busy replies are polled through; the simulator compiles itself on START.
run busy bien 0 --start 3 -- --busy-polls 5
has "La simulación finalizó correctamente." busy
[ "$(grep -c '^LAST_MESSAGE$' "$tmp/log")" -ge 6 ] || fail "busy: too few polls"

printf 'COMPILE ERROR C Error en linea: 3 -> El parámetro A no es válido.\\r\\nError en linea    4 -> otro\n' >"$tmp/c.script"
run scripted-compile bien 1 --compile-only -- --script "$tmp/c.script"
has "Marca 3 en la línea 2: 2:El parámetro A no es válido." scripted-compile
has "Marca 3 en la línea 3: 3:otro" scripted-compile

printf 'START#2 ERROR E Falla en el segundo\n' >"$tmp/e.script"
run error-in-list bien 3 --start "5;5;5" -- --script "$tmp/e.script"
has "Hubo un error durante la ejecución del modelo." error-in-list
[ "$(words)" = "OPEN DIR/~Tessaro2-bien.gps,START 5,RESET,START 5,QUIT," ] || fail "error-in-list: words $(words)"

printf 'START @silent\n' >"$tmp/s.script"
run silent bien 2 --timeout 1 -- --script "$tmp/s.script"
has "Tessaro no respondió en 1 segundos." silent

printf 'START @drop\n' >"$tmp/d.script"
run dropped bien 2 -- --script "$tmp/d.script"
has "Se ha perdido conexión con Tessaro." dropped

run bad-start bien 2 --start "5;x"
has "El valor de START es incorrecto." bad-start

# A model file: its generated program is handed over, and compile errors
# mark the modules that wrote the lines.
run model "$models/single_server.gmdl" 0 --start "50;50"
has "La simulación finalizó correctamente." model
[ "$(words)" = "OPEN DIR/~Tessaro2-Modelo.gps,START 50,RESET,START 50,REPORT,QUIT," ] || fail "model: words $(words)"

run model-compile-error "$models/errors/compile_error.gmdl" 1 --start 5
has "Hubo un error de compilación del código GPSS. " model-compile-error
has "Marca 3 en la línea 1: 1:Bloque inválido [Modelo/Fila]" model-compile-error

run model-unreadable "$models/broken/truncated.gmdl" 2
[ ! -s "$tmp/log" ] || fail "model-unreadable: the simulator was asked $(words)"

# A report that is a FIFO is refused at once, by the client reading the name
# it is given and by the simulator asked to write there.
mkfifo "$tmp/tubo" && mkdir "$tmp/rd" && mkfifo "$tmp/rd/Reporte.txt"
printf 'REPORT REPORT %s\n' "$tmp/tubo" >"$tmp/f.script"
for caso in "client|-- --script $tmp/f.script" "server|-- --report-dir $tmp/rd"; do
  IFS='|' read -r name sopts <<<"$caso"
  inicio=$(date +%s)
  run "fifo-$name" bien 2 --timeout 5 $sopts
  [ $(($(date +%s) - inicio)) -lt 5 ] || fail "fifo-$name: waited for the timeout"
  grep -qF "no es un archivo regular" "$tmp/err" || fail "fifo-$name: $(cat "$tmp/err")"
done

# A process that has not ended (a zombie whose parent is gone has ended).
vivo() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }

# A simulator that never answers is ended by the client that started it.
printf 'echo $$ >"%s/mudo.pid"\nexec sleep 300\n' "$tmp" >"$tmp/mudo.sh"
timeout 60 "$cli" tessaro "$tmp/bien.gps" --timeout 1 --server "$(command -v bash) $tmp/mudo.sh" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 2 ] || fail "mute: exit code"
grep -qF "no atendió la conversación a tiempo" "$tmp/err" || fail "mute: $(cat "$tmp/err")"
! vivo "$(cat "$tmp/mudo.pid")" || { kill "$(cat "$tmp/mudo.pid")"; fail "mute: the simulator still runs"; }

# SIGTERM to the client mid-run: the private folder goes, and so does the
# simulator it started, which removes its socket.
rm -f "$tmp/log"
printf 'echo $$ >"%s/srv.pid"\nexec "%s" --idle 20 --script "%s/s.script" --log "%s/log"\n' "$tmp" "$server" "$tmp" "$tmp" \
  >"$tmp/srv.sh"
"$cli" tessaro "$tmp/bien.gps" --timeout 30 --server "$(command -v bash) $tmp/srv.sh" >"$tmp/out" 2>"$tmp/err" &
cliente=$!
for _ in $(seq 100); do [ -s "$tmp/srv.pid" ] && grep -q '^START' "$tmp/log" 2>/dev/null && break; sleep 0.1; done
[ -n "$(ls -A "$tmp/t")" ] || fail "sigterm: no private folder while running"
kill -TERM "$cliente"
wait "$cliente"
[ $? -eq 143 ] || fail "sigterm: the client was not ended by the signal"
[ -z "$(ls -A "$tmp/t")" ] || fail "sigterm: left $(ls -AR "$tmp/t")"
for _ in $(seq 50); do vivo "$(cat "$tmp/srv.pid")" || break; sleep 0.1; done
! vivo "$(cat "$tmp/srv.pid")" || { kill "$(cat "$tmp/srv.pid")"; fail "sigterm: the simulator still runs"; }
[ -z "$(ls -A "$tmp/rt/kavrel")" ] || fail "sigterm: socket left $(ls -A "$tmp/rt/kavrel")"

# The simulator's log is an output: never over its script.
"$server" --script "$tmp/s.script" --log "$tmp/s.script" 2>"$tmp/err"
[ $? -eq 2 ] && grep -qF "es también un archivo de entrada" "$tmp/err" || fail "log over script: $(cat "$tmp/err")"
grep -qxF 'START @silent' "$tmp/s.script" || fail "log over script: the script was written"
echo ok
