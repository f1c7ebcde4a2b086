#!/usr/bin/env bash
# kavrel-cli model new|show|search and module export|import: a module moves
# between models through a .gmod file; a refused import leaves the model file
# as it was and writes nothing; errors exit 1 (2 for an unreadable model).
#   $1 the kavrel-cli binary, $2 the source folder
. "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
m=examples/models

"$cli" model new Banco -o "$tmp/b.gmdl" 2>"$tmp/err" || falla "model new: $(cat "$tmp/err")"
"$cli" model show "$tmp/b.gmdl" | grep -qxF 'Banco  [compuesto, id 0]' || falla "model show of a new model"
cp "$tmp/b.gmdl" "$tmp/b.original"

"$cli" module export $m/composed.gmdl --module Modelo/Atencion -o "$tmp/a.gmod" 2>"$tmp/err" ||
  falla "module export: $(cat "$tmp/err")"
cmp -s "$tmp/a.gmod" $m/atencion.gmod || falla "module export: file differs from $m/atencion.gmod"

"$cli" module import "$tmp/b.gmdl" "$tmp/a.gmod" -o "$tmp/b2.gmdl" >"$tmp/out" 2>"$tmp/err" ||
  falla "module import: $(cat "$tmp/err")"
cmp -s "$tmp/b.gmdl" "$tmp/b.original" || falla "module import -o: the model itself was written"
grep -qF 'El modulo se importó correctamente.' "$tmp/out" || falla "module import: $(cat "$tmp/out")"
"$cli" model show "$tmp/b2.gmdl" --props Banco/Atencion/Caja | grep -qE '^Cola +EntityDef +Queue +COLA$' ||
  falla "model show --props: $("$cli" model show "$tmp/b2.gmdl" --props Banco/Atencion/Caja)"
"$cli" generate "$tmp/b2.gmdl" 2>/dev/null | grep -qE '^Caja +QUEUE +COLA' || falla "generate after import"

# into a composed module, over the model itself: the copies get free names
cp "$tmp/b2.gmdl" "$tmp/b3.gmdl"
"$cli" module import "$tmp/b3.gmdl" "$tmp/a.gmod" --into Atencion >/dev/null 2>"$tmp/err" ||
  falla "module import --into: $(cat "$tmp/err")"
"$cli" model show "$tmp/b3.gmdl" >"$tmp/show"
grep -qxF '    Atencion1  [compuesto, id 3]  "Atencion"' "$tmp/show" || falla "--into: $(cat "$tmp/show")"
grep -qxF '      Caja1  [Servidor, id 4]  "Servidor"' "$tmp/show" || falla "--into: $(cat "$tmp/show")"
grep -qxF '          Cola = COLA1' "$tmp/show" || falla "--into unique value: $(cat "$tmp/show")"

# refused: exit code, arguments, a text the error output must hold; nothing written
while IFS='|' read -r esperado args texto; do
  cp "$tmp/b.original" "$tmp/b.gmdl"
  rm -f "$tmp/no.gmdl"
  # shellcheck disable=SC2086
  "$cli" $args >/dev/null 2>"$tmp/err"; rc=$?
  [ "$rc" -eq "$esperado" ] || falla "$args: exit $rc, expected $esperado $(cat "$tmp/err")"
  grep -qF -- "$texto" "$tmp/err" || falla "$args: no \"$texto\" in $(cat "$tmp/err")"
  cmp -s "$tmp/b.gmdl" "$tmp/b.original" || falla "$args: the model file changed"
  [ ! -e "$tmp/no.gmdl" ] || falla "$args: wrote -o"
done <<TABLA
1|module import $tmp/b.gmdl $m/broken/module_missing_class.gmod|- Inexistente
1|module import $tmp/b.gmdl $m/broken/module_corrupt_link.gmod -o $tmp/no.gmdl|No puede ser!!! Un link es corrupto.
1|module import $tmp/b.gmdl $m/broken/module_container_not_first.gmod|no es el contenedor
1|module import $tmp/b.gmdl $tmp/a.gmod --into Nada -o $tmp/no.gmdl|No existe el módulo Nada.
1|module export $tmp/b.gmdl --module Modelo/Nada -o $tmp/no.gmdl|No existe el módulo Modelo/Nada.
2|module import $tmp/falta.gmdl $tmp/a.gmod -o $tmp/no.gmdl|El modelo no puede abrirse: no se pudo leer el archivo "$tmp/falta.gmdl": no existe.
1|module import $tmp/b.gmdl $tmp/falta.gmod|El módulo no puede abrirse: no se pudo leer el archivo "$tmp/falta.gmod": no existe.
1|model new 1Malo -o $tmp/no.gmdl|inválido
TABLA

"$cli" model search $m/composed.gmdl caja --names >"$tmp/out" 2>"$tmp/err" || falla "search: $(cat "$tmp/err")"
printf 'Modelo/Atencion/Caja\n  El nombre contiene: "Caja"\n' | cmp -s - "$tmp/out" || falla "search --names: $(cat "$tmp/out")"
"$cli" model search $m/composed.gmdl servidor --entity Facility --defs >"$tmp/out" 2>&1
grep -qxF 'Modelo/Atencion/Caja' "$tmp/out" || falla "search --entity: $(cat "$tmp/out")"
"$cli" model search $m/composed.gmdl zzz >"$tmp/out" 2>&1
grep -qxF 'Sin coincidencias.' "$tmp/out" || falla "search without hits: $(cat "$tmp/out")"
"$cli" model show $m/composed.gmdl --uniques | grep -qxF 'ModuleName:' || falla "show --uniques"

[ "$fallas" -eq 0 ] && echo "cli modules: ok"
exit "$fallas"
