#!/usr/bin/env python3
"""The program's server path on the wire: ranking-cuentas -> Qt ODBC ->
unixODBC -> FreeTDS -> TCP -> servidor_tds.py on loopback, against the same
tiny accounting database the embedded engine runs the same rankings on.

    RC_BUILD_DIR=build python3 tests/tds/tst_servidor_tds.py
"""
import json
import math
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

AQUI = os.path.dirname(os.path.abspath(__file__))
PROGRAMA = os.path.join(os.environ.get("RC_BUILD_DIR", os.path.join(AQUI, "..", "..", "build")), "ranking-cuentas")
CLAVE = "secreto"
CONEXION = "@Server=127.0.0.1;@DbName=Contable;@Usuario=ana;@Password=%s;" % CLAVE
USUARIO = "ANA|PC1"  # the user key: RANKING_USUARIO|RANKING_EQUIPO, upper case

TEXTO = {"VARCHAR", "NVARCHAR"}
FECHA = {"DATEN", "DATETIMEN", "DATETIME2N"}
SUMA = ("SUM(CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE ELSE IMPORTE END) AS IMPORTE "
        "FROM MV_ASIENTOS WHERE (EsResumen = 0) AND TC IN (%s) AND Cuenta >= ? AND Cuenta <= ? "
        "AND FECHA >= ? AND FECHA <= ?")

# Grouping "Vendedor": one aggregate over every line with a seller finds the
# groups and sums them (the lines that do not count fold into a Null date).
VENDEDORES = ("SELECT IdVendedor, FECHA, SUM(IMPORTE) AS IMPORTE, MAX(Grupo) AS Grupo FROM ("
              "SELECT IdVendedor, CASE WHEN Suma = 1 THEN FECHA END AS FECHA, "
              "CASE WHEN Suma = 1 THEN IMPORTE ELSE 0 END AS IMPORTE, Grupo FROM ("
              "SELECT IdVendedor, FECHA, CASE WHEN UPPER([DEBE-HABER]) = 'H' THEN -IMPORTE ELSE IMPORTE END AS IMPORTE, "
              "CASE WHEN (EsResumen = 0) AND TC IN (%s) AND Cuenta >= ? AND Cuenta <= ? AND FECHA >= ? AND FECHA <= ? "
              "THEN 1 ELSE 0 END AS Suma, CASE WHEN (LTRIM(RTRIM(IdVendedor)) <> '') THEN 1 ELSE 0 END AS Grupo "
              "FROM MV_ASIENTOS WHERE IdVendedor IS NOT NULL) AS Lineas) AS Marcadas GROUP BY IdVendedor, FECHA")

# Stored rankings: name, grouping, account bounds, dates, periodicity (0 daily,
# 3 monthly, 4 quarterly), voucher list; then the aggregate query the server
# must receive and its parameters (type class, value).
RANKINGS = [
    ("VENTAS MENSUAL", "Cuenta", "4", "4.9", "2025-01-01", "2025-03-31", 3, "'A1','NC'",
     "SELECT Cuenta, FECHA, " + SUMA % "?,?" + " GROUP BY Cuenta, FECHA",
     [(TEXTO, "A1"), (TEXTO, "NC"), (TEXTO, "4"), (TEXTO, "4.9"), (FECHA, "2025-01-01"), (FECHA, "2025-03-31")]),
    ("CAJA DIARIO", "Cuenta", "1", "5.9", "2025-01-01", "2025-05-31", 0, "'A1','NC','FC'",
     "SELECT Cuenta, FECHA, " + SUMA % "?,?,?" + " GROUP BY Cuenta, FECHA",
     [(TEXTO, "A1"), (TEXTO, "NC"), (TEXTO, "FC"), (TEXTO, "1"), (TEXTO, "5.9"), (FECHA, "2025-01-01"),
      (FECHA, "2025-05-31")]),
    ("VENDEDORES TRIM", "Vendedor", "4", "4.9", "2025-01-01", "2025-06-30", 4, "'A1','FC'",
     VENDEDORES % "?,?",
     [(TEXTO, "A1"), (TEXTO, "FC"), (TEXTO, "4"), (TEXTO, "4.9"), (FECHA, "2025-01-01"), (FECHA, "2025-06-30")]),
]

