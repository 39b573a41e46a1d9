#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, two at a time, each on a
# copy of its seeds (tests/fuzz/corpus/<target>/, left as it is).
#   bash tests/fuzz/corre.sh build-fuzz [seconds per target, default 20]
# A crash, a hang, a leak or a sanitizer report fails the run; the input that
# caused it is kept in <build>/fuzz/fallos/<target>/.
set -uo pipefail
cd "$(dirname "$0")/../.."
build="$1"
segundos="${2:-20}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

corre_uno() {
  local bin="$1" nombre
  nombre="$(basename "$bin")"
  local dir="$tmp/$nombre"
  mkdir -p "$dir/corpus" "$dir/fallo"
  cp tests/fuzz/corpus/"$nombre"/* "$dir/corpus/" 2>/dev/null || true
  if "$bin" -max_total_time="$segundos" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/fallo/" "$dir/corpus" >"$dir/salida.log" 2>&1; then
    echo "fuzz: $nombre: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$dir/salida.log" | grep -o '[0-9]*$') entradas)"
  else
    echo "fuzz: $nombre: FALLÓ" >&2
    grep -v -E '^(#[0-9]|INFO:|stat::|MS: |\s*"|\s*$)' "$dir/salida.log" | head -n 60 >&2
    mkdir -p "$build/fuzz/fallos/$nombre"
    cp "$dir"/fallo/* "$build/fuzz/fallos/$nombre/" 2>/dev/null || true
    echo "fuzz: la entrada que falló quedó en $build/fuzz/fallos/$nombre/" >&2
    return 1
  fi
}
export -f corre_uno
export tmp segundos build

objetivos=("$build"/fuzz/fuzz_*)
[ -x "${objetivos[0]}" ] || { echo "fuzz: no hay objetivos en $build/fuzz" >&2; exit 1; }
for bin in "${objetivos[@]}"; do
  [ -d "tests/fuzz/corpus/$(basename "$bin")" ] || { echo "fuzz: falta tests/fuzz/corpus/$(basename "$bin")/" >&2; exit 1; }
done
printf '%s\n' "${objetivos[@]}" | xargs -P 2 -I{} bash -c 'corre_uno "$1"' _ {}
