#!/usr/bin/env python3
"""The connection's encryption and the ways of giving the password, on the
wire: ranking-cuentas -> Qt ODBC -> unixODBC -> FreeTDS -> servidor_tds.py on
loopback, its pre-login answering "encryption not supported" or, with a
throwaway certificate made here with openssl, completing TLS.

    RC_BUILD_DIR=build python3 tests/tds/tst_cifrado.py
"""
import json
import os
import shutil
import sqlite3
import subprocess
import tempfile
import unittest

from tst_servidor_tds import Servidor  # the test server in a process of its own

AQUI = os.path.dirname(os.path.abspath(__file__))
PROGRAMA = os.path.join(os.environ.get("RC_BUILD_DIR", os.path.join(AQUI, "..", "..", "build")), "ranking-cuentas")
OPENSSL = "/usr/bin/openssl"
CLAVE = "Secreto-Cifrado-41"
AJENA = "Clave-Ajena-77"
SIN_CLAVE = "@Server=%s;@DbName=Contable;@Usuario=ana;"
CONEXION = SIN_CLAVE % "127.0.0.1" + "@Password=%s;" % CLAVE


def configuracion(carpeta, puerto, ajustes):
    os.makedirs(carpeta, exist_ok=True)
    with open(os.path.join(carpeta, "CN000pr.INI"), "w") as f:
        f.write("[Conexion]\nPuerto=%d\nTiempoConexion=5\n" % puerto)
        for clave, valor in ajustes.items():
            f.write("%s=%s\n" % (clave, valor))
    return carpeta


def corre(config, args, entrada=None, entorno_extra=None):
    entorno = dict(os.environ, RANKING_USUARIO="ana", RANKING_EQUIPO="pc1", RANKING_CONFIG=config,
                   QT_QPA_PLATFORM="offscreen")
    entorno.pop("DISPLAY", None)
    entorno.pop("RANKING_CLAVE", None)
    entorno.update(entorno_extra or {})
    entorno = {k: v for k, v in entorno.items() if v is not None}
    p = subprocess.run([PROGRAMA, *args], env=entorno, capture_output=True, timeout=60,
                       input=entrada.encode() if entrada is not None else b"")
    return p.returncode, p.stdout.decode("utf-8", "replace") + p.stderr.decode("utf-8", "replace")


