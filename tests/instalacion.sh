#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs a sample ranking to PDF
# with the installed program, from another folder: the templates must be
# found where the installation put them.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefijo" >/dev/null
for f in bin/ranking-cuentas bin/crear-demo bin/Rp_RankingCtaTGP1.json bin/Rp_RankingCtaTG3.json; do
  [ -e "$tmp/prefijo/$f" ] || { echo "falta $f en la instalación"; exit 1; }
done
cd "$tmp"
"$tmp/prefijo/bin/crear-demo" "$tmp/demo.sqlite" --lineas 2000 >/dev/null
QT_QPA_PLATFORM=offscreen "$tmp/prefijo/bin/ranking-cuentas" --ejecutar "VENTAS MENSUAL" --salida "$tmp/ventas.pdf" \
  "@Server=sqlite;@DbName=$tmp/demo.sqlite;@Usuario=demo;@Password=demo;"
[ "$(head -c 5 "$tmp/ventas.pdf")" = "%PDF-" ] || { echo "el PDF no se escribió"; exit 1; }
texto="$(pdftotext "$tmp/ventas.pdf" -)"
[[ "$texto" == *"VENTAS MENSUAL"* ]] || { echo "el PDF no muestra el ranking"; exit 1; }
echo "instalación: ok"
