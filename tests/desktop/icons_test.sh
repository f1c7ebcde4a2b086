#!/usr/bin/env bash
# The tool bar icons in data/icons: one per command, named after the action's
# objectName, each a self-contained SVG on a 24x24 grid that Qt's SVG renderer
# draws as it is: only its basic shapes and groups, no text, scripts, images,
# style sheets or references to anything outside the file, and only the
# palette's colours at outline widths that stay sharp at 16 and 24 px.
# The checker is first shown a table of broken icons it must refuse, so a
# checker that lets everything through cannot pass.
#   $1 the project's source folder
set -u
raiz="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fallas=0
falla() { echo "FALLA: $*"; fallas=$((fallas + 1)); }

# comprobar FOLDER NAME...: prints one line per fault of every .svg in FOLDER
# and per NAME without its NAME.svg; answers 1 when there was any.
comprobar() {
  python3 - "$@" <<'PY'
import os, re, sys
import xml.etree.ElementTree as ET

carpeta, nombres = sys.argv[1], sys.argv[2:]
SVG = '{http://www.w3.org/2000/svg}'
FORMAS = {'svg', 'g', 'path', 'rect', 'circle', 'ellipse', 'line', 'polyline', 'polygon'}
COLORES = {'#37474f', '#1e88e5', '#43a047', '#e53935', '#ffffff', 'none'}
faltas = []

def falta(archivo, texto):
    faltas.append(f'{archivo}: {texto}')

def local(nombre):
    return nombre.rsplit('}', 1)[-1]

for n in nombres:
    if not os.path.isfile(os.path.join(carpeta, n + '.svg')):
        falta(n + '.svg', 'missing')

for archivo in sorted(f for f in os.listdir(carpeta) if f.endswith('.svg')):
    try:
        with open(os.path.join(carpeta, archivo), encoding='utf-8') as f:
            texto = f.read()
    except (OSError, UnicodeDecodeError) as e:
        falta(archivo, f'unreadable ({e})')
        continue
    # Declarations and processing instructions can pull in other files
    # (an external DTD, an entity, a style sheet) before any element is read.
    if re.search(r'<!DOCTYPE|<!ENTITY|<\?(?!xml\s)', texto):
        falta(archivo, 'declaration or processing instruction')
        continue
    try:
        raiz = ET.fromstring(texto)
    except ET.ParseError as e:
        falta(archivo, f'not XML ({e})')
        continue
    if raiz.tag != SVG + 'svg':
        falta(archivo, f'root <{raiz.tag}> is not an SVG element')
    if ' '.join(raiz.get('viewBox', '').split()) != '0 0 24 24':
        falta(archivo, f'viewBox "{raiz.get("viewBox")}"')
    if raiz.get('version') != '1.1':
        falta(archivo, f'version "{raiz.get("version")}"')
    for e in raiz.iter():
        if not e.tag.startswith(SVG) or local(e.tag) not in FORMAS:
            falta(archivo, f'element <{local(e.tag)}>')
        for atributo, valor in e.attrib.items():
            a = local(atributo)
            if a == 'href' or 'url(' in valor:
                falta(archivo, f'reference {a}="{valor}"')
            elif a == 'style':
                falta(archivo, 'style attribute')
            elif a in ('fill', 'stroke') and valor.lower() not in COLORES:
                falta(archivo, f'colour {a}="{valor}" off the palette')
            elif a == 'stroke-width':
                try:
                    ancho = float(valor)
                except ValueError:
                    ancho = None
                if ancho is None or not 1.5 <= ancho <= 2:
                    falta(archivo, f'stroke-width "{valor}"')

print('\n'.join(faltas))
sys.exit(1 if faltas else 0)
PY
}

# --- the checker: a sound icon passes, and each broken one is refused for its
# own fault (one file per case, named as the one icon asked for).
cabeza='<svg xmlns="http://www.w3.org/2000/svg" version="1.1" viewBox="0 0 24 24">'
bueno="$cabeza<g stroke=\"#37474f\" stroke-width=\"2\"><rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" fill=\"#ffffff\"/></g></svg>"
# name | fault expected in the checker's answer | file text ("" = no file)
casos=(
  "sound||$bueno"
  "absent|acX.svg: missing|"
  "not XML|not XML|$cabeza<path d=\"M0 0h4\"></svg>"
  "text|element <text>|$cabeza<text x=\"2\" y=\"20\">A</text></svg>"
  "script|element <script>|$cabeza<script>alert(1)</script></svg>"
  "image|element <image>|<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" viewBox=\"0 0 24 24\"><image xlink:href=\"http://example.org/a.png\" width=\"24\" height=\"24\"/></svg>"
  "href on a shape|reference href|<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" viewBox=\"0 0 24 24\"><g xlink:href=\"other.svg#a\"/></svg>"
  "paint server|reference fill|$cabeza<rect width=\"4\" height=\"4\" fill=\"url(other.svg#grad)\"/></svg>"
  "external DTD|declaration|<!DOCTYPE svg SYSTEM \"http://example.org/svg.dtd\">$bueno"
  "style sheet|declaration|<?xml-stylesheet href=\"a.css\"?>$bueno"
  "style attribute|style attribute|$cabeza<rect width=\"4\" height=\"4\" style=\"fill:#ff00ff\"/></svg>"
  "viewBox|viewBox \"0 0 32 32\"|<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 32 32\"/>"
  "no namespace|not an SVG element|<svg version=\"1.1\" viewBox=\"0 0 24 24\"/>"
  "colour|off the palette|$cabeza<circle cx=\"12\" cy=\"12\" r=\"4\" fill=\"#ff00ff\"/></svg>"
  "hairline|stroke-width \"1\"|$cabeza<line x1=\"2\" y1=\"2\" x2=\"9\" y2=\"9\" stroke=\"#37474f\" stroke-width=\"1\"/></svg>"
)
for caso in "${casos[@]}"; do
  IFS='|' read -r nombre esperado texto <<<"$caso"
  rm -rf "$tmp/c" && mkdir "$tmp/c"
  [ -n "$texto" ] && printf '%s\n' "$texto" >"$tmp/c/acX.svg"
  salida="$(comprobar "$tmp/c" acX 2>&1)"; rc=$?
  if [ -z "$esperado" ]; then
    [ "$rc" -eq 0 ] || falla "checker, $nombre: refused: $salida"
  else
    [ "$rc" -ne 0 ] || falla "checker, $nombre: accepted"
    grep -qF -- "$esperado" <<<"$salida" || falla "checker, $nombre: no '$esperado' in: $salida"
  fi
done

# --- the shipped icons, one per tool bar command (the main window's and the
# simulation panel's).
iconos=(acFileNew acFileOpen acFileSave acFileSaveAs acUndo acRedo acSelectAll acZoomIn acZoomOut acZoomCancel
        acSave2BMP acSave2SVG acSimulateVS acSimulate acGenerateCode acBuscar acClearMarks acCloseModel acHelp
        acPrintPreview acCut acCopy acPaste
        acPlay acStep acPause acStop acClear acReset acRefresh acReport acClock acClock_back acClock_foward
        acSaveReport)
salida="$(comprobar "$raiz/data/icons" "${iconos[@]}" 2>&1)" || falla "data/icons:"$'\n'"$salida"

[ "$fallas" -eq 0 ] || { echo "$fallas FALLAS"; exit 1; }
echo "icons: ${#iconos[@]} checked"
