#!/usr/bin/env bash
# The installed tree is whole: installed into a temporary prefix, moved to
# another place, its kavrel-cli runs a sample program and a sample model from
# a foreign directory with a fresh home, reads its data from the prefix (never
# from the source tree), keeps the user's classes in the user's data folder,
# and writes nothing under the prefix.
# Usage: installed_tree_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -u
cmake="$1"
build="$2"
src="$(realpath "$3")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }

"$cmake" --install "$build" --prefix "$tmp/instalado" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"
  echo "FALLA: cmake --install"
  exit 1
}
# A relocated prefix works: the programs find their data relative to themselves.
mv "$tmp/instalado" "$tmp/movido"
prefix="$tmp/movido"

needed=(bin/kavrel-cli bin/kavrel-tessaro share/kavrel/gmacroconfig.gmcfg share/kavrel/gClasses.xml
        share/kavrel/help/toc.htm share/kavrel/icons/acFileNew.svg share/man/man1/kavrel-cli.1
        share/man/man1/kavrel-tessaro.1 share/doc/kavrel/LICENSE share/doc/kavrel/copyright)
if [ -e "$prefix/bin/kavrel" ]; then
  needed+=(share/applications/kavrel.desktop share/mime/packages/kavrel.xml
           share/icons/hicolor/scalable/apps/kavrel.svg share/man/man1/kavrel.1)
fi
for f in "${needed[@]}"; do
  [ -e "$prefix/$f" ] || falla "falta $f"
done

listado() { (cd "$prefix" && find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
listado >"$tmp/antes"

mkdir -p "$tmp/trabajo" "$tmp/casa"
cp "$src/examples/single_server.gps" "$src/examples/models/composed.gmdl" "$tmp/trabajo/"
cd "$tmp/trabajo" || exit 1
cli() { env -u XDG_DATA_HOME HOME="$tmp/casa" "$prefix/bin/kavrel-cli" "$@"; }

cli run single_server.gps >out 2>err; rc=$?
[ "$rc" -eq 0 ] || falla "run programa: exit $rc $(cat err)"
grep -q '^  SILLON          100 ' out || falla "run programa: reporte: $(head -20 out)"

cli run composed.gmdl --start 100 --counts >out 2>err; rc=$?
[ "$rc" -eq 0 ] || falla "run modelo: exit $rc $(cat err)"
grep -q '^Modelo/Atencion/Caja: 1|101$' out || falla "run modelo: cuentas: $(tail -5 out)"
[ ! -s err ] || falla "run modelo: stderr: $(cat err)"

user="$tmp/casa/.local/share/kavrel"
[ -f "$user/gClasses.xml" ] || falla "el primer arranque no copió las clases a $user"

cli config --where >out 2>err; rc=$?
[ "$rc" -eq 0 ] || falla "config --where: exit $rc $(cat err)"
grep -q "^gmacroconfig.gmcfg  *$prefix/share/kavrel/gmacroconfig.gmcfg (instalado)$" out ||
  falla "config --where: configuración: $(cat out)"
grep -q "^gClasses.xml  *$user/gClasses.xml (datos del usuario)$" out || falla "config --where: clases: $(cat out)"
grep -q "$src" out && falla "config --where: el programa instalado mira el árbol de fuentes: $(cat out)"

# The commands that change the class store change the user's copy.
cli classes export Servidor -o s.gclass >/dev/null 2>err || falla "classes export: $(cat err)"
cli classes import s.gclass --rename Servidor=Mia >/dev/null 2>err || falla "classes import: $(cat err)"
grep -q 'className="Mia"' "$user/gClasses.xml" || falla "classes import no escribió la copia del usuario"
cli classes delete Mia >/dev/null 2>err || falla "classes delete: $(cat err)"
grep -q 'className="Mia"' "$user/gClasses.xml" && falla "classes delete no cambió la copia del usuario"

# XDG_DATA_HOME moves the user's folder.
XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/casa" "$prefix/bin/kavrel-cli" classes >/dev/null 2>err || falla "XDG: $(cat err)"
[ -f "$tmp/xdg/kavrel/gClasses.xml" ] || falla "XDG_DATA_HOME: no hay copia en $tmp/xdg/kavrel"

# A home where no folder can be made (a plain file, which stops root too):
# read-only commands still run, the commands that write the store refuse.
printf 'x' >"$tmp/archivo"
sin_casa() { env -u XDG_DATA_HOME HOME="$tmp/archivo" "$prefix/bin/kavrel-cli" "$@"; }
sin_casa run composed.gmdl --start 10 >/dev/null 2>err || falla "hogar imposible: run: $(cat err)"
sin_casa classes import s.gclass --rename Servidor=Otra >/dev/null 2>err && falla "hogar imposible: import escribió algo"
grep -q "almacén de clases instalado" err || falla "hogar imposible: import: $(cat err)"

if command -v man >/dev/null 2>&1; then
  for page in "$prefix"/share/man/man1/*.1; do
    aviso="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [ -z "$aviso" ] || falla "man $(basename "$page"): $aviso"
  done
fi

listado >"$tmp/despues"
cmp -s "$tmp/antes" "$tmp/despues" || falla "se escribió bajo el prefijo: $(diff "$tmp/antes" "$tmp/despues" | head)"

[ "$fallas" -eq 0 ] || exit 1
echo "installed tree: ok"
