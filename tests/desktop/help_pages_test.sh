#!/usr/bin/env bash
# The help pages shipped in data/help: every topic of the HelpTopic table in
# src/desktop/logic/main_commands.cpp has its page; every relative link of
# every page names an existing page (and, with "#name", an anchor that page
# declares); every page declares its encoding and has exactly one <title> and
# one <h1>, loads nothing from outside and links back to the table of
# contents, which links every page.
#   $1 the top of the source tree
set -u

# comprobar ROOT: prints one line per fault found under ROOT; answers 1 when
# there was any.
comprobar() {
  local raiz="$1"
  local ayuda="$raiz/data/help"
  local fuente="$raiz/src/desktop/logic/main_commands.cpp"
  local malas=0 tema pagina nombre href destino ancla n
  local -a temas
  # The quoted names between the table's opening and its closing "};".
  mapfile -t temas < <(sed -n '/HelpTopic(/,/};/p' "$fuente" | grep -o '"[^"]*"' | tr -d '"' | grep -v '^$')
  if [ "${#temas[@]}" -eq 0 ]; then
    echo "no help topics found in $fuente"
    return 1
  fi
  for tema in "${temas[@]}"; do
    [ -f "$ayuda/$tema.htm" ] || { echo "topic $tema has no page $tema.htm"; malas=1; }
  done
  for pagina in "$ayuda"/*.htm; do
    [ -f "$pagina" ] || continue
    nombre="$(basename "$pagina")"
    n="$(grep -oi '<title>' "$pagina" | wc -l)"
    [ "$n" -eq 1 ] || { echo "$nombre: $n <title> elements"; malas=1; }
    n="$(grep -oiE '<h1[ >]' "$pagina" | wc -l)"
    [ "$n" -eq 1 ] || { echo "$nombre: $n <h1> elements"; malas=1; }
    grep -qi '<meta charset="utf-8">' "$pagina" || { echo "$nombre: no utf-8 charset"; malas=1; }
    grep -qi '<link rel="stylesheet" type="text/css" href="ayuda.css">' "$pagina" ||
      { echo "$nombre: not drawn with ayuda.css"; malas=1; }
    if grep -qiE '<script|(src|href)="[a-z]+:' "$pagina"; then
      echo "$nombre: a script or an outside resource"
      malas=1
    fi
    while IFS= read -r href; do
      href="${href#*\"}"
      href="${href%\"}"
      destino="${href%%#*}"
      ancla=""
      [[ "$href" == *"#"* ]] && ancla="${href#*#}"
      [ -n "$destino" ] || destino="$nombre"
      if [ ! -f "$ayuda/$destino" ]; then
        echo "$nombre: link to missing page $destino"
        malas=1
      elif [ -n "$ancla" ] && ! grep -qE "(name|id)=\"$ancla\"" "$ayuda/$destino"; then
        echo "$nombre: link to missing anchor $destino#$ancla"
        malas=1
      fi
    done < <(grep -oiE 'href="[^"]*"' "$pagina")
    if [ "$nombre" != "toc.htm" ]; then
      if ! grep -qiE "href=\"$nombre(#[^\"]*)?\"" "$ayuda/toc.htm" 2>/dev/null; then
        echo "toc.htm does not link $nombre"
        malas=1
      fi
      grep -qi 'href="toc.htm"' "$pagina" || { echo "$nombre: no link back to toc.htm"; malas=1; }
    fi
  done
  return "$malas"
}

# The check must be able to fail: a broken copy with a topic without page, a
# second <h1>, a link to a missing page, a link to a missing anchor, a page
# without its charset, its style sheet and a way back to the table of contents, which
# leaves it out.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/desktop/logic" "$tmp/data/help"
cat >"$tmp/src/desktop/logic/main_commands.cpp" <<'EOF'
std::string_view HelpTopic(int context) {
  static constexpr std::array<std::string_view, 4> kTopics{
      "toc", "uno", "", "dos"};
  return kTopics[context];
}
EOF
pagina_de_prueba() {  # NAME H1COUNT BODY
  {
    printf '<html><head><meta charset="utf-8"><title>%s</title>' "$1"
    printf '<link rel="stylesheet" type="text/css" href="ayuda.css"></head><body>\n'
    for _ in $(seq "$2"); do printf '<h1>%s</h1>\n' "$1"; done
    printf '%s\n</body></html>\n' "$3"
  } >"$tmp/data/help/$1.htm"
}
pagina_de_prueba toc 1 '<a href="uno.htm">Uno</a> <a href="uno.htm#paso">Paso</a>'
pagina_de_prueba uno 2 '<a name="paso"></a><a href="toc.htm">Contenido</a> <a href="falta.htm">x</a> <a href="toc.htm#nada">y</a>'
pagina_de_prueba tres 1 '<a href="uno.htm">Uno</a>'
sed -i 's/<meta charset="utf-8">//; s/<link [^>]*>//' "$tmp/data/help/tres.htm"
printf 'body { }\n' >"$tmp/data/help/ayuda.css"
comprobar "$tmp" >"$tmp/out"
esperadas=(
  "topic dos has no page dos.htm"
  "uno.htm: 2 <h1> elements"
  "uno.htm: link to missing page falta.htm"
  "uno.htm: link to missing anchor toc.htm#nada"
  "tres.htm: no utf-8 charset"
  "tres.htm: not drawn with ayuda.css"
  "toc.htm does not link tres.htm"
  "tres.htm: no link back to toc.htm"
)
if [ "$(wc -l <"$tmp/out")" -ne "${#esperadas[@]}" ]; then
  echo "FALLA: the check does not report exactly the faults of the broken copy:"
  cat "$tmp/out"
  exit 1
fi
for linea in "${esperadas[@]}"; do
  if ! grep -qxF "$linea" "$tmp/out"; then
    echo "FALLA: the check misses \"$linea\"; it said:"
    cat "$tmp/out"
    exit 1
  fi
done

comprobar "$1" || exit 1
echo "help pages: ok"
