#!/usr/bin/env bash
# kavrel-cli: what it reads and what it writes. --json never destroys what
# stands at its path; output that does not arrive is a failure (exit 2), never
# a success nor an abort; CR-only line ends are line ends; a file that is no
# program gets one error line, whichever command reads it.
#   $1 the kavrel-cli binary
set -u
cli="$1"
tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }

printf '         GENERATE 10\n         QUEUE    FILA\n         SEIZE    CAJA\n         DEPART   FILA\n         ADVANCE  8\n         RELEASE  CAJA\n         TERMINATE 1\n         START    5\n' >"$tmp/caja.gps"
cp "$tmp/caja.gps" "$tmp/copia.gps"

# --- --json: a FIFO and a link's target are written through, never replaced.
mkfifo "$tmp/tubo"
timeout 60 cat "$tmp/tubo" >"$tmp/leido" &
lector=$!
timeout 60 "$cli" run "$tmp/caja.gps" --quiet --json "$tmp/tubo" 2>"$tmp/err"; rc=$?
wait "$lector"
[ "$rc" -eq 0 ] || falla "FIFO: exit $rc $(cat "$tmp/err")"
[ -p "$tmp/tubo" ] || falla "FIFO replaced"
grep -qF '"state": "S_FIN"' "$tmp/leido" || falla "FIFO: the reader got no JSON"

# /dev/stdout on a pipe: a link of the system's own that names no file.
"$cli" run "$tmp/caja.gps" --quiet --json /dev/stdout 2>"$tmp/err" | grep -qF '"state": "S_FIN"' ||
  falla "--json /dev/stdout: nothing on the pipe $(cat "$tmp/err")"

echo viejo >"$tmp/destino.json"
ln -s destino.json "$tmp/enlace.json"
"$cli" run "$tmp/caja.gps" --quiet --json "$tmp/enlace.json" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "link: exit $rc $(cat "$tmp/err")"
[ -L "$tmp/enlace.json" ] || falla "link replaced by a file"
grep -qF '"state": "S_FIN"' "$tmp/destino.json" || falla "link: target not written"

# --- refused before the run, whatever stood there left as it was: a read-only
# file (also for root) and the program itself, by its name or through a link.
echo intacto >"$tmp/ro.json"
chmod 444 "$tmp/ro.json"
ln -s caja.gps "$tmp/al_programa.json"
for caso in "ro.json:es de solo lectura" "caja.gps:es también un archivo de entrada" \
            "al_programa.json:es también un archivo de entrada (\"$tmp/caja.gps\")"; do
  destino="${caso%%:*}" motivo="${caso#*:}"
  "$cli" run "$tmp/caja.gps" --json "$tmp/$destino" >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ "$rc" -eq 2 ] || falla "$destino: exit $rc"
  [ ! -s "$tmp/out" ] || falla "$destino: ran despite the refused target"
  [ "$(cat "$tmp/err")" = "kavrel-cli: no se puede escribir \"$tmp/$destino\": $motivo" ] ||
    falla "$destino: message $(cat "$tmp/err")"
done
[ "$(cat "$tmp/ro.json")" = intacto ] || falla "read-only file changed"
cmp -s "$tmp/caja.gps" "$tmp/copia.gps" || falla "the program was overwritten"
[ -L "$tmp/al_programa.json" ] || falla "link to the program replaced"

# --- output that cannot be written: exit 2, never 0, never an abort.
printf '         GENERATE 10\n         NOEXISTE 3\n' >"$tmp/error.gps"
for caso in "run caja 1" "compile caja 1" "run error 2" "compile error 2"; do
  set -- $caso
  if [ "$3" -eq 1 ]; then
    "$cli" "$1" "$tmp/$2.gps" >/dev/full 2>"$tmp/err"; rc=$?
    [ "$(cat "$tmp/err")" = 'kavrel-cli: no se pudo escribir la salida estándar' ] ||
      falla "$1 $2 >/dev/full: message $(cat "$tmp/err")"
  else
    "$cli" "$1" "$tmp/$2.gps" >/dev/null 2>/dev/full; rc=$?
  fi
  [ "$rc" -eq 2 ] || falla "$1 $2 with stream $3 on /dev/full: exit $rc"
done

# --- CR-only line ends: the same program as with LF.
tr '\n' '\r' <"$tmp/caja.gps" >"$tmp/cr.gps"
for cmd in run compile; do
  "$cli" "$cmd" "$tmp/caja.gps" >"$tmp/lf.out" 2>&1
  "$cli" "$cmd" "$tmp/cr.gps" >"$tmp/cr.$cmd" 2>&1; rc=$?
  [ "$rc" -eq 0 ] || falla "CR-only $cmd: exit $rc"
  cmp -s "$tmp/lf.out" "$tmp/cr.$cmd" || falla "CR-only $cmd: output differs from LF"
done
grep -q '^    7        5       0     0              7  TERMINATE 1 ' "$tmp/cr.run" ||
  falla "CR-only run: the TERMINATE did not count 5"

# --- a file that is no program: one line naming it and why, exit 2, for both
# commands alike; /dev/zero is cut off instead of read forever.
mkdir "$tmp/carpeta"
for caso in "carpeta:es una carpeta" "falta.gps:no existe" \
            "/dev/zero:supera el tamaño máximo de un programa (64 MiB)"; do
  archivo="${caso%%:*}" motivo="${caso#*:}"
  case "$archivo" in /*) ;; *) archivo="$tmp/$archivo" ;; esac
  for cmd in run compile; do
    timeout 60 "$cli" "$cmd" "$archivo" >"$tmp/out" 2>"$tmp/err"; rc=$?
    [ "$rc" -eq 2 ] || falla "$cmd $archivo: exit $rc"
    [ ! -s "$tmp/out" ] || falla "$cmd $archivo: standard output not empty"
    [ "$(cat "$tmp/err")" = "kavrel-cli: no se pudo leer el archivo \"$archivo\": $motivo" ] ||
      falla "$cmd $archivo: message $(cat "$tmp/err")"
  done
done

# --- Every help page speaks the system's language: none of the command-line
# library's own English words is left.
for orden in "" config compile run classes generate tessaro model "model new" "model show" "model search" \
  "model edit" module "module export" "module import" experiment experiment-merge; do
  # shellcheck disable=SC2086
  "$cli" $orden --help >"$tmp/ayuda" 2>&1 || falla "help $orden: exit $?"
  if grep -nE 'Usage|Options|OPTIONS|REQUIRED|Positionals|Subcommands|SUBCOMMAND| in \[|-[a-z-]+ (TEXT|INT|UINT|FLOAT)\b|Print this help' "$tmp/ayuda"; then
    falla "help $orden: English left"
  fi
done

[ "$fallas" -eq 0 ] && echo ok || exit 1
