#!/usr/bin/env bash
# kavrel-cli with model files: run prints the model's report, generate writes
# its program and line map; errors name the module that wrote the line and
# exit 1 (compiler, generation), 2 (unreadable model, bad --start) or 3 (run).
#   $1 the kavrel-cli binary, $2 the source folder
. "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
m=examples/models

"$cli" run $m/single_server.gmdl --start 100 >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "single_server: exit $rc $(cat "$tmp/err")"
cmp -s "$tmp/out" tests/logicEngine/model/data/servidor_tabla.reporte || falla "single_server: report differs"

"$cli" generate $m/composed.gmdl -o "$tmp/c.gps" --map >"$tmp/map" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "generate: exit $rc $(cat "$tmp/err")"
cmp -s "$tmp/c.gps" $m/composed.gps || falla "generate -o: program differs"
grep -qxF 'Modelo/Atencion/Caja  ejecutables [3,8)  no ejecutables [0,0)' "$tmp/map" || falla "--map: $(cat "$tmp/map")"
# numbered as the code panel saves a program: line i as 10 * i and ": "
"$cli" generate $m/queue.gmdl --numbered 2>/dev/null | head -2 >"$tmp/num"
{ sed -n 1p "$tmp/num" | grep -qE '^0: ' && sed -n 2p "$tmp/num" | grep -qE '^10: Fila +QUEUE'; } ||
  falla "--numbered: $(cat "$tmp/num")"

# exit code, file, --start, and a text the error output must hold
while IFS='|' read -r esperado archivo start texto; do
  "$cli" run "$archivo" $start >/dev/null 2>"$tmp/err"; rc=$?
  [ "$rc" -eq "$esperado" ] || falla "$archivo: exit $rc, expected $esperado $(cat "$tmp/err")"
  grep -qF -- "$texto" "$tmp/err" || falla "$archivo: no \"$texto\" in $(cat "$tmp/err")"
done <<TABLA
1|$m/errors/compile_error.gmdl|--start 5|Error en linea     2 -> Bloque inválido [Modelo/Fila]
3|$m/errors/run_error.gmdl|--start 5|RELEASE. [Modelo/Fila]
1|$m/errors/unconnected_output.gmdl|--start 5|La salida Salida del módulo Modelo/Fila no está conectada.
2|$m/single_server.gmdl||El Start debe ser mayor a cero.
2|$m/single_server.gmdl|--start 0|El Start debe ser mayor a cero.
2|$m/broken/missing_class.gmdl|--start 5|- Inexistente
2|$m/broken/truncated.gmdl|--start 5|errores estructurales
2|$tmp/no_existe.gmdl|--start 5|El modelo no puede abrirse: no se pudo leer el archivo "$tmp/no_existe.gmdl": no existe.
TABLA

# --marks after each kind of failure: the module that wrote the line, its kind
# and message; a module whose blocks no transaction entered is marked 98 after
# a run that ended.
awk '/<module moduleid="4"/ { copia = 1 }
     copia { bloque = bloque $0 "\n" }
     /<\/module>/ { copia = 0 }
     /<\/modules>/ { b = bloque; gsub(/moduleid="4"/, "moduleid=\"5\"", b); gsub(/"Salida"/, "\"Olvidada\"", b)
                     gsub(/x="440"/, "x=\"580\"", b); printf "%s", b }
     { print }' $m/single_server.gmdl >"$tmp/olvidada.gmdl"
while IFS='|' read -r esperado archivo marca; do
  "$cli" run "$archivo" --start 20 --quiet --marks >"$tmp/out" 2>"$tmp/err"; rc=$?
  [ "$rc" -eq "$esperado" ] || falla "--marks $archivo: exit $rc, expected $esperado $(cat "$tmp/err")"
  grep -qxF -- "$marca" "$tmp/out" || falla "--marks $archivo: no \"$marca\" in $(cat "$tmp/out")"
done <<TABLA
1|$m/errors/compile_error.gmdl|3 Modelo/Fila: Bloque inválido
3|$m/errors/run_error.gmdl|99 Modelo/Fila: Una transaccion no en contienda por la facility intentó hacer un RELEASE.
0|$tmp/olvidada.gmdl|98 Modelo/Olvidada: Olvidada: Cero entries
TABLA
[ "$(wc -l <"$tmp/out")" -eq 1 ] || falla "--marks: only the forgotten module is marked: $(cat "$tmp/out")"

# --counts: per module, the transactions in its blocks and the largest entry
# count; the composed module sums its children; --json as for a program.
"$cli" run $m/composed.gmdl --start 30 --quiet --counts --json "$tmp/c.json" >"$tmp/out" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "--counts: exit $rc $(cat "$tmp/err")"
grep -qxE 'Modelo/Salida: 0\|30' "$tmp/out" || falla "--counts Salida: $(cat "$tmp/out")"
caja="$(sed -n 's|^Modelo/Atencion/Caja: \(.*\)$|\1|p' "$tmp/out")"
[ -n "$caja" ] && grep -qxF "Modelo/Atencion: $caja" "$tmp/out" || falla "--counts composed: $(cat "$tmp/out")"
grep -q '"S_FIN"' "$tmp/c.json" || falla "--json of a model: $(head -c 300 "$tmp/c.json")"
"$cli" run $m/single_server.gps --counts >/dev/null 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || falla "--counts on a program: exit $rc"

