#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate (no errors, no hints either)
# and opens the model type that the MIME package declares.
# Usage: desktop_entry_test.sh DATA_DESKTOP_DIR
set -u
dir="$1"
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }

if ! command -v desktop-file-validate >/dev/null 2>&1; then
  echo "FALLA: desktop-file-validate no está instalado (scripts/kavrel.sh test lo instala)"
  exit 1
fi
salida="$(desktop-file-validate "$dir/kavrel.desktop" 2>&1)"; rc=$?
[ "$rc" -eq 0 ] || falla "desktop-file-validate: exit $rc"
[ -z "$salida" ] || falla "desktop-file-validate: $salida"

tipo="$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$dir/kavrel.desktop")"
grep -q "<mime-type type=\"$tipo\">" "$dir/kavrel-mime.xml" || falla "el tipo \"$tipo\" no está en kavrel-mime.xml"
grep -q '<glob pattern="\*.gmdl"/>' "$dir/kavrel-mime.xml" || falla "kavrel-mime.xml no reconoce *.gmdl"
grep -q '^Exec=kavrel %F$' "$dir/kavrel.desktop" || falla "Exec no pasa los archivos al programa"

[ "$fallas" -eq 0 ] || exit 1
echo "desktop entry: ok"