# Runs with "Comparar con": the definition as in RANKINGS, then the value of
# --comparar and the earlier range the journal is read over a second time.
COMPARADOS = [
    ("BIMESTRE COMPARADO", "Cuenta", "1", "5.9", "2025-04-01", "2025-05-31", 3, "'A1','NC','FC'", "anterior",
     ("2025-02-01", "2025-03-31")),
    ("VENDEDORES COMPARADOS", "Vendedor", "4", "4.9", "2025-03-01", "2025-05-31", 3, "'A1','FC','NC'", "anterior",
     ("2024-12-01", "2025-02-28")),
]

INSERCION = re.compile(r"^INSERT INTO AUX_EstadisticaCta \(USUARIO,NOMBRE,GRUPO,FECHAD,FECHAH,IMPORTEG1,IMPORTEG2,"
                       r"Detalle\) VALUES \(\?(,\?){7}\)(,\(\?(,\?){7}\))*$")
IMPORTE_EXACTO = re.compile(r"^-?\d+\.\d{4}$")


def nombres_conocidos():
    """The one list of table and column spellings, read from src/datos/Nombres.cpp:
    {table: [columns]}."""
    with open(os.path.join(AQUI, "..", "..", "src", "datos", "Nombres.cpp"), encoding="utf-8") as f:
        texto = f.read()
    cuerpo = texto[texto.index("static const QList<TablaConocida> t{"):texto.index("return t;")]
    tablas = {}
    for bloque in re.findall(r"\{QStringLiteral\(\"([^\"]+)\"\),\s*\{(.*?)\}", cuerpo, re.S):
        tablas[bloque[0]] = re.findall(r'QStringLiteral\("([^"]+)"\)', bloque[1])
    return tablas


def mal_escritos(sql, tablas):
    """Names of known tables, and of the columns of the tables the statement
    names, written in another letter case (as Nombres::malEscritos)."""
    sql = re.sub(r"'[^']*'", "''", sql)
    palabras = re.findall(r"DEBE-HABER|[A-Za-z_][A-Za-z0-9_]*", sql, re.I)
    minusculas = {p.lower() for p in palabras}
    conocidas = {}
    for tabla, columnas in tablas.items():
        conocidas[tabla.lower()] = tabla
        if tabla.lower() in minusculas:
            conocidas.update({c.lower(): c for c in columnas})
    return sorted({p for p in palabras if p.lower() in conocidas and conocidas[p.lower()] != p})


def texto_pdf(archivo):
    """The text of a PDF report without the line that says when it was printed."""
    texto = subprocess.run(["pdftotext", archivo, "-"], capture_output=True, check=True).stdout.decode("utf-8")
    return "\n".join(l for l in texto.splitlines() if not re.search(r"\d{1,2}:\d{2}", l))


def sin_marcas(sql):
    """The statement as the program wrote it: FreeTDS turns each ? into @Pn."""
    return re.sub(r"@P\d+\b", "?", sql or "")


class Servidor:
    """servidor_tds.py in a process of its own; its log read as a list of events.
    `opciones` go to the server as they are (for example its pre-login answer)."""

    def __init__(self, carpeta, escenario, base=None, *opciones):
        os.makedirs(carpeta, exist_ok=True)
        self.registro = os.path.join(carpeta, "registro.jsonl")
        archivo_puerto = os.path.join(carpeta, "puerto")
        args = [sys.executable, os.path.join(AQUI, "servidor_tds.py"), "--escenario", escenario,
                "--registro", self.registro, "--archivo-puerto", archivo_puerto, "--inactividad", "60"]
        if base:
            args += ["--base", base]
        args += list(opciones)
        self.proceso = subprocess.Popen(args, stdout=subprocess.DEVNULL)
        limite = time.monotonic() + 15
        while not os.path.exists(archivo_puerto):
            if self.proceso.poll() is not None or time.monotonic() > limite:
                raise RuntimeError("el servidor TDS de pruebas no arrancó")
            time.sleep(0.05)
        with open(archivo_puerto) as f:
            self.puerto = int(f.read())

    def eventos(self):
        with open(self.registro, encoding="utf-8") as f:
            return [json.loads(linea) for linea in f]

    def detiene(self):
        self.proceso.terminate()
        self.proceso.wait(10)