# A second server added beside the group keeps the variants it was saved with
# on every later read: Caja COLA/SERVIDOR, Caja2 COLA1/SERVIDOR1.
printf 'new Servidor as Caja2 at 300,200\n' >"$tmp/caja2.edits"
"$cli" model edit $m/composed.gmdl --script "$tmp/caja2.edits" -o "$tmp/caja2.gmdl" 2>"$tmp/err" ||
  falla "edit Caja2: $(cat "$tmp/err")"
"$cli" model show "$tmp/caja2.gmdl" >"$tmp/out" 2>"$tmp/err" || falla "show Caja2: $(cat "$tmp/err")"
valores="$(sed -nE 's/^ +((Cola|Servidor) = .*)$/\1/p' "$tmp/out" | tr '\n' ' ')"
[ "$valores" = "Cola = COLA Servidor = SERVIDOR Cola = COLA1 Servidor = SERVIDOR1 " ] ||
  falla "show Caja2: Caja and Caja2 hold $valores"

# 10,000 composed modules, each inside the one before, with an arrival and a
# sink at the bottom: read, generated and shown without running out of stack.
awk -v n=10000 'BEGIN {
  g = "genprefer=\"1,1,1,1,1,0,0,0,0,0,0,0,0\" exehead=\"\" nonexehead=\"\" exefoot=\"\" nonexefoot=\"\""
  print "<?xml version=\"1.0\"?>\n<gmodel versioncode=\"1.00.2008.03.23\">\n  <gclasses />\n  <modules>"
  print "    <module moduleid=\"0\" moduleclass=\"main\" owner=\"0\" caption=\"Modelo\" name=\"Modelo\" kind=\"C\" " g ">"
  print "      <inputs />\n      <outputs />\n      <props />\n      <links />\n    </module>"
  for (i = 1; i <= n; i++) {
    printf "    <module moduleid=\"%d\" moduleclass=\"\" owner=\"%d\" caption=\"N%d\" name=\"N%d\" kind=\"C\" %s", i, i - 1, i, i, g
    printf " width=\"100\" height=\"50\" x=\"20\" y=\"20\">\n      <inputs />\n      <outputs />\n      <props />\n"
    if (i < n) print "      <links />\n    </module>"
    else printf "      <links>\n        <link frommoduleid=\"%d\" fromioid=\"1\" tomoduleid=\"%d\" toioid=\"1\" />\n      </links>\n    </module>\n", n + 1, n + 2
  }
  printf "    <module moduleid=\"%d\" moduleclass=\"Llegadas\" owner=\"%d\" caption=\"Llegadas\" name=\"Llega\" kind=\"A\" width=\"80\" height=\"40\" x=\"20\" y=\"20\">\n", n + 1, n
  print "      <inputs />\n      <outputs>\n        <output ioid=\"1\" name=\"Salida\" caption=\"Salida\" mylabel=\"\" />\n      </outputs>\n      <props />\n    </module>"
  printf "    <module moduleid=\"%d\" moduleclass=\"Sumidero\" owner=\"%d\" caption=\"Sumidero\" name=\"Sale\" kind=\"A\" width=\"80\" height=\"40\" x=\"160\" y=\"20\">\n", n + 2, n
  print "      <inputs>\n        <input ioid=\"1\" name=\"Entrada\" caption=\"Entrada\" mylabel=\"Sale\" />\n      </inputs>\n      <outputs />\n      <props />\n    </module>"
  print "  </modules>\n</gmodel>"
}' >"$tmp/deep.gmdl"
"$cli" generate "$tmp/deep.gmdl" -o "$tmp/deep.gps" --map >"$tmp/map" 2>"$tmp/err"; rc=$?
[ "$rc" -eq 0 ] || falla "10,000 levels: exit $rc $(tail -c 300 "$tmp/err")"
grep -qE '^ +GENERATE' "$tmp/deep.gps" && grep -qE '^Sale +TERMINATE' "$tmp/deep.gps" ||
  falla "10,000 levels: program $(head -c 300 "$tmp/deep.gps")"
grep -qE '^Modelo/N1/N2/.*/N9999/N10000/Sale  ejecutables \[[0-9]+,[0-9]+\)' "$tmp/map" ||
  falla "10,000 levels: map $(tail -c 200 "$tmp/map")"
"$cli" model show "$tmp/deep.gmdl" >"$tmp/out" 2>"$tmp/err" || falla "10,000 levels: show $(tail -c 300 "$tmp/err")"
grep -qE '^ {20002}Sale  \[Sumidero, id 10002\]' "$tmp/out" || falla "10,000 levels: show $(tail -c 300 "$tmp/out")"

# a .gps program still runs as before
printf '         GENERATE 10\n         TERMINATE 1\n         START    5\n' >"$tmp/p.gps"
"$cli" run "$tmp/p.gps" --quiet 2>"$tmp/err" || falla "run FILE.gps: $(cat "$tmp/err")"

[ "$fallas" -eq 0 ] && echo "cli models: ok"
exit "$fallas"
