#!/usr/bin/env python3
"""The on-site check, here against our TDS test server on loopback with an
EMPTY database: crear-demo builds the demo on it through the program's own
connection (Qt ODBC -> unixODBC -> FreeTDS), and scripts/verificar-servidor
finds the seven sample rankings equal on the server and on the embedded engine.
The steps run in order on one server: a build that fails half-way, the check,
a build refused on a database that has the tables, the check with --forzar,
and a refused login.

    RC_BUILD_DIR=build python3 tests/tds/tst_verificar.py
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

sys.dont_write_bytecode = True  # the modules beside this file stay as they are

from tds_base import Base  # noqa: E402
from tds_protocolo import ErrorSQL  # noqa: E402
from tst_servidor_tds import AQUI, Servidor, configuracion  # noqa: E402

BUILD = os.environ.get("RC_BUILD_DIR", os.path.join(AQUI, "..", "..", "build"))
CREAR = os.path.join(BUILD, "crear-demo")
VERIFICAR = os.path.join(AQUI, "..", "..", "scripts", "verificar-servidor")
CLAVE = "Clave Secreta$9"  # a blank and a '$' in it: passed on exactly, never shown
CONEXION = "@Server=127.0.0.1;@DbName=Verificacion;@Usuario=ana;@Password=%s;" % CLAVE
LINEAS = "3000"
ESCENARIO = {
    "servidor": "PRUEBAS",
    "login": {"usuarios": {"ana": CLAVE}, "bases": ["Verificacion"]},
    "datos": [],  # an empty database
    # The first journal block fails once: the build must leave nothing behind.
    "manejadores": [{"patron": r"^INSERT INTO MV_ASIENTOS", "veces": 1,
                     "error": {"numero": 1105, "clase": 17,
                               "mensaje": "Could not allocate space for object 'MV_ASIENTOS'."}}],
}
SIN_CAMBIOS = re.compile(r"^\s*(CREATE|DROP|ALTER|INSERT|DELETE|UPDATE)\b", re.I)


class TstVerificar(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="verificar_")
        escenario = os.path.join(cls.dir, "escenario.json")
        with open(escenario, "w", encoding="utf-8") as f:
            json.dump(ESCENARIO, f)
        cls.servidor = Servidor(cls.dir, escenario)
        cls.config = configuracion(os.path.join(cls.dir, "cfg"), cls.servidor.puerto, TiempoConexion=5)

    @classmethod
    def tearDownClass(cls):
        cls.servidor.detiene()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def corre(self, *args):
        """A command with the test's settings: status, output, the server's events of that run."""
        entorno = dict(os.environ, RANKING_USUARIO="ana", RANKING_EQUIPO="pc1", RANKING_CONFIG=self.config)
        desde = len(self.servidor.eventos())
        p = subprocess.run(list(args), env=entorno, capture_output=True, timeout=120)
        salida = p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")
        self.assertNotIn(CLAVE, salida)
        self.assertNotIn("Secreta", salida)
        return p.returncode, salida, self.servidor.eventos()[desde:]

    def verifica(self, *opciones):
        inicio = time.monotonic()
        estado, salida, eventos = self.corre("bash", VERIFICAR, CONEXION, "--lineas", LINEAS, "--build", BUILD,
                                             *opciones)
        print("verificar-servidor %s: %.1f s" % (" ".join(opciones), time.monotonic() - inicio), file=sys.stderr)
        self.assertEqual(estado, 0, salida)
        self.assertEqual(salida.strip().splitlines()[-1], "7 passed, 0 failed", salida)
        self.assertEqual(len(re.findall(r"^[A-Z -]+: correcto \(", salida, re.M)), 7, salida)
        return eventos

    def test_1_un_fallo_no_deja_nada(self):
        estado, salida, eventos = self.corre(CREAR, CONEXION, "--lineas", LINEAS)
        self.assertEqual(estado, 1, salida)
        self.assertIn("No se pudo crear la base de demostración en el servidor «127.0.0.1», base de datos "
                      "«Verificacion»", salida)
        self.assertIn("Could not allocate space", salida)
        ordenes = [e["orden"] for e in eventos if e["evento"] == "transaccion"]
        self.assertEqual(ordenes[:2], ["begin", "rollback"])

    def test_2_verificacion(self):
        eventos = self.verifica()
        # The build: one transaction, the journal in blocks of money texts and dates.
        pedidos = [e for e in eventos if e["evento"] in ("lote", "rpc", "transaccion")]
        self.assertEqual([e for e in pedidos if "error" in e], [])
        creacion = next(e["sql"] for e in pedidos if re.match(r"CREATE TABLE MV_ASIENTOS", e.get("sql") or ""))
        for columna in ("FECHA datetime", "IMPORTE money", "EsResumen bit", "Cuenta nvarchar(15)"):
            self.assertIn(columna, creacion)
        bloques = [e for e in pedidos if (e.get("sql") or "").startswith("INSERT INTO MV_ASIENTOS")]
        self.assertEqual(sum(e["filas_afectadas"] for e in bloques), int(LINEAS))
        self.assertLessEqual(len(bloques), math.ceil(int(LINEAS) / 200))
        for e in bloques:
            valores = e["parametros"]
            for i in range(0, len(valores), 8):
                fecha, importe = valores[i + 2], valores[i + 4]
                self.assertIn(fecha["tipo"], ("DATEN", "DATETIMEN", "DATETIME2N"), fecha)
                self.assertRegex(str(importe["valor"]), r"^\d+\.\d\d$")
        transacciones = [i for i, e in enumerate(pedidos) if e["evento"] == "transaccion"]
        self.assertEqual([pedidos[i]["orden"] for i in transacciones[:2]], ["begin", "commit"])
        for e in bloques:
            self.assertTrue(transacciones[0] < pedidos.index(e) < transacciones[1])

    def test_3_no_toca_una_base_con_tablas(self):
        estado, salida, eventos = self.corre(CREAR, CONEXION, "--lineas", LINEAS)
        self.assertEqual(estado, 2, salida)
        self.assertIn("MV_ASIENTOS", salida)
        self.assertIn("--forzar", salida)
        self.assertEqual([e["sql"] for e in eventos if SIN_CAMBIOS.match(e.get("sql") or "")], [])

    def test_4_forzar_crea_de_nuevo(self):
        eventos = self.verifica("--forzar", "--semilla", "2")
        borrados = [e["sql"] for e in eventos if re.match(r"DROP ", e.get("sql") or "")]
        self.assertEqual(borrados[0], "DROP VIEW [V_TA_Vendedores]")
        self.assertEqual(len(borrados), 8)

    def test_5_sin_conexion(self):
        estado, salida, _ = self.corre("bash", VERIFICAR, CONEXION.replace("Secreta", "Ajena"), "--build", BUILD)
        self.assertEqual(estado, 3, salida)
        self.assertIn("rechazó el ingreso del usuario «ana» a la base de datos «Verificacion»", salida)
        self.assertNotIn("passed", salida)


class TstConexionDeCrearDemo(unittest.TestCase):
    """crear-demo reads a connection text as the program reads its command
    line: "@Server=sqlite" names the file; a server that cannot be reached is
    the program's message and status 3, without the password."""

    def test_conexion_en_lugar_de_archivo(self):
        with tempfile.TemporaryDirectory() as carpeta:
            archivo = os.path.join(carpeta, "por conexion.sqlite")
            p = subprocess.run([CREAR, "@server = SQLite ;", "@DbName=%s;" % archivo, "--lineas", "2000"],
                               capture_output=True, timeout=60)
            self.assertEqual(p.returncode, 0, p.stderr)
            with sqlite3.connect(archivo) as db:
                self.assertEqual(db.execute("SELECT COUNT(*) FROM MV_ASIENTOS").fetchone(), (2000,))
            db.close()
            p = subprocess.run([CREAR, "@Server=127.0.0.1,1;@DbName=Prueba;@Usuario=u;@Password=%s;" % CLAVE],
                               capture_output=True, timeout=60, env=dict(os.environ, RANKING_CONFIG=carpeta))
            err = p.stderr.decode("utf-8")
            self.assertEqual(p.returncode, 3, err)
            self.assertRegex(err, r"^crear-demo: .*«127\.0\.0\.1,1».*«Prueba»")
            self.assertNotIn(CLAVE, err)


