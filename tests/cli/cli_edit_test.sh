#!/usr/bin/env bash
# kavrel-cli model edit: a script builds the single-server model from an empty
# one (same program as the example); a failing line names itself, exits 1 and
# writes nothing; undo and redo go through the same stacks as the desktop's.
#   $1 the kavrel-cli binary, $2 the source folder
set -u
cli="$1"
cd "$2" || exit 1
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }
e=examples/edits

"$cli" model edit $e/empty.gmdl --script $e/single_server.edits -o "$tmp/ss.gmdl" 2>"$tmp/err" \
  || falla "single server: $(cat "$tmp/err")"
"$cli" generate "$tmp/ss.gmdl" >"$tmp/ss.gps" 2>/dev/null || falla "generate the edited model"
"$cli" generate examples/models/single_server.gmdl >"$tmp/ref.gps" 2>/dev/null
cmp -s "$tmp/ss.gps" "$tmp/ref.gps" || falla "the edited model's program differs from the example's"

# A composed level, then edits taken back: the result equals the model before them.
cp $e/empty.gmdl "$tmp/m.gmdl"
cat >"$tmp/composed.edits" <<'FIN'
new Llegadas as Llegada at 20,20
composite Atencion at 20,120
input /Atencion
output /Atencion at 60,400
new Servidor in /Atencion as Caja at 40,100
link "/Atencion.Entrada 1" /Atencion/Caja.Entrada
link /Atencion/Caja.Salida "/Atencion.Salida 1"
new Sumidero in / as Fin at 20,300
link /Llegada.Salida "/Atencion.Entrada 1"
link "/Atencion.Salida 1" /Fin.Entrada
save "$TMPM/before.gmdl"
move /Fin at 200,300
new Tabla at 300,20
delete /Llegada /Fin
undo
undo
undo
redo
undo
caption /Atencion "Zona de [Cola]"
prefs /Atencion GenAddExeModName=1
FIN
sed -i "s|\$TMPM|$tmp|" "$tmp/composed.edits"
"$cli" model edit "$tmp/m.gmdl" --script "$tmp/composed.edits" 2>"$tmp/err" || falla "composed: $(cat "$tmp/err")"
"$cli" generate "$tmp/m.gmdl" >"$tmp/m.gps" 2>"$tmp/err" || falla "generate composed: $(cat "$tmp/err")"
grep -q "Caja" "$tmp/m.gps" || falla "composed program: $(cat "$tmp/m.gps")"
# Everything after the save was taken back but the caption and the preferences.
diff <(grep -v 'Atencion' "$tmp/before.gmdl") <(grep -v 'Atencion' "$tmp/m.gmdl") >/dev/null \
  || falla "undo left: $(diff "$tmp/before.gmdl" "$tmp/m.gmdl")"

# exit code | script | a text the error output must hold; the model stays as it was.
while IFS='|' read -r esperado script texto; do
  cp $e/empty.gmdl "$tmp/x.gmdl"
  printf "$script" >"$tmp/x.edits"
  "$cli" model edit "$tmp/x.gmdl" --script "$tmp/x.edits" -o "$tmp/y.gmdl" >/dev/null 2>"$tmp/err"; rc=$?
  [ "$rc" -eq "$esperado" ] || falla "$script: exit $rc, expected $esperado $(cat "$tmp/err")"
  grep -qF -- "$texto" "$tmp/err" || falla "$script: no \"$texto\" in $(cat "$tmp/err")"
  cmp -s "$tmp/x.gmdl" $e/empty.gmdl || falla "$script: the model changed"
  [ ! -e "$tmp/y.gmdl" ] || falla "$script: wrote the output"
done <<TABLA
1|new Servidor\\nnew Nada\\n|x.edits:2: ERROR: imposible de crear un módulo Nada: La Clase es inválida.
1|new Servidor\\nrename /Servidor 1x\\n|Error: nombre de módulo inválido.
1|new Servidor\\nnew Servidor\\nrename /Servidor1 Servidor\\n|Error: nombre de módulo duplicado.
1|new Servidor as Caja\\nlink /Caja.Entrada /Caja.Salida\\n|ERROR: el módulo destino no es accesible desde ese origen.
1|undo\\n|ERROR: no hay nada que deshacer.
1|bailar\\n|ERROR: orden desconocida: bailar.
1|composite Aten\\ninput /Aten\\nnew Llegadas as Lleg\\nlink /Lleg.Salida "/Aten.Entrada 1"\\ndelete "/Aten.Entrada 1"\\n|La operación no puede realizarse
1|set /Nadie Media 3\\n|ERROR: no existe el módulo /Nadie.
2|new Servidor\\nsave /no/existe/x.gmdl\\n|/no/existe
TABLA

[ "$fallas" -eq 0 ] && echo "cli edit: ok"
exit "$fallas"
