#!/usr/bin/env bash
# kavrel-cli model edit: a script builds the single-server model from an empty
# one (same program as the example); a failing line names itself, exits 1 and
# writes nothing; undo and redo go through the same stacks as the desktop's;
# copy, cut, paste, embed and the class operations go through the facade.
#   $1 the kavrel-cli binary, $2 the source folder
. "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
e=examples/edits
ss=examples/models/single_server.gmdl
# edit MODEL SCRIPT: runs the script (printf escapes) over MODEL into $tmp/out.gmdl.
edit() {
  printf "$2" >"$tmp/s.edits"
  "$cli" model edit "$1" --script "$tmp/s.edits" -o "$tmp/out.gmdl" 2>"$tmp/err" || falla "$2: $(cat "$tmp/err")"
}
show() { "$cli" model show "$tmp/out.gmdl" | grep -v ' = '; }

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

# Undo and redo with nothing on their stack: a notice, and the script goes on.
edit $e/empty.gmdl 'undo\nnew Servidor\nundo\nundo\nredo\nredo\n'
for aviso in "$tmp/s.edits:1: Aviso: No hay nada que deshacer." "$tmp/s.edits:4: Aviso: No hay nada que deshacer." \
  "$tmp/s.edits:6: Aviso: No hay nada que rehacer."; do
  grep -qxF "$aviso" "$tmp/err" || falla "empty stacks: no \"$aviso\" in $(cat "$tmp/err")"
done
show | grep -qF '  Servidor  [Servidor, id 1]' || falla "empty stacks lost the edit: $(show)"

# A taken unique value gets a free variant, said on the error output; undo
# takes a property edit back, not the module made before it.
edit $ss 'new Servidor as Otra\nset /Otra Cola COLA\n'
grep -qxF "$tmp/s.edits:2: Aviso: El valor COLA de Cola ya estaba en uso; se asignó COLA1." "$tmp/err" \
  || falla "variant notice: $(cat "$tmp/err")"
edit $ss "new Servidor as Otra\nsave $tmp/before.gmdl\nset /Otra Media 99\ncaption /Otra Otro\nprefs / GenDeep=0\nundo\nundo\nundo\n"
cmp -s "$tmp/before.gmdl" "$tmp/out.gmdl" || falla "undo of data edits: $(diff "$tmp/before.gmdl" "$tmp/out.gmdl")"

# Pasting twice: new names, identifiers and unique values; the source stays.
edit $ss 'copy /Caja\npaste\npaste in / at 300,300\n'
"$cli" model show "$tmp/out.gmdl" >"$tmp/show"
for linea in '  Caja  [Servidor, id 2]  "Servidor"' '  Caja1  [Servidor, id 5]  "Servidor"' \
  '  Caja2  [Servidor, id 6]  "Servidor"' '      Cola = COLA' '      Cola = COLA1' '      Cola = COLA2'; do
  grep -qxF "$linea" "$tmp/show" || falla "paste twice: no \"$linea\" in $(cat "$tmp/show")"
done

# Embedding the middle of the flow keeps the links that crossed it: same program.
"$cli" model edit $ss --script $e/embed_section.edits -o "$tmp/out.gmdl" 2>"$tmp/err" || falla "embed: $(cat "$tmp/err")"
"$cli" generate "$tmp/out.gmdl" >"$tmp/e.gps" 2>"$tmp/err" || falla "generate embedded: $(cat "$tmp/err")"
"$cli" generate $ss >"$tmp/ref.gps" 2>/dev/null
cmp -s "$tmp/e.gps" "$tmp/ref.gps" || falla "embed changed the program: $(diff "$tmp/ref.gps" "$tmp/e.gps")"
diff <(show) - >/dev/null <<'FIN' || falla "embed: $(show)"
Modelo  [compuesto, id 0]
  Llegada  [Llegadas, id 1]  "Llegadas"
      Salida -> Modelo/Atencion.Entrada 1
  Salida  [Sumidero, id 2]  "Sumidero"
  Atencion  [compuesto, id 3]  "Servicio"
      Entrada 1 -> Modelo/Atencion/Caja.Entrada
      Salida 1 -> Modelo/Salida.Entrada
    Caja  [Servidor, id 4]  "Servidor"
        Salida -> Modelo/Atencion/Tiempos.Entrada
    Tiempos  [Tabla, id 5]  "Tabla"
        Salida -> Modelo/Atencion.Salida 1
FIN

# Cut deletes through the undoable delete: undo gives back the very document,
# and what was cut pastes back under its own names.
edit $ss "save $tmp/before.gmdl\ncut /Caja /Tiempos\nsave $tmp/cut.gmdl\nundo\n"
cmp -s "$tmp/before.gmdl" "$tmp/out.gmdl" || falla "cut, undo: $(diff "$tmp/before.gmdl" "$tmp/out.gmdl")"
! grep -q 'name="Caja"' "$tmp/cut.gmdl" || falla "cut left Caja in the model"
edit $ss 'cut /Caja\npaste at 160,20\n'
show | grep -qxF '  Caja  [Servidor, id 4]  "Servidor"' || falla "cut, paste: $(show)"