def configuracion(carpeta, puerto, **ajustes):
    """A folder with the CN000pr.INI that points the program at the server."""
    os.makedirs(carpeta, exist_ok=True)
    with open(os.path.join(carpeta, "CN000pr.INI"), "w") as f:
        f.write("[Conexion]\nPuerto=%d\n" % puerto)
        for clave, valor in ajustes.items():
            f.write("%s=%s\n" % (clave, valor))
    return carpeta


def corre(config, *args):
    entorno = dict(os.environ, RANKING_USUARIO="ana", RANKING_EQUIPO="pc1", RANKING_CONFIG=config,
                   QT_QPA_PLATFORM="offscreen")
    entorno.pop("DISPLAY", None)
    inicio = time.monotonic()
    p = subprocess.run([PROGRAMA, *args], env=entorno, capture_output=True, timeout=60)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace"), \
        time.monotonic() - inicio


class TstServidorTds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="servidor_tds_")
        cls.base = os.path.join(cls.dir, "contable.sqlite")
        with sqlite3.connect(cls.base) as db, open(os.path.join(AQUI, "contable.sql"), encoding="utf-8") as f:
            db.executescript(f.read())
        # The program's own tables, made by the program on the embedded engine.
        vacia = configuracion(os.path.join(cls.dir, "local"), 1433)
        estado, _, err, _ = corre(vacia, "--listar", "@Server=sqlite;@DbName=%s;" % cls.base)
        assert estado == 0, err
        with sqlite3.connect(cls.base) as db:
            for nombre, grupo, cd, ch, fd, fh, periodicidad, comprobantes, *_ in RANKINGS:
                db.execute("INSERT INTO MA_ESTADISTICACTA (NOMBRE, DEBE, HABER, TipoGrafico, FECHAD, FECHAH, "
                           "PERIODICIDAD, CuentaD, CuentaH, Comprobantes, Agrupar, EsRanking) "
                           "VALUES (?, 1, 1, 0, ?, ?, ?, ?, ?, ?, ?, 1)",
                           (nombre, fd, fh, periodicidad, cd, ch, comprobantes, grupo))
        cls.referencia = os.path.join(cls.dir, "referencia.sqlite")
        shutil.copy(cls.base, cls.referencia)
        cls.escenario = os.path.join(AQUI, "contable.json")
        cls.servidor = Servidor(os.path.join(cls.dir), cls.escenario, cls.base)
        cls.config = configuracion(os.path.join(cls.dir, "servidor"), cls.servidor.puerto, TiempoConexion=5)

    @classmethod
    def tearDownClass(cls):
        cls.servidor.detiene()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def corrida(self, nombre):
        """One batch run through the server: its CSV, its outputs and the
        server's events of that run."""
        desde = len(self.servidor.eventos())
        csv = os.path.join(self.dir, "servidor-%s.csv" % nombre)
        estado, out, err, _ = corre(self.config, "--ejecutar", nombre, "--salida", csv, CONEXION)
        self.assertEqual(estado, 0, err)
        with open(csv, "rb") as f:
            return f.read(), out + err, self.servidor.eventos()[desde:]

    def test_ranking_por_el_servidor(self):
        for nombre, _, _, _, _, _, _, _, suma, params in RANKINGS:
            with self.subTest(ranking=nombre):
                csv, salida, eventos = self.corrida(nombre)
                destino = os.path.join(self.dir, "local-%s.csv" % nombre)
                estado, _, err, _ = corre(self.config, "--ejecutar", nombre, "--salida", destino,
                                          "@Server=sqlite;@DbName=%s;@Usuario=ana;@Password=%s;" % (self.referencia,
                                                                                                   CLAVE))
                self.assertEqual(estado, 0, err)
                with open(destino, "rb") as f:
                    self.assertEqual(csv.decode("utf-8"), f.read().decode("utf-8"))
                self.assertNotIn(CLAVE, salida)

                login = [e for e in eventos if e["evento"] == "login"]
                self.assertEqual([(e["usuario"], e["base"], e["clave_correcta"]) for e in login],
                                 [("ana", "Contable", True)])
                self.assertEqual([e for e in eventos if "error" in e], [])
                pedidos = [e for e in eventos if e["evento"] in ("lote", "rpc", "transaccion")]
                self.assertNotIn(CLAVE, json.dumps(pedidos, ensure_ascii=False))

                sentencias = [e for e in pedidos if e.get("sql")]
                # Every statement of the program spells names as the schema does
                # (the driver's own catalogue and set-up statements aside).
                tablas = nombres_conocidos()
                self.assertIn("AUX_EstadisticaCta", tablas)
                for e in sentencias:
                    if re.match(r"\s*(SET|EXEC|sp_)", e["sql"], re.I) or "INFORMATION_SCHEMA" in e["sql"] or "sys." in e["sql"]:
                        continue
                    self.assertEqual(mal_escritos(sin_marcas(e["sql"]), tablas), [], e["sql"])
                # One pass over the journal: the one statement that reads it
                # (under "Vendedor" the groups come from it too).
                agregadas = [e for e in sentencias if "MV_ASIENTOS" in e["sql"].upper()]
                self.assertEqual([sin_marcas(e["sql"]) for e in agregadas], [suma])
                self.assertEqual(len(agregadas[0]["parametros"]), len(params))
                for p, (tipos, valor) in zip(agregadas[0]["parametros"], params):
                    self.assertIn(p["tipo"], tipos, p)
                    self.assertEqual(str(p["valor"])[:10], valor)

                inserciones = [e for e in sentencias if e["sql"].startswith("INSERT INTO AUX_EstadisticaCta")]
                self.assertTrue(inserciones)
                filas = 0
                for e in inserciones:
                    self.assertRegex(sin_marcas(e["sql"]), INSERCION)
                    valores = e["parametros"]
                    self.assertEqual(len(valores) % 8, 0)
                    self.assertEqual(e["filas_afectadas"], len(valores) // 8)
                    filas += e["filas_afectadas"]
                    for i in range(0, len(valores), 8):
                        u, n, g, fd, fh, importe, total, detalle = valores[i:i + 8]
                        self.assertEqual((u["tipo"] in TEXTO, u["valor"]), (True, USUARIO))
                        self.assertEqual((n["tipo"] in TEXTO, n["valor"]), (True, nombre))
                        self.assertIn(g["tipo"], TEXTO)
                        self.assertIn(fd["tipo"], FECHA)
                        self.assertIn(fh["tipo"], FECHA)
                        for m in (importe, total):  # exact: a text of ten-thousandths or a money type
                            self.assertTrue(m["tipo"] in ("MONEYN", "DECIMALN", "NUMERICN") or
                                            (m["tipo"] in TEXTO and IMPORTE_EXACTO.match(str(m["valor"]))), m)
                        self.assertIn(detalle["tipo"], TEXTO)
                # Rows go in blocks inside one transaction, and the report reads
                # back exactly the rows written, by the user key.
                self.assertLessEqual(len(inserciones), math.ceil(filas / 100))
                self.assertLess(len(pedidos), 100)
                transacciones = [(i, e["orden"]) for i, e in enumerate(pedidos) if e["evento"] == "transaccion"]
                self.assertEqual([o for _, o in transacciones[:2]], ["begin", "commit"])
                # The user's earlier rows go in the same transaction as the new ones.
                borrados = [e for e in sentencias if e["sql"].startswith("DELETE FROM AUX_EstadisticaCta")]
                for e in inserciones + borrados:
                    self.assertTrue(transacciones[0][0] < pedidos.index(e) < transacciones[1][0])
                self.assertEqual(len(borrados), 1)
                lectura = [e for e in sentencias if re.search(r"FROM AUX_EstadisticaCta WHERE .*USUARIO", e["sql"], re.I)
                           and e["sql"].lstrip().upper().startswith("SELECT")]
                self.assertEqual([(e["filas"], [p["valor"] for p in e["parametros"]]) for e in lectura],
                                 [(filas, [USUARIO])])

    def test_detalle_por_el_servidor(self):
        """--detalle on the wire: the group's journal lines read by one
        statement with every value bound, spelled as the schema spells it,
        and the file equal to the embedded engine's (entry numbers, the time
        of day on a boundary, "h" as a credit, the report's sign)."""
        for nombre, grupo in (("VENTAS MENSUAL", "4.1.01"), ("VENDEDORES TRIM", "0002"), ("CAJA DIARIO", "1.1.02")):
            with self.subTest(ranking=nombre, grupo=grupo):
                desde = len(self.servidor.eventos())
                servidor = os.path.join(self.dir, "detalle-servidor-%s.csv" % grupo)
                estado, _, err, _ = corre(self.config, "--ejecutar", nombre, "--detalle", grupo, "--salida", servidor,
                                          CONEXION)
                self.assertEqual(estado, 0, err)
                sentencias = [e for e in self.servidor.eventos()[desde:] if e["evento"] in ("lote", "rpc") and e.get("sql")]
                lineas = [e for e in sentencias if "MV_ASIENTOS" in e["sql"].upper() and "ORDER BY FECHA" in e["sql"]]
                self.assertEqual(len(lineas), 1)
                sql = sin_marcas(lineas[0]["sql"])
                self.assertEqual(mal_escritos(sql, nombres_conocidos()), [], sql)
                self.assertNotIn(grupo, sql)
                self.assertEqual(sql.count("?"), len(lineas[0]["parametros"]))
                self.assertIn(", Asiento FROM MV_ASIENTOS", sql)
                local = os.path.join(self.dir, "detalle-local-%s.csv" % grupo)
                estado, _, err, _ = corre(self.config, "--ejecutar", nombre, "--detalle", grupo, "--salida", local,
                                          "@Server=sqlite;@DbName=%s;@Usuario=ana;@Password=%s;" % (self.referencia, CLAVE))
                self.assertEqual(estado, 0, err)
                with open(servidor, "rb") as a, open(local, "rb") as b:
                    texto = a.read().decode("utf-8")
                    self.assertEqual(texto, b.read().decode("utf-8"))
                self.assertGreater(len(texto.splitlines()), 2)

    def test_sin_conexion(self):
        mudo = os.path.join(self.dir, "mudo")
        os.makedirs(mudo, exist_ok=True)
        with open(self.escenario, encoding="utf-8") as f:
            escenario = json.load(f)
        escenario["login"]["sin_respuesta"] = "login"
        with open(os.path.join(mudo, "escenario.json"), "w", encoding="utf-8") as f:
            json.dump(escenario, f)
        silencioso = Servidor(mudo, os.path.join(mudo, "escenario.json"))
        try:
            sin_driver = configuracion(os.path.join(self.dir, "sin-driver"), self.servidor.puerto, Driver="NoInstalado")
            casos = [  # case, configuration folder, connection, most seconds, the kind's own words
                ("clave incorrecta", self.config, CONEXION.replace(CLAVE, "Clave-Ajena-7"), 10,
                 "usuario o clave incorrectos"),
                ("base inexistente", self.config, CONEXION.replace("Contable", "Ventas"), 10,
                 "no existe en el servidor"),
                ("servidor que no responde",
                 configuracion(os.path.join(mudo, "cfg"), silencioso.puerto, TiempoConexion=2), CONEXION, 10,
                 "no respondió a tiempo"),
                ("controlador que falta", sin_driver, CONEXION, 10, "controlador ODBC «NoInstalado»"),
            ]
            for caso, config, conexion, segundos, palabras in casos:
                with self.subTest(caso=caso):
                    estado, out, err, duracion = corre(config, "--ejecutar", "VENTAS MENSUAL", "--salida",
                                                       os.path.join(self.dir, "nada.csv"), conexion)
                    self.assertEqual(estado, 3, err)
                    self.assertIn(palabras, err)
                    self.assertLess(duracion, segundos)
                    self.assertIn("127.0.0.1", err)
                    self.assertIn(re.search(r"@DbName=(\w+)", conexion).group(1), err)
                    self.assertNotIn(CLAVE, out + err)
                    self.assertNotIn("Clave-Ajena-7", out + err)
        finally:
            silencioso.detiene()

    def test_consulta_sin_respuesta(self):
        carpeta = os.path.join(self.dir, "espera")
        os.makedirs(carpeta, exist_ok=True)
        with open(self.escenario, encoding="utf-8") as f:
            escenario = json.load(f)
        escenario["manejadores"] = [{"patron": r"FROM MV_ASIENTOS WHERE", "sin_respuesta": True}]
        with open(os.path.join(carpeta, "escenario.json"), "w", encoding="utf-8") as f:
            json.dump(escenario, f)
        servidor = Servidor(carpeta, os.path.join(carpeta, "escenario.json"), self.base)
        try:
            config = configuracion(os.path.join(carpeta, "cfg"), servidor.puerto, TiempoConsulta=1)
            estado, out, err, duracion = corre(config, "--ejecutar", "VENTAS MENSUAL", "--salida",
                                               os.path.join(carpeta, "nada.csv"), CONEXION)
            self.assertEqual(estado, 5, err)
            self.assertLess(duracion, 10)
            self.assertNotIn(CLAVE, out + err)
            # The driver gave up on the statement and cancelled it.
            self.assertIn("atencion", [e["evento"] for e in servidor.eventos()])
        finally:
            servidor.detiene()

    def test_comparacion_por_el_servidor(self):
        """--comparar on the wire: the journal is read a second time by the
        same statement with the earlier range's dates, nothing of that range
        is written, and the report (its text, earlier totals included) is the
        embedded engine's."""
        carpeta = os.path.join(self.dir, "comparacion")
        os.makedirs(carpeta, exist_ok=True)
        base = os.path.join(carpeta, "contable.sqlite")
        shutil.copy(self.referencia, base)
        with sqlite3.connect(base) as db:
            for nombre, grupo, cd, ch, fd, fh, periodicidad, comprobantes, *_ in COMPARADOS:
                db.execute("INSERT INTO MA_ESTADISTICACTA (NOMBRE, DEBE, HABER, TipoGrafico, FECHAD, FECHAH, "
                           "PERIODICIDAD, CuentaD, CuentaH, Comprobantes, Agrupar, EsRanking) "
                           "VALUES (?, 1, 1, 0, ?, ?, ?, ?, ?, ?, ?, 1)",
                           (nombre, fd, fh, periodicidad, cd, ch, comprobantes, grupo))
        servidor = Servidor(carpeta, self.escenario, base)
        try:
            config = configuracion(os.path.join(carpeta, "cfg"), servidor.puerto, TiempoConexion=5)
            for nombre, _, _, _, fd, fh, _, _, comparar, anterior in COMPARADOS:
                with self.subTest(ranking=nombre):
                    desde = len(servidor.eventos())
                    pdf = os.path.join(carpeta, "servidor-%s.pdf" % nombre)
                    estado, _, err, _ = corre(config, "--ejecutar", nombre, "--comparar", comparar, "--salida", pdf,
                                              CONEXION)
                    self.assertEqual(estado, 0, err)
                    sentencias = [e for e in servidor.eventos()[desde:]
                                  if e["evento"] in ("lote", "rpc") and e.get("sql")]
                    agregadas = [e for e in sentencias if "MV_ASIENTOS" in e["sql"].upper()]
                    self.assertEqual(len(agregadas), 2)
                    self.assertEqual(sin_marcas(agregadas[0]["sql"]), sin_marcas(agregadas[1]["sql"]))
                    fechas = [[str(p["valor"])[:10] for p in e["parametros"] if p["tipo"] in FECHA] for e in agregadas]
                    self.assertEqual(fechas, [[fd, fh], list(anterior)])
                    for e in sentencias:
                        if e["sql"].startswith("INSERT INTO AUX_EstadisticaCta"):
                            for i in range(3, len(e["parametros"]), 8):  # FECHAD of each row
                                self.assertGreaterEqual(str(e["parametros"][i]["valor"])[:10], fd)

                    local = os.path.join(carpeta, "local-%s.pdf" % nombre)
                    estado, _, err, _ = corre(config, "--ejecutar", nombre, "--comparar", comparar, "--salida", local,
                                              "@Server=sqlite;@DbName=%s;@Usuario=ana;@Password=%s;" % (base, CLAVE))
                    self.assertEqual(estado, 0, err)
                    texto = texto_pdf(pdf)
                    for fecha in anterior:  # the report names the earlier range
                        self.assertIn("/".join(reversed(fecha.split("-"))), texto)
                    self.assertEqual(texto, texto_pdf(local))
        finally:
            servidor.detiene()

if __name__ == "__main__":
    unittest.main()
