#!/usr/bin/env bash
# kavrel-cli classes: listing, expansion, the check over the shipped library,
# and making, exporting, importing and deleting classes in a store copy.
# Usage: cli_classes_test.sh KAVREL_CLI (run from the source tree)
set -u
cli="$(realpath "$1")"
data="$(realpath tests/logicEngine/classes/data)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }
run() { "$cli" "$@" >"$tmp/out" 2>"$tmp/err"; }

# The shipped library: every class compiles.
run classes --check; rc=$?
[ "$rc" -eq 0 ] || falla "check: exit $rc $(cat "$tmp/err")"
grep -q 'todas compilan' "$tmp/out" || falla "check: $(cat "$tmp/out")"

# The single server as one module named Caja.
run classes expand Servidor --set Servidor=SILLON --set Cola=FILA --name Caja --set Media=16 --set Desvio=4
[ $? -eq 0 ] || falla "expand: $(cat "$tmp/err")"
printf '%s\n' 'Caja QUEUE FILA' 'SEIZE SILLON' 'DEPART FILA' 'ADVANCE 16,4' 'RELEASE SILLON' >"$tmp/want"
sed 's/  */ /g; s/^ //; s/ $//' "$tmp/out" | diff - "$tmp/want" >/dev/null || falla "expand Servidor: $(cat "$tmp/out")"
# An output marked as leading elsewhere writes its transfer.
run classes expand Servidor --transfer Salida=FIN
tail -1 "$tmp/out" | grep -q 'TRANSFER *,FIN' || falla "expand --transfer: $(cat "$tmp/out")"
for bad in "Nada" "Servidor --set Nada=1" "Servidor --set Media" "Sumidero --transfer Cuenta"; do
  # shellcheck disable=SC2086
  run classes expand $bad; rc=$?
  [ "$rc" -eq 2 ] || falla "expand $bad: exit $rc"
  [ -s "$tmp/err" ] || falla "expand $bad: sin mensaje"
done

# The single-server model from the library's classes compiles and runs.
gen() { run classes expand "$@" && cat "$tmp/out"; }
{
  gen Tabla --set Tabla=ESPERA --name Tabla | grep TABLE
  gen Llegadas --set Media=18 --set Desvio=6
  gen Servidor --set Servidor=SILLON --set Cola=FILA --set Media=16 --set Desvio=4 --name Caja
  gen Tabla --set Tabla=ESPERA --name Tabla | grep -v ' TABLE '
  gen Sumidero --name Fin
} >"$tmp/modelo.gps"
"$cli" run "$tmp/modelo.gps" --start 100 >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "modelo: exit $rc $(cat "$tmp/err") $(cat "$tmp/modelo.gps")"
grep -q 'SILLON' "$tmp/out" || falla "modelo: sin la facility en el reporte"

# A test store: the literal block expands, unloadable classes are named.
run classes --store "$data/test_store.xml"; rc=$?
[ "$rc" -eq 0 ] || falla "store de prueba: exit $rc"
grep -q 'La clase Reservada no se cargó: La propiedad Etiqueta.*Se conserva sin cambios en el archivo.$' "$tmp/err" ||
  falla "reservada: $(cat "$tmp/err")"
grep -q 'La clase Mala no se cargó: ERROR en Linea 1: Instrucción FOO' "$tmp/err" || falla "mala: $(cat "$tmp/err")"
run classes --store "$data/test_store.xml" --check; rc=$?
[ "$rc" -eq 1 ] || falla "check con clases rotas: exit $rc"
run classes expand Marcador --name Toma --store "$data/test_store.xml"
[ "$(sed 's/[ \t][ \t]*/ /g; s/ $//' "$tmp/out")" = "Toma MARK LLEGADA" ] || falla "literal: $(cat "$tmp/out")"
# Rewriting a store keeps the classes it could not load, as they stood.
cp "$data/test_store.xml" "$tmp/rotas.xml"
run classes delete Marcador --store "$tmp/rotas.xml"
[ $? -eq 0 ] || falla "delete en store con clases rotas: $(cat "$tmp/err")"
run classes import "$data/test_store.xml" --store "$tmp/rotas.xml"
[ $? -eq 0 ] || falla "import en store con clases rotas: $(cat "$tmp/err")"
for clase in Reservada Mala; do
  [ "$(grep -c "className=\"$clase\"" "$tmp/rotas.xml")" -eq 1 ] || falla "se perdió $clase: $(cat "$tmp/rotas.xml")"
