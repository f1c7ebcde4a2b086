#!/usr/bin/env bash
# Every library includes only its own headers and those of the libraries
# before it in the dependency order that src/CMakeLists.txt declares (the
# folders listed in its kavrel_add_subdirs call), and links only those
# libraries, so that the order holds by machine. A quoted include outside
# every listed folder is refused too.
#   $1 the src folder
set -u

# comprobar SRC: prints one line per include or link out of order; answers 1
# when there was any.
comprobar() {
  local src="$1"
  local -a orden
  mapfile -t orden < <(sed -n '/^kavrel_add_subdirs(/,/)/{s/#.*//;s/kavrel_add_subdirs(//;s/)//;s/[[:space:]]//g;/^$/d;p;}' \
                         "$src/CMakeLists.txt")
  if [ "${#orden[@]}" -eq 0 ]; then
    echo "no dependency order in $src/CMakeLists.txt"
    return 1
  fi
  local -A pos
  local i
  for i in "${!orden[@]}"; do pos[${orden[$i]}]=$i; done
  # The listed folder that holds a path, the longest when several do.
  duena() {
    local d="$1" mejor="" f
    for f in "${orden[@]}"; do
      case "$d/" in "$f/"*) [ ${#f} -gt ${#mejor} ] && mejor="$f" ;; esac
    done
    echo "$mejor"
  }
  local malas=0 archivo lib linea inc destino
  while IFS= read -r archivo; do
    lib="$(duena "$(dirname "${archivo#"$src"/}")")"
    [ -n "$lib" ] || continue  # a folder outside the order (none is built from it)
    while IFS= read -r linea; do
      inc="${linea#*\"}"
      inc="${inc%%\"*}"
      destino="$(duena "$(dirname "$inc")")"
      if [ -z "$destino" ]; then
        echo "${archivo#"$src"/}: \"$inc\" is in no listed library"
        malas=1
      elif [ "${pos[$destino]}" -gt "${pos[$lib]}" ]; then
        echo "${archivo#"$src"/}: \"$inc\" ($destino) comes after $lib"
        malas=1
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$archivo")
  done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  # The library each folder builds, then every one its CMakeLists.txt names.
  local -A carpeta
  local f nombre usada
  for f in "${orden[@]}"; do
    nombre="$(sed -n 's/^kavrel_add_library(\([A-Za-z0-9_]*\).*/\1/p' "$src/$f/CMakeLists.txt" 2>/dev/null)"
    [ -n "$nombre" ] && carpeta[$nombre]="$f"
  done
  for f in "${orden[@]}"; do
    [ -f "$src/$f/CMakeLists.txt" ] || continue
    for usada in $(grep -oE '\bkavrel_[A-Za-z0-9_]+' "$src/$f/CMakeLists.txt" | sort -u); do
      destino="${carpeta[$usada]:-}"
      if [ -n "$destino" ] && [ "${pos[$destino]}" -gt "${pos[$f]}" ]; then
        echo "$f/CMakeLists.txt: links $usada ($destino), which comes after $f"
        malas=1
      fi
    done
  done
  return "$malas"
}

# The check must be able to fail: a library that includes or links a later
# one, and one that includes a header of no library, are reported.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/a" "$tmp/b/c"
printf 'kavrel_add_subdirs(\n  a\n  b/c\n)\n' >"$tmp/CMakeLists.txt"
printf '#include "a/x.h"\n#include "b/c/y.h"\n#include "z.h"\n' >"$tmp/a/x.h"
printf '#include "a/x.h"\n' >"$tmp/b/c/y.h"
printf 'kavrel_add_library(kavrel_a\n  SOURCES x.cpp\n  DEPS kavrel_c)\n' >"$tmp/a/CMakeLists.txt"
printf 'kavrel_add_library(kavrel_c\n  SOURCES y.cpp\n  DEPS kavrel_a)\n' >"$tmp/b/c/CMakeLists.txt"
comprobar "$tmp" >"$tmp/out"
if [ "$(wc -l <"$tmp/out")" -ne 3 ] || ! grep -q '"b/c/y.h" (b/c) comes after a' "$tmp/out" ||
   ! grep -q '"z.h" is in no listed library' "$tmp/out" ||
   ! grep -q 'a/CMakeLists.txt: links kavrel_c (b/c), which comes after a' "$tmp/out"; then
  echo "FALLA: the check does not see out-of-order includes:"
  cat "$tmp/out"
  exit 1
fi

comprobar "$1" || exit 1
echo "include order: ok"
