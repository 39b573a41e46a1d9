#!/usr/bin/env python3
"""A small TDS 7.4 server for tests: the program's server path (Qt ODBC ->
unixODBC -> FreeTDS -> TCP) runs against it on loopback.

It completes PRELOGIN (encryption answer: not supported, off or required;
TLS when given a certificate) and LOGIN7 (it can refuse the user, refuse the
database or stay silent), answers SQL batches, RPC calls (sp_prepexec,
sp_execute, sp_executesql, sp_prepare, sp_unprepare, and sp_cursoropen of a
statement without rows), transaction requests and ATTENTION, and writes every
request to a JSON-lines log: the login fields (never the password), each
statement's text, each parameter's name, wire type and value, and the answer.

How a statement is answered (see README.md):
  1. the scenario's handlers, tried in order, matched on the statement text
     (regular expression, case-insensitive): result rows, a row count, an
     error, or no answer at all;
  2. otherwise the in-memory SQLite copy of the database (--base, plus the
     scenario's "datos") runs the statement after a few T-SQL rewrites, with
     the catalogue views INFORMATION_SCHEMA.TABLES / COLUMNS and sys.objects /
     tables / indexes / columns and OBJECT_ID().

It stops on SIGTERM or SIGINT, or after --inactividad seconds without a
request. Standard library only.
"""
import argparse
import json
import os
import re
import signal
import socketserver
import ssl
import struct
import sys
import threading
import time

sys.dont_write_bytecode = True  # the helper modules beside this file stay as they are

from tds_base import Base  # noqa: E402
from tds_protocolo import (  # noqa: E402
    CIFRADO, COLLATION, DONE_ATTN, DONE_COUNT, DONE_ERROR, DONE_FINAL, DONE_MORE, NOMBRES_TIPO, PKT_ATTENTION,
    PKT_LOGIN7, PKT_PRELOGIN, PKT_REPLY, PKT_RPC, PKT_SQL, PKT_TRANS, SP_POR_ID, TOK_DONE, TOK_DONEINPROC,
    TOK_DONEPROC, TOK_ERROR, TOK_INFO, TOK_LOGINACK, TOK_RETURNSTATUS, TOK_RETURNVALUE, ErrorSQL, Lector, b_varchar,
    conjunto, done, envchange, info_tipo, lee_login7, lee_tipo, lee_valor, para_log, salta_encabezados,
    tipo_de_texto, token_error, valor_tds)

# The most parameters a server takes in one request.
MAXIMO_PARAMETROS = 2100

# Statements every client sends that the database copy cannot run: session
# options, and the driver's type catalogue (one row: datetime, precision 23).
BASICOS = [
    {"patron": r"^\s*SET\s+\w+", "filas_afectadas": None},
    {"patron": r"^\s*(EXEC\s+)?sp_datatype_info",
     "columnas": [["TYPE_NAME", "nvarchar(128)"], ["DATA_TYPE", "int"], ["PRECISION", "int"],
                  ["LITERAL_PREFIX", "nvarchar(32)"], ["LITERAL_SUFFIX", "nvarchar(32)"],
                  ["CREATE_PARAMS", "nvarchar(32)"], ["NULLABLE", "int"], ["CASE_SENSITIVE", "int"],
                  ["SEARCHABLE", "int"], ["UNSIGNED_ATTRIBUTE", "int"], ["MONEY", "int"],
                  ["AUTO_INCREMENT", "int"], ["LOCAL_TYPE_NAME", "nvarchar(128)"], ["MINIMUM_SCALE", "int"],
                  ["MAXIMUM_SCALE", "int"], ["SQL_DATA_TYPE", "int"], ["SQL_DATETIME_SUB", "int"],
                  ["NUM_PREC_RADIX", "int"], ["INTERVAL_PRECISION", "int"], ["USERTYPE", "int"]],
     "filas": [["datetime", 11, 23, "'", "'", None, 1, 0, 3, None, 0, None, "datetime", 3, 3, 9, 3, None, None, 12]]},
]


