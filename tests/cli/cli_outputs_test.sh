#!/usr/bin/env bash
# Every command refuses an output that is one of its inputs, by the same name,
# through a symbolic link or as a hard link: exit 2, one message naming it,
# nothing written, the input as it was. The document a command edits in place
# is not such an input.
#   $1 the kavrel-cli binary, $2 the source folder
. "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
m=examples/models

printf 'sin usar\n' >"$tmp/codigo.mgpss"
printf '# nada que hacer\n' >"$tmp/guion.txt"
mkdir "$tmp/partes"

# name | the input (copied to IN) | the command, with IN and OUT in place
casos=(
  "generate|$m/single_server.gmdl|generate IN -o OUT"
  "run --json|examples/mm1.gps|run IN --quiet --json OUT"
  "experiment --json|examples/mm1.gps|experiment IN --replications 2 --json OUT"
  "experiment --csv|examples/mm1.gps|experiment IN --replications 2 --csv OUT"
  "module export|$m/composed.gmdl|module export IN --module Modelo/Atencion -o OUT"
  "module import|$m/atencion.gmod|module import $tmp/modelo.gmdl IN -o OUT"
  "model edit|$tmp/guion.txt|model edit $tmp/modelo.gmdl --script IN -o OUT"
  "classes new|$tmp/codigo.mgpss|classes new Nueva --code IN -o OUT"
  "classes export|data/gClasses.xml|classes --store IN export Servidor -o OUT"
  "experiment-merge|examples/mm1.gps|experiment-merge $tmp/partes --json OUT"
)
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre fuente orden <<<"$caso"
  for como in nombre enlace duro; do
    rm -rf "$tmp/w" "$tmp/partes"/* && mkdir "$tmp/w"
    cp $m/composed.gmdl "$tmp/modelo.gmdl"
    in="$tmp/w/entrada.${fuente##*.}"
    [ "$nombre" = experiment-merge ] && in="$tmp/partes/parte_0.json"
    cp "$fuente" "$in"
    case $como in
      nombre) out="$in" ;;
      enlace) out="$tmp/w/salida" && ln -s "$in" "$out" ;;
      duro) out="$tmp/w/salida" && ln "$in" "$out" ;;
    esac
    linea="${orden//IN/$in}"
    "$cli" ${linea//OUT/$out} >"$tmp/out" 2>"$tmp/err"; rc=$?
    donde="$nombre ($como)"
    [ "$rc" -eq 2 ] || falla "$donde: exit $rc $(cat "$tmp/err")"
    esperado="no se puede escribir \"$out\": es también un archivo de entrada"
    [ "$como" = nombre ] || esperado="$esperado (\"$in\")"
    [ "$(sed 's/^kavrel-cli[a-z ]*: //' "$tmp/err")" = "$esperado" ] || falla "$donde: message $(cat "$tmp/err")"
    cmp -s "$fuente" "$in" || falla "$donde: the input was written"
    cmp -s $m/composed.gmdl "$tmp/modelo.gmdl" || falla "$donde: the model was written"
    [ -z "$(ls -A "$tmp/w" | grep -vx 'entrada\..*\|salida')" ] || falla "$donde: left $(ls -A "$tmp/w")"
  done
done

# The document edited in place may be named as the output.
cp $m/composed.gmdl "$tmp/modelo.gmdl"
"$cli" module import "$tmp/modelo.gmdl" $m/atencion.gmod -o "$tmp/modelo.gmdl" >/dev/null 2>"$tmp/err" ||
  falla "module import over the model itself: $(cat "$tmp/err")"
printf 'save %s\n' "$tmp/guardado.gmdl" >"$tmp/guion"
"$cli" model edit "$tmp/modelo.gmdl" --script "$tmp/guion" -o "$tmp/modelo.gmdl" 2>"$tmp/err" ||
  falla "model edit -o the model itself: $(cat "$tmp/err")"

[ "$fallas" -eq 0 ] || exit 1
echo "cli_outputs: todo bien"
