#!/usr/bin/env python3
"""A smoke run of the benchmark: bench-ranking --json on a small demo file.
Every case must end with its rows, every figure must be there, and each run
must read the journal once. No time is checked: timings belong to the
benchmark itself, run by hand (README, "Tests and benchmark").

    python3 bench/humo.py build/bench-ranking
"""
import json
import math
import os
import subprocess
import sys
import tempfile

CASOS = {"mensual", "diario", "vendedor", "memoria", "memoria-xlsx"}
CIFRAS = ["sinReporteMs", "corridaMs", "reporteMs", "lecturaMs", "escrituraMs", "escrituraSinIndiceMs",
          "cotaFisicaMs", "razonCotaFisica", "razonCotaFisicaConReporte", "razonAgregado",
          "razonAgregadoConReporte", "nsPorLinea", "nsPorLineaRecorrido", "pasadasDiario", "rssBaseMB", "rssPicoCorridaMB",
          "rssPicoReporteMB"]


def numero(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def main():
    programa = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="bench_humo_") as carpeta:
        archivo = os.path.join(carpeta, "humo.sqlite")
        p = subprocess.run([programa, "--json", "--lineas", "20000", "--cuentas", "40", "--repeticiones", "1",
                            "--filas-memoria", "20000", "--archivo", archivo],
                           capture_output=True, timeout=600, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        if p.returncode != 0:
            sys.exit("bench-ranking terminó con %d:\n%s" % (p.returncode, p.stderr.decode("utf-8", "replace")))
        datos = json.loads(p.stdout)
    fallas = []
    if datos.get("lineas") != 20000:
        fallas.append("líneas: %r" % datos.get("lineas"))
    for clave in ("agregadoMs", "bytesPorFila", "construccionMs"):
        if not numero(datos.get(clave)):
            fallas.append("%s: %r" % (clave, datos.get(clave)))
    casos = {c.get("clave"): c for c in datos.get("casos", [])}
    if set(casos) != CASOS:
        fallas.append("casos: %s" % sorted(casos))
    for clave, caso in casos.items():
        if not caso.get("completa") or not caso.get("filas", 0) > 0:
            fallas.append("%s: la corrida no terminó con filas" % clave)
        etapas = caso.get("etapasMs", {})
        if "reporte" not in etapas or not all(numero(v) and v >= 0 for v in etapas.values()):
            fallas.append("%s: etapas %r" % (clave, etapas))
        for cifra in CIFRAS:
            if not numero(caso.get(cifra)) or caso[cifra] < 0:
                fallas.append("%s: %s = %r" % (clave, cifra, caso.get(cifra)))
        # One pass over the journal: no line stepped over twice.
        if numero(caso.get("pasadasDiario")) and caso["pasadasDiario"] > 1.0:
            fallas.append("%s: %.2f pasadas por el diario" % (clave, caso["pasadasDiario"]))
    if fallas:
        sys.exit("\n".join(fallas))
    print("bench-ranking --json: %d casos, cifras completas" % len(casos))


if __name__ == "__main__":
    main()
