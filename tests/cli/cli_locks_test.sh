#!/usr/bin/env bash
# Writers at once: every read-modify-write of a class store or of a model in
# place holds the lock NAME.lock beside it, so commands run together keep
# every change; one that cannot get the lock in time exits 2 and writes nothing.
#   $1 the kavrel-cli binary, $2 the source folder
set -u
cli="$(realpath "$1")"
cd "$2" || exit 1
tmp="$(mktemp -d)"
trap 'touch "$tmp/suelta"; wait; rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }
# The processes at once share two cores with the rest of the suite.
export KAVREL_LOCK_TIMEOUT=600

# 12 imports of 12 different classes into one store at once keep all 12.
cp data/gClasses.xml "$tmp/S.xml"
printf '%s\n' "IN Entrada:'Entrada'='moduleName'" "ADV [Tiempo:'Tiempo'='7']" "OUT Salida:'Salida'" >"$tmp/c.mgpss"
for i in $(seq 12); do
  "$cli" classes new "Clase$i" --code "$tmp/c.mgpss" -o "$tmp/Clase$i.gclass" >/dev/null 2>&1 || falla "new Clase$i"
done
pids=()
for i in $(seq 12); do
  "$cli" classes --store "$tmp/S.xml" import "$tmp/Clase$i.gclass" >"$tmp/import$i.out" 2>&1 &
  pids+=($!)
done
for i in $(seq 12); do wait "${pids[$((i - 1))]}" || falla "import Clase$i: $(cat "$tmp/import$i.out")"; done
"$cli" classes --store "$tmp/S.xml" >"$tmp/lista" 2>&1
for i in $(seq 12); do grep -qx "Clase$i" "$tmp/lista" || falla "the store lost Clase$i"; done

# 8 edits in place of one model, each adding one module, at once keep all 8.
cp examples/edits/empty.gmdl "$tmp/m.gmdl"
pids=()
for i in $(seq 8); do
  printf 'new Servidor as Caja%s at %s,20\n' "$i" "$((i * 120))" >"$tmp/e$i.edits"
  "$cli" model edit "$tmp/m.gmdl" --script "$tmp/e$i.edits" >"$tmp/edit$i.out" 2>&1 &
  pids+=($!)
done
for i in $(seq 8); do wait "${pids[$((i - 1))]}" || falla "edit $i: $(cat "$tmp/edit$i.out")"; done
"$cli" model show "$tmp/m.gmdl" >"$tmp/show" 2>&1
for i in $(seq 8); do grep -q "^  Caja$i " "$tmp/show" || falla "the model lost Caja$i: $(cat "$tmp/show")"; done

# While another process holds a lock, a writer waits its time, then exits 2
# naming the file and the lock, and leaves the file as it was. A model edited
# into another file does not wait.
hold() {  # takes the lock $1 until $tmp/suelta appears
  rm -f "$tmp/tomado" "$tmp/suelta"
  flock "$1" -c "touch '$tmp/tomado'; while [ ! -e '$tmp/suelta' ]; do sleep 0.05; done" &
  for _ in $(seq 200); do [ -e "$tmp/tomado" ] && return; sleep 0.05; done
  falla "flock did not take $1"
}
cp "$tmp/S.xml" "$tmp/S.antes"
cp "$tmp/m.gmdl" "$tmp/m.antes"
printf 'new Servidor as Otra\n' >"$tmp/otra.edits"
export KAVREL_LOCK_TIMEOUT=0.3
# file | command | message prefix
while IFS='|' read -r archivo orden prefijo; do
  hold "$tmp/$archivo.lock"
  # shellcheck disable=SC2086
  "$cli" $orden >/dev/null 2>"$tmp/err"; rc=$?
  touch "$tmp/suelta"; wait
  [ "$rc" -eq 2 ] || falla "$orden: exit $rc $(cat "$tmp/err")"
  esperado="${prefijo}el archivo \"$tmp/$archivo\" está en uso por otro proceso: se esperó 0.3 s por el cerrojo \"$tmp/$archivo.lock\""
  [ "$(cat "$tmp/err")" = "$esperado" ] || falla "$orden: $(cat "$tmp/err")"
done <<TABLA
S.xml|classes --store $tmp/S.xml import $tmp/Clase1.gclass --rename Clase1=Otra|kavrel-cli classes: 
S.xml|classes --store $tmp/S.xml delete Clase1|kavrel-cli classes: 
m.gmdl|model edit $tmp/m.gmdl --script $tmp/otra.edits|kavrel-cli: 
m.gmdl|module import $tmp/m.gmdl examples/models/atencion.gmod|kavrel-cli module: 
TABLA
cmp -s "$tmp/S.xml" "$tmp/S.antes" || falla "a refused writer changed the store"
cmp -s "$tmp/m.gmdl" "$tmp/m.antes" || falla "a refused writer changed the model"
hold "$tmp/m.gmdl.lock"
"$cli" model edit "$tmp/m.gmdl" --script "$tmp/otra.edits" -o "$tmp/otro.gmdl" 2>"$tmp/err" ||
  falla "edit into another file waited: $(cat "$tmp/err")"
touch "$tmp/suelta"; wait

[ "$fallas" -eq 0 ] && echo "cli locks: ok"
exit "$fallas"