class TstCifrado(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="cifrado_")
        cls.base = os.path.join(cls.dir, "contable.sqlite")
        with sqlite3.connect(cls.base) as db, open(os.path.join(AQUI, "contable.sql"), encoding="utf-8") as f:
            db.executescript(f.read())
        # The program's own tables, made by the program on the embedded engine, and one stored ranking.
        estado, salida = corre(configuracion(os.path.join(cls.dir, "local"), 1433, {}),
                               ["--listar", "@Server=sqlite;@DbName=%s;" % cls.base])
        assert estado == 0, salida
        with sqlite3.connect(cls.base) as db:
            db.execute("INSERT INTO MA_ESTADISTICACTA (NOMBRE, DEBE, HABER, TipoGrafico, FECHAD, FECHAH, PERIODICIDAD, "
                       "CuentaD, CuentaH, Comprobantes, Agrupar, EsRanking) VALUES ('VENTAS MENSUAL', 1, 1, 0, "
                       "'2025-01-01', '2025-03-31', 3, '4', '4.9', '''A1'',''NC''', 'Cuenta', 1)")
        # The test's own password, one that no message could spell by chance.
        with open(os.path.join(AQUI, "contable.json"), encoding="utf-8") as f:
            escenario = json.load(f)
        escenario["login"]["usuarios"] = {"ana": CLAVE}
        cls.escenario = os.path.join(cls.dir, "escenario.json")
        with open(cls.escenario, "w", encoding="utf-8") as f:
            json.dump(escenario, f)
        cls.claro = Servidor(os.path.join(cls.dir, "claro"), cls.escenario, cls.base)
        cls.tls = None
        if os.path.exists(OPENSSL):
            cls.cert, clave = os.path.join(cls.dir, "cert.pem"), os.path.join(cls.dir, "clave.pem")
            subprocess.run([OPENSSL, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clave, "-out",
                            cls.cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                           check=True, capture_output=True)
            cls.tls = Servidor(os.path.join(cls.dir, "tls"), cls.escenario, cls.base, "--cifrado", "activado",
                               "--certificado", cls.cert, "--clave-privada", clave)

    @classmethod
    def tearDownClass(cls):
        for s in (cls.claro, cls.tls):
            if s:
                s.detiene()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def ejecuta(self, servidor, caso, ajustes, conexion=CONEXION):
        """One batch run of the stored ranking: status, outputs, the server's events of that run."""
        desde = len(servidor.eventos())
        config = configuracion(os.path.join(self.dir, "cfg-" + caso.replace(" ", "_")), servidor.puerto, ajustes)
        estado, salida = corre(config, ["--ejecutar", "VENTAS MENSUAL", "--salida",
                                        os.path.join(self.dir, caso.replace(" ", "_") + ".csv"), conexion])
        self.assertNotIn(CLAVE, salida)
        self.assertNotIn(CLAVE, json.dumps(servidor.eventos()[desde:], ensure_ascii=False))
        return estado, salida, servidor.eventos()[desde:]

    def test_servidor_sin_cifrado(self):
        casos = [  # case, [Conexion] settings, status, phrase of the output, pre-login encryption asked
            ("requerido", {"Cifrado": "requerido"}, 3, "no ofrece conexión cifrada", 1),
            ("requerido sin verificar", {"Cifrado": "requerido", "VerificarCertificado": "0"}, 3,
             "no ofrece conexión cifrada", 1),
            ("preferido", {"Cifrado": "preferido"}, 0, "", 0),
            ("no", {"Cifrado": "no"}, 0, "", 2),
        ]
        for caso, ajustes, esperado, frase, pedido in casos:
            with self.subTest(caso=caso):
                estado, salida, eventos = self.ejecuta(self.claro, caso, ajustes)
                self.assertEqual(estado, esperado, salida)
                self.assertIn(frase, salida)
                self.assertTrue(eventos and all(e["cifrado"] == pedido for e in eventos if e["evento"] == "prelogin"),
                                eventos)
                logins = [(e["usuario"], e["clave_correcta"]) for e in eventos if e["evento"] == "login"]
                if esperado:
                    # Nothing after the pre-login: the login, password and all, never left in clear.
                    self.assertEqual(logins, [])
                    self.assertIn("«127.0.0.1»", salida)
                    self.assertIn("«Contable»", salida)
                else:
                    self.assertEqual(logins, [("ana", True)])

    def test_servidor_con_certificado(self):
        if not self.tls:
            self.skipTest("sin %s no hay certificado de prueba" % OPENSSL)
        casos = [  # case, settings, server as typed, status, phrase
            ("requerido con su CA", {"Cifrado": "requerido", "ArchivoCA": self.cert}, "127.0.0.1", 0, ""),
            ("requerido sin verificar", {"Cifrado": "requerido", "VerificarCertificado": "0"}, "127.0.0.1", 0, ""),
            ("requerido con las CA del sistema", {"Cifrado": "requerido"}, "127.0.0.1", 3,
             "No se pudo verificar el certificado del servidor «127.0.0.1»"),
            ("otro nombre que el del certificado", {"Cifrado": "requerido", "ArchivoCA": self.cert}, "localhost", 3,
             "No se pudo verificar el certificado del servidor «localhost»"),
        ]
        for caso, ajustes, servidor, esperado, frase in casos:
            with self.subTest(caso=caso):
                conexion = CONEXION.replace("127.0.0.1", servidor)
                estado, salida, eventos = self.ejecuta(self.tls, caso, ajustes, conexion)
                self.assertEqual(estado, esperado, salida)
                self.assertIn(frase, salida)
                tls = [e for e in eventos if e["evento"] == "tls_pedido"]
                self.assertTrue(tls, eventos)
                logins = [(e["usuario"], e["clave_correcta"]) for e in eventos if e["evento"] == "login"]
                if esperado:
                    # Only the probe's login, without user or password, went through.
                    self.assertNotIn("ana", [u for u, _ in logins])
                else:
                    self.assertTrue(all(e["completado"] for e in tls), tls)
                    self.assertEqual(logins, [("ana", True)])
                    # The login names the server as typed, whichever way the driver was told of it.
                    self.assertEqual([e["servidor"] for e in eventos if e["evento"] == "login"], [servidor])

    def test_clave_fuera_de_la_linea_de_ordenes(self):
        config = configuracion(os.path.join(self.dir, "cfg-clave"), self.claro.puerto, {})
        sin_clave = SIN_CLAVE % "127.0.0.1"
        casos = [  # case, arguments, standard input, environment, status, password right on the server
            ("en la línea", ["--listar", CONEXION], None, {}, 0, True),
            ("RANKING_CLAVE", ["--listar", sin_clave], None, {"RANKING_CLAVE": CLAVE}, 0, True),
            ("--clave-stdin", ["--listar", "--clave-stdin", sin_clave], CLAVE + "\n", {}, 0, True),
            ("--clave-stdin sin salto final", ["--ejecutar", "VENTAS MENSUAL", "--clave-stdin", sin_clave], CLAVE, {},
             0, True),
            ("--clave-stdin gana a RANKING_CLAVE", ["--listar", "--clave-stdin", sin_clave], CLAVE + "\r\n",
             {"RANKING_CLAVE": AJENA}, 0, True),
            ("--clave-stdin incorrecta", ["--listar", "--clave-stdin", sin_clave], AJENA + "\n", {}, 3, False),
            ("RANKING_CLAVE incorrecta", ["--listar", sin_clave], None, {"RANKING_CLAVE": AJENA}, 3, False),
        ]
        for caso, args, entrada, entorno, esperado, correcta in casos:
            with self.subTest(caso=caso):
                desde = len(self.claro.eventos())
                estado, salida = corre(config, args, entrada, entorno)
                self.assertEqual(estado, esperado, salida)
                self.assertNotIn(CLAVE, salida)
                self.assertNotIn(AJENA, salida)
                logins = [(e["usuario"], e["clave_correcta"]) for e in self.claro.eventos()[desde:]
                          if e["evento"] == "login"]
                self.assertEqual(logins, [("ana", correcta)])

    def test_clave_stdin_rechazada(self):
        config = configuracion(os.path.join(self.dir, "cfg-rechazo"), self.claro.puerto, {})
        # No display and no offscreen platform: a window that opened by mistake
        # would end at once (status 2, another message), never wait for a person.
        sin_pantalla = {"QT_QPA_PLATFORM": None, "WAYLAND_DISPLAY": None}
        casos = [  # case, arguments, standard input, phrase
            ("en la ventana", ["--clave-stdin", SIN_CLAVE % "127.0.0.1"], CLAVE + "\n", "--clave-stdin solo se usa"),
            ("con @Password", ["--listar", "--clave-stdin", CONEXION], CLAVE + "\n", "una sola vez"),
            ("entrada vacía", ["--listar", "--clave-stdin", SIN_CLAVE % "127.0.0.1"], "", "no llegó ninguna línea"),
        ]
        for caso, args, entrada, frase in casos:
            with self.subTest(caso=caso):
                desde = len(self.claro.eventos())
                estado, salida = corre(config, args, entrada, sin_pantalla)
                self.assertEqual(estado, 2, salida)
                self.assertIn(frase, salida)
                self.assertNotIn(CLAVE, salida)
                self.assertEqual([e for e in self.claro.eventos()[desde:] if e["evento"] == "login"], [])


if __name__ == "__main__":
    unittest.main()