done
grep -q 'line text="FOO%20X"' "$tmp/rotas.xml" || falla "cambió Mala: $(cat "$tmp/rotas.xml")"
run classes expand Marcador --store "$tmp/rotas.xml" || falla "Marcador no volvió: $(cat "$tmp/err")"
run classes --store "$tmp/no_existe.xml"; rc=$?
[ "$rc" -eq 2 ] || falla "store inexistente: exit $rc"
grep -q 'no_existe.xml' "$tmp/err" || falla "store inexistente: $(cat "$tmp/err")"

# Make, import, export, delete in a copy of the shipped store.
cp data/gClasses.xml "$tmp/gClasses.xml"
store=(--store "$tmp/gClasses.xml")
printf '%s\n' "IN Entrada:'Entrada'='moduleName'" "ADV [Tiempo:'Tiempo de lavado'='7']" "OUT Salida:'Salida'" >"$tmp/lavado.mgpss"
run classes new Lavado --code "$tmp/lavado.mgpss" -o "$tmp/Lavado.gclass" "${store[@]}"
[ $? -eq 0 ] || falla "new: $(cat "$tmp/err")"
run classes new "La vado" --code "$tmp/lavado.mgpss" -o "$tmp/x.gclass"; rc=$?
[ "$rc" -eq 2 ] && grep -q 'El nombre de la clase es inválido' "$tmp/err" || falla "new nombre inválido: exit $rc $(cat "$tmp/err")"
printf 'FOO X\n' >"$tmp/mal.mgpss"
run classes new Malo --code "$tmp/mal.mgpss" -o "$tmp/x.gclass"; rc=$?
[ "$rc" -eq 2 ] && grep -q 'ERROR en Linea 0' "$tmp/err" || falla "new código inválido: exit $rc $(cat "$tmp/err")"
[ ! -e "$tmp/x.gclass" ] || falla "new rechazado escribió su archivo"

run classes import "$tmp/Lavado.gclass" "${store[@]}"
[ $? -eq 0 ] || falla "import: $(cat "$tmp/err")"
run classes import "$tmp/Lavado.gclass" "${store[@]}"; rc=$?
[ "$rc" -eq 2 ] && grep -q 'ya existe embebida en el sistema' "$tmp/err" || falla "import repetido: exit $rc"
run classes import "$tmp/Lavado.gclass" --rename Lavado=Secado "${store[@]}"
[ $? -eq 0 ] || falla "import renombrado: $(cat "$tmp/err")"
run classes import "$data/../class_class_test.cpp" "${store[@]}"; rc=$?
[ "$rc" -eq 2 ] && grep -q 'No se encontraron clases' "$tmp/err" || falla "import sin clases: exit $rc"
run classes expand Secado --set Tiempo=3 "${store[@]}"
grep -q 'ADVANCE *3' "$tmp/out" || falla "clase importada: $(cat "$tmp/out")"
run classes export Secado -o "$tmp/Secado.gclass" "${store[@]}"
grep -q 'caption="Contenedor de Secado"' "$tmp/Secado.gclass" || falla "export: $(cat "$tmp/Secado.gclass")"
run classes delete lavado "${store[@]}"
[ $? -eq 0 ] || falla "delete: $(cat "$tmp/err")"
run classes delete Lavado "${store[@]}"; rc=$?
[ "$rc" -eq 2 ] || falla "delete inexistente: exit $rc"
run classes "${store[@]}"
grep -q '^Secado$' "$tmp/out" && ! grep -q '^Lavado$' "$tmp/out" || falla "listado final: $(cat "$tmp/out")"
ls -A "$tmp" | grep -q '~kavrel-' && falla "quedó un temporal: $(ls -A "$tmp")"

[ "$fallas" -eq 0 ] || exit 1
echo "cli classes: ok"