class TstDdlDelServidor(unittest.TestCase):
    """The test server takes the T-SQL the build sends and refuses what a
    server refuses, so the check above cannot pass on a statement a real
    server would reject."""

    def setUp(self):
        self.base = Base(None, [], {})

    def falla(self, numero, sql, valores=()):
        with self.assertRaises(ErrorSQL) as e:
            self.base.ejecuta(sql, list(valores))
        self.assertEqual(e.exception.numero, numero, e.exception.mensaje)

    def test_tablas_como_un_servidor(self):
        b = self.base
        b.ejecuta("CREATE TABLE [dbo].[T] ( [ID] [int] IDENTITY (1, 1) NOT NULL , [N] [nvarchar] (3) NOT NULL , "
                  "[D] [bit] NOT NULL , [M] money NULL ) ON [PRIMARY]", [])
        b.ejecuta("ALTER TABLE [dbo].[T] WITH NOCHECK ADD CONSTRAINT [DF_T_D] DEFAULT (1) FOR [D], "
                  "CONSTRAINT [PK_T] PRIMARY KEY  NONCLUSTERED ([ID])  ON [PRIMARY]", [])
        self.falla(1781, "ALTER TABLE T ADD CONSTRAINT [DF_T_D2] DEFAULT (0) FOR [D]")
        b.ejecuta("INSERT INTO T (N) VALUES (@P1), (@P2)", ["abc", "xyz"])
        self.assertEqual(b.ejecuta("SELECT ID, D FROM T WHERE N = 'ABC'", [])[1], [(1, 1)])
        self.falla(8152, "INSERT INTO T (N) VALUES (@P1)", ["abcd"])
        self.falla(515, "INSERT INTO T (M) VALUES (1)")
        self.falla(2714, "CREATE TABLE T (X int)")
        self.falla(10738, "INSERT INTO T (N) VALUES " + ", ".join(["('a')"] * 1001))
        b.ejecuta("ALTER TABLE [T] ADD [E] NVARCHAR (2) NULL", [])
        self.falla(8152, "UPDATE T SET E = 'abc'")
        tipos = b.ejecuta("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE TABLE_NAME = 'T' ORDER BY ORDINAL_POSITION", [])[1]
        self.assertEqual(tipos, [("ID", "int", None), ("N", "nvarchar", 3), ("D", "bit", None),
                                 ("M", "money", None), ("E", "nvarchar", 2)])

    def test_lo_hecho_en_una_transaccion_se_deshace(self):
        self.base.transaccion("begin")
        self.base.ejecuta("CREATE TABLE T (X int)", [])
        self.base.transaccion("rollback")
        self.assertEqual(self.base.ejecuta("SELECT COUNT(*) FROM INFORMATION_SCHEMA.TABLES", [])[1], [(0,)])


if __name__ == "__main__":
    unittest.main()