# A model class through a class file, renamed, taken by one module: same
# code, same program. A question answered no changes nothing.
"$cli" classes export Servidor -o "$tmp/S.gclass" >/dev/null || falla "classes export"
edit $ss "import-class $tmp/S.gclass as Atender\nreplace-instance-class /Caja Atender\n"
show | grep -qxF '  Caja  [Atender, id 2]  "Servidor"' || falla "import-class: $(show)"
"$cli" generate "$tmp/out.gmdl" 2>/dev/null | cmp -s - "$tmp/ref.gps" || falla "import-class changed the program"
edit $ss "save $tmp/before.gmdl\nanswer no\nembed-class Servidor\n"
cmp -s "$tmp/before.gmdl" "$tmp/out.gmdl" || falla "embed-class answered no changed the model"
edit $ss 'embed-class Servidor\nrename-class Servidor Atender\nreplace-class Atender Servidor\ndelete-class Atender\n'
show | grep -qxF '  Caja  [Servidor, id 2]  "Servidor"' || falla "class round: $(show)"
grep -q 'Atender' "$tmp/out.gmdl" && falla "delete-class left the class"

# model | exit code | script | a text the error output must hold; the model stays as it was.
while IFS='|' read -r modelo esperado script texto; do
  cp "$modelo" "$tmp/x.gmdl"; rm -f "$tmp/y.gmdl"
  printf "$script" >"$tmp/x.edits"
  "$cli" model edit "$tmp/x.gmdl" --script "$tmp/x.edits" -o "$tmp/y.gmdl" >/dev/null 2>"$tmp/err"; rc=$?
  [ "$rc" -eq "$esperado" ] || falla "$script: exit $rc, expected $esperado $(cat "$tmp/err")"
  grep -qF -- "$texto" "$tmp/err" || falla "$script: no \"$texto\" in $(cat "$tmp/err")"
  cmp -s "$tmp/x.gmdl" "$modelo" || falla "$script: the model changed"
  [ ! -e "$tmp/y.gmdl" ] || falla "$script: wrote the output"
done <<TABLA
$e/empty.gmdl|1|new Servidor\\nnew Nada\\n|x.edits:2: ERROR: imposible de crear un módulo Nada: La Clase es inválida.
$e/empty.gmdl|1|new Servidor\\nrename /Servidor 1x\\n|Error: nombre de módulo inválido.
$e/empty.gmdl|1|new Servidor\\nnew Servidor\\nrename /Servidor1 Servidor\\n|Error: nombre de módulo duplicado.
$e/empty.gmdl|1|new Servidor as Caja\\nlink /Caja.Entrada /Caja.Salida\\n|ERROR: el módulo destino no es accesible desde ese origen.
$e/empty.gmdl|1|bailar\\n|ERROR: orden desconocida: bailar.
$e/empty.gmdl|1|composite Aten\\ninput /Aten\\nnew Llegadas as Lleg\\nlink /Lleg.Salida "/Aten.Entrada 1"\\ndelete "/Aten.Entrada 1"\\n|La operación no puede realizarse
$e/empty.gmdl|1|set /Nadie Media 3\\n|ERROR: no existe el módulo /Nadie.
$e/empty.gmdl|2|new Servidor\\nsave /no/existe/x.gmdl\\n|/no/existe
$ss|1|embed-class Servidor\\ndelete-class Servidor\\n|x.edits:2: La clase no puede ser eliminada porque está siendo usada dentro del modelo.
$ss|1|embed-class Servidor\\nembed-class Servidor\\n|x.edits:2: La clase no puede ser importada porque ya existe embebida
$ss|1|replace-class Servidor Servidor\\n|La clase a ser reemplazada y la clase de reemplazo no pueden ser las mismas.
$ss|1|replace-instance-class /Caja Nada\\n|Debe seleccionar una clase para reemplazar.
$ss|1|rename-class Tabla Mesa\\n|La clase no puede ser renombrada porque no existe en el modelo
$ss|1|import-class $tmp/S.gclass\\n|Servidor: La clase no puede ser importada porque en el modelo actual se esta usando
$ss|1|import examples/models/broken/module_missing_class.gmod\\n|- Inexistente
$ss|1|paste\\n|ERROR: no hay nada copiado para pegar.
examples/models/composed.gmdl|1|embed /Llegada /Atencion/Caja\\n|El módulo Caja no está en el diagrama de Modelo.
TABLA

# Two saves, the second to a missing folder: nothing is written, the first
# target included.
printf 'viejo\n' >"$tmp/primero.gmdl"
printf 'new Servidor\nsave %s\nsave %s\n' "$tmp/primero.gmdl" "$tmp/falta/x.gmdl" >"$tmp/x.edits"
cp $e/empty.gmdl "$tmp/x.gmdl"
"$cli" model edit "$tmp/x.gmdl" --script "$tmp/x.edits" >/dev/null 2>"$tmp/err"; rc=$?
[ "$rc" -eq 2 ] || falla "second save to a missing folder: exit $rc"
[ "$(cat "$tmp/err")" = "kavrel-cli: No se pudo guardar \"$tmp/falta/x.gmdl\": no se puede escribir \"$tmp/falta/x.gmdl\": \
no existe la carpeta \"$tmp/falta\"" ] || falla "second save to a missing folder: $(cat "$tmp/err")"
[ "$(cat "$tmp/primero.gmdl")" = viejo ] || falla "the first save was written before the second failed"
cmp -s "$tmp/x.gmdl" $e/empty.gmdl || falla "the model was written though a save failed"
ls -A "$tmp" | grep -q '~kavrel-' && falla "a temporary file was left: $(ls -A "$tmp")"

[ "$fallas" -eq 0 ] && echo "cli edit: ok"
exit "$fallas"
