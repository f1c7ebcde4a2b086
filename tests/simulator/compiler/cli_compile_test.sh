#!/usr/bin/env bash
# kavrel-cli compile: exit codes, standard output and standard error.
# Usage: cli_compile_test.sh KAVREL_CLI (run from the source root).
set -u
cli="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }

# A clean program: the compiled program on stdout, nothing on stderr, exit 0.
"$cli" compile examples/single_server.gps >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "programa correcto: exit $rc"
[ "$(head -c 14 "$tmp/out")" = $'//BVARIABLES\r' ] || falla "programa correcto: stdout no empieza con //BVARIABLES"
grep -q $'^12,8,TERMINATE,,1\r$' "$tmp/out" || falla "programa correcto: falta el registro del TERMINATE"
[ ! -s "$tmp/err" ] || falla "programa correcto: stderr no vacío: $(cat "$tmp/err")"

# Compile errors: the compiler's lines on stderr exactly, exit 1.
"$cli" compile tests/simulator/compiler/data/con_errores.gps >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 1 ] || falla "errores: exit $rc"
printf 'Error en linea     2 -> Faltan parámetros.\r\nError en linea     3 -> El parámetro B no es válido\r\nError en linea     3 -> Demasiados parámetros\r\nAdvertencia -> No hay bloques TERMINATE con parámetro A\r\n' >"$tmp/esperado"
cmp -s "$tmp/err" "$tmp/esperado" || falla "errores: stderr distinto: $(cat -A "$tmp/err")"

# Latin-1 input is read as such: the text reaches the program as UTF-8.
"$cli" compile tests/simulator/compiler/data/latin1.gps >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "latin1: exit $rc $(cat "$tmp/err")"
grep -q 'MSGBOX,"Año nuevo",' "$tmp/out" || falla "latin1: texto no convertido"

# A file that cannot be read: one line naming the file, exit 2.
"$cli" compile "$tmp/no_existe.gps" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || falla "archivo inexistente: exit $rc"
[ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "no_existe.gps" "$tmp/err" || falla "archivo inexistente: mensaje $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || falla "archivo inexistente: stdout no vacío"
"$cli" compile "$tmp" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || falla "carpeta: exit $rc"

# Usage error: no file given.
"$cli" compile >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || falla "sin archivo: exit $rc"

# A program with 6,000 labels and 6,000 queues compiles and runs: every
# queue is in the report, the last one too.
{
  echo " GENERATE 1"
  for i in $(seq 0 5999); do echo "L$i QUEUE COLA$i"; echo " DEPART COLA$i"; done
  echo " TERMINATE 1"
  echo " START 5"
} >"$tmp/grande.gps"
"$cli" run "$tmp/grande.gps" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "6000 nombres: exit $rc $(head -c 300 "$tmp/err")"
grep -Eq '^ +COLA5999 +1 +0 +5 +5 ' "$tmp/out" || falla "6000 nombres: falta la cola COLA5999"
grep -Eq '^ *12001 +5 +0 +0 +12001 +DEPART COLA5999' "$tmp/out" || falla "6000 nombres: falta el último bloque"

[ "$fallas" -eq 0 ] && echo "ok" || exit 1