# ------------------------------------------------------------------ the server

class Registro:
    def __init__(self, archivo):
        self.f = open(archivo, "a", encoding="utf-8") if archivo else None
        self.bloqueo = threading.Lock()

    def escribe(self, **evento):
        if not self.f:
            return
        evento["t"] = round(time.time(), 3)
        with self.bloqueo:
            self.f.write(json.dumps(evento, ensure_ascii=False, default=para_log) + "\n")
            self.f.flush()


class Servidor(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True

    def __init__(self, puerto, escenario, base, registro, cifrado, inactividad):
        super().__init__(("127.0.0.1", puerto), Conexion)
        self.escenario, self.base, self.registro = escenario, base, registro
        self.cifrado = cifrado
        self.inactividad = inactividad
        self.ultima_actividad = time.monotonic()
        self.manejadores = [dict(m, _usos=0) for m in escenario.get("manejadores", []) + BASICOS]
        self.nombre = escenario.get("servidor", "PRUEBAS")
        self.contexto_tls = None
        self.bloqueo = threading.Lock()
        self.siguiente_spid = 51

    def actividad(self):
        self.ultima_actividad = time.monotonic()

    def manejador_para(self, sql):
        with self.bloqueo:
            for m in self.manejadores:
                if "veces" in m and m["_usos"] >= m["veces"]:
                    continue
                if re.search(m["patron"], sql, re.I | re.S):
                    m["_usos"] += 1
                    return m
        return None


class Conexion(socketserver.BaseRequestHandler):
    def setup(self):
        s = self.server
        with s.bloqueo:
            self.spid = s.siguiente_spid
            s.siguiente_spid += 1
        self.tamano = 4096
        self.numero = 0
        self.preparadas = {}
        self.ultimo_handle = 0
        self.transaccion = b"\x00" * 8
        self.usuario = ""
        self.reg = s.registro
        self.tls, self.entrada, self.salida, self.claro = None, None, None, b""

    # -- packets
    def lee_paquete(self):
        cab = self.recibe(8)
        if cab is None:
            return None
        tipo, estado, largo = struct.unpack(">BBH", cab[:4])
        cuerpo = self.recibe(largo - 8) if largo > 8 else b""
        if cuerpo is None:
            return None
        return tipo, estado, cuerpo

    def recibe(self, n):
        if self.tls is not None:
            return self.recibe_tls(n)
        datos = b""
        while len(datos) < n:
            parte = self.request.recv(n - len(datos))
            if not parte:
                return None
            datos += parte
        return datos

    def recibe_tls(self, n):
        while len(self.claro) < n:
            try:
                self.claro += self.tls.read(65536)
                continue
            except ssl.SSLWantReadError:
                pass
            parte = self.request.recv(65536)
            if not parte:
                return None
            self.entrada.write(parte)
        datos, self.claro = self.claro[:n], self.claro[n:]
        return datos

    def escribe(self, datos):
        if self.tls is not None:
            self.tls.write(datos)
            datos = self.salida.read()
        self.request.sendall(datos)

    def lee_mensaje(self):
        """A whole message (packets up to end-of-message): (type, data)."""
        partes, tipo = [], None
        while True:
            p = self.lee_paquete()
            if p is None:
                return None
            tipo, estado, cuerpo = p
            partes.append(cuerpo)
            if tipo == PKT_ATTENTION or estado & 0x01:
                if estado & 0x02:  # the client discarded this message
                    return (tipo, None)
                return tipo, b"".join(partes)

    def envia(self, datos, tipo=PKT_REPLY):
        carga = self.tamano - 8
        trozos = [datos[i:i + carga] for i in range(0, len(datos), carga)] or [b""]
        salida = bytearray()
        for i, t in enumerate(trozos):
            self.numero = (self.numero + 1) % 256
            ultimo = i == len(trozos) - 1
            salida += struct.pack(">BBHHBB", tipo, 1 if ultimo else 0, len(t) + 8, self.spid, self.numero, 0) + t
        self.escribe(bytes(salida))

    # -- session
    def handle(self):
        s = self.server
        s.actividad()
        self.reg.escribe(evento="conexion", spid=self.spid)
        try:
            if not self.inicia_sesion():
                return
            while True:
                m = self.lee_mensaje()
                if m is None:
                    break
                s.actividad()
                tipo, datos = m
                if datos is None:
                    continue
                try:
                    self.atiende(tipo, datos)
                except (ValueError, IndexError, KeyError, struct.error, ErrorSQL) as e:
                    # A request this server cannot read: said in the log and to the client.
                    self.reg.escribe(evento="pedido_ilegible", spid=self.spid, tipo=tipo, error=str(e))
                    self.envia(token_error(ErrorSQL(8009, "Pedido no admitido por el servidor de pruebas: %s" % e),
                                           s.nombre) + done(TOK_DONE, DONE_ERROR))
        except (ConnectionError, OSError):
            pass
        finally:
            self.reg.escribe(evento="desconexion", spid=self.spid)

    def atiende(self, tipo, datos):
        if tipo == PKT_ATTENTION:
            self.reg.escribe(evento="atencion", spid=self.spid)
            self.envia(done(TOK_DONE, DONE_ATTN))
        elif tipo == PKT_SQL:
            self.lote(datos)
        elif tipo == PKT_RPC:
            self.rpc(datos)
        elif tipo == PKT_TRANS:
            self.gestiona_transaccion(datos)
        else:
            raise ValueError("paquete de tipo %d" % tipo)

    def inicia_sesion(self):
        s = self.server
        login = s.escenario.get("login", {})
        m = self.lee_mensaje()
        if m is None or m[0] != PKT_PRELOGIN:
            self.reg.escribe(evento="prelogin_invalido", spid=self.spid)
            return False
        opciones = self.lee_prelogin(m[1])
        self.reg.escribe(evento="prelogin", spid=self.spid, **opciones)
        if login.get("sin_respuesta") == "prelogin":
            return self.espera_cierre()
        self.envia(self.respuesta_prelogin())
        cifra = s.cifrado != CIFRADO["no-soportado"] and opciones.get("cifrado") != CIFRADO["no-soportado"]
        if cifra and not self.negocia_tls():
            return False
        m = self.lee_mensaje()
        if cifra and s.cifrado == CIFRADO["desactivado"]:
            self.tls = None  # only the login travels encrypted
        if m is None or m[0] != PKT_LOGIN7:
            self.reg.escribe(evento="login_invalido", spid=self.spid)
            return False
        datos, clave = lee_login7(m[1])
        self.usuario = datos["usuario"]
        if datos["tamano_paquete"] >= 512:
            self.tamano = min(datos["tamano_paquete"], 32767)
        usuarios = login.get("usuarios")
        clave_ok = usuarios is None or usuarios.get(datos["usuario"]) == clave
        datos["clave_correcta"] = clave_ok
        self.reg.escribe(evento="login", spid=self.spid, **datos)
        if login.get("sin_respuesta") == "login":
            return self.espera_cierre()
        bases = login.get("bases")
        if login.get("rechazar") or not clave_ok:
            self.envia(token_error(ErrorSQL(18456, "Login failed for user '%s'." % datos["usuario"], 14),
                                   s.nombre) + done(TOK_DONE, DONE_ERROR))
            return False
        if bases is not None and datos["base"].lower() not in [b.lower() for b in bases]:
            self.envia(token_error(ErrorSQL(4060, 'Cannot open database "%s" requested by the login. '
                                                  'The login failed.' % datos["base"], 11), s.nombre) +
                       token_error(ErrorSQL(18456, "Login failed for user '%s'." % datos["usuario"], 14), s.nombre) +
                       done(TOK_DONE, DONE_ERROR))
            return False
        self.envia(self.respuesta_login(datos))
        return True

    def negocia_tls(self):
        """The TLS handshake, its records carried in PRELOGIN packets. Without
        a certificate the server only notes that the client asked for it."""
        s = self.server
        if s.contexto_tls is None:
            m = self.lee_mensaje()
            self.reg.escribe(evento="tls_pedido", spid=self.spid, bytes=len(m[1]) if m and m[1] else 0,
                             completado=False)
            return False
        self.entrada, self.salida = ssl.MemoryBIO(), ssl.MemoryBIO()
        tls = s.contexto_tls.wrap_bio(self.entrada, self.salida, server_side=True)
        while True:
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                pendiente = self.salida.read()
                if pendiente:
                    self.envia(pendiente, PKT_PRELOGIN)
                m = self.lee_mensaje()
                if m is None:
                    return False
                self.entrada.write(m[1])
            except ssl.SSLError as e:
                self.reg.escribe(evento="tls_pedido", spid=self.spid, completado=False, error=str(e))
                return False
        pendiente = self.salida.read()
        if pendiente:
            self.envia(pendiente, PKT_PRELOGIN)
        self.tls = tls
        self.reg.escribe(evento="tls_pedido", spid=self.spid, completado=True, version=tls.version())
        return True

    def espera_cierre(self):
        while self.lee_mensaje() is not None:
            pass
        return False

    def lee_prelogin(self, d):
        opciones, i = {}, 0
        while i < len(d) and d[i] != 0xFF:
            tipo, pos, largo = d[i], struct.unpack(">H", d[i + 1:i + 3])[0], struct.unpack(">H", d[i + 3:i + 5])[0]
            valor = d[pos:pos + largo]
            if tipo == 0 and largo >= 6:
                opciones["version"] = "%d.%d.%d" % (valor[0], valor[1], struct.unpack(">H", valor[2:4])[0])
            elif tipo == 1 and largo >= 1:
                opciones["cifrado"] = valor[0]
            elif tipo == 2:
                opciones["instancia"] = valor.rstrip(b"\x00").decode("latin-1")
            elif tipo == 4 and largo >= 1:
                opciones["mars"] = valor[0]
            i += 5
        return opciones

    def respuesta_prelogin(self):
        opciones = [(0, bytes([16, 0, 0x03, 0xE8, 0, 0])), (1, bytes([self.server.cifrado])), (2, b"\x00"),
                    (3, b""), (4, b"\x00")]
        cabecera, cuerpo = bytearray(), bytearray()
        inicio = 5 * len(opciones) + 1
        for tipo, valor in opciones:
            cabecera += struct.pack(">BHH", tipo, inicio + len(cuerpo), len(valor))
            cuerpo += valor
        return bytes(cabecera) + b"\xff" + bytes(cuerpo)

    def respuesta_login(self, datos):
        s = self.server
        base = datos["base"] or "master"
        nombre = s.escenario.get("producto", "Microsoft SQL Server")
        ack = bytes([1]) + bytes([0x74, 0x00, 0x00, 0x04]) + b_varchar(nombre) + bytes([16, 0, 0x03, 0xE8])
        return (envchange(1, base, "master") +
                token_error(ErrorSQL(5701, "Changed database context to '%s'." % base, 0, 2), s.nombre, TOK_INFO) +
                envchange(7, COLLATION, b"") +
                envchange(2, "us_english", "") +
                envchange(4, str(self.tamano), "4096") +
                bytes([TOK_LOGINACK]) + struct.pack("<H", len(ack)) + ack +
                done(TOK_DONE, DONE_FINAL))

    # -- requests
    def lote(self, d):
        lector = Lector(d)
        transaccion = salta_encabezados(lector)
        sql = lector.toma(len(d) - lector.p).decode("utf-16-le")
        evento = {"evento": "lote", "spid": self.spid, "sql": sql, "transaccion": transaccion}
        cuerpo = self.responde(sql, [], evento, TOK_DONE)
        if cuerpo is not None:
            self.envia(cuerpo)

    def rpc(self, d):
        lector = Lector(d)
        transaccion = salta_encabezados(lector)
        n = lector.u16()
        if n == 0xFFFF:
            ident = lector.u16()
            proc = SP_POR_ID.get(ident, "sp_%d" % ident)
        else:
            proc = lector.texto(n)
        lector.u16()  # option flags
        parametros = []
        while not lector.fin():
            if lector.d[lector.p] in (0x80, 0xFF):  # next call of a batch of calls: not used by this client
                break
            nombre = lector.texto(lector.u8())
            estado = lector.u8()
            t, info = lee_tipo(lector)
            valor = lee_valor(lector, t, info)
            parametros.append({"nombre": nombre, "tipo": NOMBRES_TIPO.get(t, "0x%02X" % t), "valor": valor,
                               "salida": bool(estado & 1)})
        self.llamada(proc.lower(), parametros, transaccion)

    def llamada(self, proc, parametros, transaccion):
        evento = {"evento": "rpc", "spid": self.spid, "procedimiento": proc, "transaccion": transaccion}
        valores = parametros
        sql, handle = None, None
        if proc in ("sp_prepexec", "sp_prepare"):
            declaracion, sql = parametros[1]["valor"], parametros[2]["valor"]
            valores = parametros[3:]
            self.ultimo_handle += 1
            handle = self.ultimo_handle
            self.preparadas[handle] = (sql, declaracion)
        elif proc == "sp_execute":
            handle = parametros[0]["valor"]
            sql, declaracion = self.preparadas.get(handle, (None, ""))
            valores = parametros[1:]
        elif proc == "sp_executesql":
            sql = parametros[0]["valor"]
            declaracion = parametros[1]["valor"] if len(parametros) > 1 else ""
            valores = parametros[2:]
        elif proc == "sp_cursoropen":
            # Only statements without a result set (the session options the
            # driver layer sets through a cursor); this server keeps no cursors.
            sql = parametros[1]["valor"] if len(parametros) > 1 else ""
            declaracion = parametros[5]["valor"] if len(parametros) > 5 else ""
            valores = parametros[6:]
        elif proc == "sp_unprepare":
            handle = parametros[0]["valor"] if parametros else None
            self.preparadas.pop(handle, None)
            evento.update(handle=handle, parametros=parametros)
            self.reg.escribe(**evento)
            self.envia(struct.pack("<Bi", TOK_RETURNSTATUS, 0) + done(TOK_DONEPROC, DONE_FINAL))
            return
        else:
            declaracion = ""
            sql = "EXEC " + proc
        if sql is None:
            evento["handle"] = handle
            self.reg.escribe(**evento)
            e = ErrorSQL(8179, "Could not find prepared statement with handle %s." % handle)
            self.envia(token_error(e, self.server.nombre) + done(TOK_DONEPROC, DONE_ERROR))
            return
        nombres = re.findall(r"(@\w+)\s+([\w]+(?:\s*\([^)]*\))?)", declaracion or "")
        for i, p in enumerate(valores):
            if not p["nombre"] and i < len(nombres):
                p["nombre"] = nombres[i][0]
            if i < len(nombres):
                p["declarado"] = nombres[i][1]
        evento.update(sql=sql, handle=handle, parametros=valores)
        retorno = b""
        if proc in ("sp_prepexec", "sp_prepare"):
            retorno = self.valor_devuelto(0, handle)
        if proc == "sp_prepare":
            self.reg.escribe(**evento)
            self.envia(struct.pack("<Bi", TOK_RETURNSTATUS, 0) + retorno + done(TOK_DONEPROC, DONE_FINAL))
            return
        if proc == "sp_cursoropen":
            retorno = b"".join(self.valor_devuelto(i, v) for i, v in
                               zip((0, 2, 3, 4), [0] + [p["valor"] for p in parametros[2:4]] + [0]))
        cuerpo = self.responde(sql, [p["valor"] for p in valores], evento, TOK_DONEINPROC,
                               sin_filas=proc == "sp_cursoropen")
        if cuerpo is not None:
            fallo = cuerpo[:1] == bytes([TOK_ERROR])
            self.envia(cuerpo + struct.pack("<Bi", TOK_RETURNSTATUS, 1 if fallo else 0) + retorno +
                       done(TOK_DONEPROC, DONE_ERROR if fallo else DONE_FINAL))

    @staticmethod
    def valor_devuelto(ordinal, valor):
        """RETURNVALUE of an int output parameter."""
        return (bytes([TOK_RETURNVALUE]) + struct.pack("<H", ordinal) + b_varchar("") + b"\x01" +
                struct.pack("<IH", 0, 0) + info_tipo(("int", 4)) + valor_tds(("int", 4), valor))

    def responde(self, sql, valores, evento, token_fin, sin_filas=False):
        """The tokens answering one statement (None: leave it unanswered).
        A batch ends with DONE; a statement inside a call with DONEINPROC, the
        call's DONEPROC added by the caller."""
        s = self.server
        final = DONE_FINAL if token_fin == TOK_DONE else DONE_MORE
        try:
            if len(valores) > MAXIMO_PARAMETROS:
                raise ErrorSQL(8003, "The incoming request has too many parameters. The server supports a maximum "
                                     "of %d parameters." % MAXIMO_PARAMETROS)
            m = s.manejador_para(sql)
            if m is not None:
                evento["manejador"] = m["patron"]
                if m.get("retraso"):
                    time.sleep(float(m["retraso"]))
                if m.get("sin_respuesta"):
                    evento["respuesta"] = "ninguna"
                    self.reg.escribe(**evento)
                    return None
                if "error" in m:
                    e = m["error"]
                    raise ErrorSQL(e.get("numero", 50000), e.get("mensaje", "Error"), e.get("clase", 16),
                                   e.get("estado", 1))
                if "sql" in m and s.base is not None:
                    columnas, filas = s.base.ejecuta(m["sql"], valores)
                elif "columnas" in m:
                    columnas = [(c[0], tipo_de_texto(c[1])) for c in m["columnas"]]
                    filas = [tuple(f) for f in m.get("filas", [])]
                else:
                    columnas, filas = None, m.get("filas_afectadas")
            elif s.base is not None:
                columnas, filas = s.base.ejecuta(sql, valores)
            else:
                raise ErrorSQL(2812, "Sentencia sin respuesta en el escenario: %s" % sql)
            if columnas is not None and sin_filas:
                raise ErrorSQL(16937, "El servidor de pruebas no mantiene cursores de servidor: %s" % sql)
            if columnas is not None:
                respuesta = conjunto(columnas, filas) + done(token_fin, final | DONE_COUNT, len(filas), 0xC1)
        except ErrorSQL as e:
            evento["error"] = {"numero": e.numero, "mensaje": e.mensaje}
            self.reg.escribe(**evento)
            return token_error(e, s.nombre) + done(token_fin, DONE_ERROR | (DONE_FINAL if token_fin == TOK_DONE
                                                                            else DONE_MORE))
        if columnas is not None:
            evento["filas"] = len(filas)
            self.reg.escribe(**evento)
            return respuesta
        evento["filas_afectadas"] = filas
        self.reg.escribe(**evento)
        if filas is None:
            return done(token_fin, final)
        return done(token_fin, final | DONE_COUNT, filas)

    def gestiona_transaccion(self, d):
        lector = Lector(d)
        salta_encabezados(lector)
        pedido = lector.u16()
        orden = {5: "begin", 7: "commit", 8: "rollback"}.get(pedido, "tm_%d" % pedido)
        sigue = False
        if pedido in (7, 8):
            lector.toma(lector.u8() * 2)  # transaction name
            sigue = not lector.fin() and lector.u8() & 1
        self.reg.escribe(evento="transaccion", spid=self.spid, orden=orden, continua=bool(sigue))
        base = self.server.base
        salida = b""
        if pedido == 5:
            if base:
                base.transaccion("begin")
            self.transaccion = struct.pack("<Q", self.spid << 32 | int(time.time() * 1000) & 0xFFFFFFFF)
            salida += envchange(8, self.transaccion, b"")
        elif pedido in (7, 8):
            if base:
                base.transaccion(orden)
            salida += envchange(9 if pedido == 7 else 10, b"", self.transaccion)
            if sigue:
                if base:
                    base.transaccion("begin")
                self.transaccion = struct.pack("<Q", (self.spid << 32) | (int(time.time() * 1000) + 1) & 0xFFFFFFFF)
                salida += envchange(8, self.transaccion, b"")
        self.envia(salida + done(TOK_DONE, DONE_FINAL))


# ------------------------------------------------------------------ command line

def lee_escenario(ruta):
    if not ruta:
        return {}
    with open(ruta, encoding="utf-8") as f:
        return json.load(f)


def main(argv=None):
    p = argparse.ArgumentParser(description="Servidor TDS de pruebas (loopback).")
    p.add_argument("--escenario", help="archivo JSON del escenario")
    p.add_argument("--base", help="archivo SQLite cuya copia en memoria atiende las sentencias")
    p.add_argument("--registro", help="archivo JSON-lines donde se anota cada pedido")
    p.add_argument("--puerto", type=int, default=0, help="puerto (0: uno libre)")
    p.add_argument("--archivo-puerto", help="escribe aquí el puerto elegido")
    p.add_argument("--inactividad", type=float, default=60, help="segundos sin actividad antes de terminar")
    p.add_argument("--cifrado", choices=sorted(CIFRADO), help="respuesta de cifrado del PRELOGIN")
    p.add_argument("--certificado", help="certificado PEM (con su clave privada, o --clave-privada) para TLS")
    p.add_argument("--clave-privada", help="clave privada PEM del certificado")
    a = p.parse_args(argv)

    escenario = lee_escenario(a.escenario)
    datos = escenario.get("datos", [])
    base = Base(a.base, datos, escenario.get("tipos", {})) if (a.base or "datos" in escenario) else None
    cifrado = CIFRADO[a.cifrado or escenario.get("cifrado", "no-soportado")]
    registro = Registro(a.registro)
    srv = Servidor(a.puerto, escenario, base, registro, cifrado, a.inactividad)
    if a.certificado:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.maximum_version = ssl.TLSVersion.TLSv1_2  # no tickets after the handshake to confuse the login
        ctx.load_cert_chain(a.certificado, a.clave_privada)
        srv.contexto_tls = ctx
    puerto = srv.server_address[1]
    registro.escribe(evento="inicio", puerto=puerto, pid=os.getpid())
    if a.archivo_puerto:
        tmp = a.archivo_puerto + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % puerto)
        os.replace(tmp, a.archivo_puerto)
    print(puerto, flush=True)

    def vigila():
        while True:
            time.sleep(0.5)
            if time.monotonic() - srv.ultima_actividad > srv.inactividad:
                registro.escribe(evento="fin", motivo="inactividad")
                srv.shutdown()
                return

    def termina(_sig, _frame):
        registro.escribe(evento="fin", motivo="senal")
        threading.Thread(target=srv.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, termina)
    signal.signal(signal.SIGINT, termina)
    threading.Thread(target=vigila, daemon=True).start()
    srv.serve_forever(poll_interval=0.2)
    srv.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
