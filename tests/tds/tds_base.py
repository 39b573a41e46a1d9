"""The test server's database: an in-memory SQLite copy that runs the
statements clients send, with a server's catalogue views."""
import datetime
import decimal
import re
import sqlite3
import threading

import tds_ddl
from tds_protocolo import ErrorSQL, tipo_de_texto

# ------------------------------------------------------------------ the database

class Base:
    """The in-memory SQLite copy the statements run on, with the catalogue
    views a server has: INFORMATION_SCHEMA.TABLES / COLUMNS and sys.objects /
    tables / indexes / columns, plus OBJECT_ID(). `declarados` gives the server
    type of a column ("IMPORTE": "money", or "MV_ASIENTOS.IMPORTE": ...) where
    the SQLite declaration says otherwise; it holds for the catalogue and for
    result sets alike."""

    REESCRITURAS = [
        (re.compile(r"^\s*SELECT\s+TOP\s+(\d+)\s+(.*)$", re.I | re.S), r"SELECT \2 LIMIT \1"),
        (re.compile(r"\[dbo\]\.|\bdbo\.", re.I), ""),
        (re.compile(r"@@IDENTITY", re.I), "last_insert_rowid()"),
        (re.compile(r"\bISNULL\s*\(", re.I), "IFNULL("),
        (re.compile(r"\bLEN\s*\(", re.I), "LENGTH("),
        (re.compile(r"\bGETDATE\s*\(\s*\)", re.I), "datetime('now','localtime')"),
        (re.compile(r"\bN'", re.I), "'"),
    ]

    def __init__(self, archivo, datos, declarados):
        self.cx = sqlite3.connect(":memory:", check_same_thread=False, isolation_level=None)
        if archivo:
            origen = sqlite3.connect(archivo)
            origen.backup(self.cx)
            origen.close()
        for sentencia in datos:
            self.cx.execute(sentencia)
        self.declarados = {k.lower(): v for k, v in declarados.items()}
        self.ids = {}
        self.cx.create_function("OBJECT_ID", 1, self.object_id, deterministic=True)
        self.cx.execute("ATTACH DATABASE ':memory:' AS INFORMATION_SCHEMA")
        self.cx.execute("ATTACH DATABASE ':memory:' AS sys")
        self.bloqueo = threading.RLock()
        self.tipos = {}
        self.actualiza_esquema()

    def object_id(self, nombre):
        if nombre is None:
            return None
        nombre = re.sub(r"[\[\]]", "", str(nombre)).split(".")[-1].lower()
        return self.ids.get(nombre)

    def declarado(self, tabla, columna, decl):
        return self.declarados.get("%s.%s" % (tabla.lower(), columna.lower()),
                                   self.declarados.get(columna.lower(), decl))

    def actualiza_esquema(self):
        c = self.cx
        for sentencia in (
                "DROP TABLE IF EXISTS INFORMATION_SCHEMA.TABLES",
                "DROP TABLE IF EXISTS INFORMATION_SCHEMA.COLUMNS",
                "CREATE TABLE INFORMATION_SCHEMA.TABLES (TABLE_CATALOG TEXT, TABLE_SCHEMA TEXT, "
                "TABLE_NAME TEXT COLLATE NOCASE, TABLE_TYPE TEXT)",
                "CREATE TABLE INFORMATION_SCHEMA.COLUMNS (TABLE_CATALOG TEXT, TABLE_SCHEMA TEXT, "
                "TABLE_NAME TEXT COLLATE NOCASE, COLUMN_NAME TEXT COLLATE NOCASE, ORDINAL_POSITION INT, "
                "COLUMN_DEFAULT TEXT, IS_NULLABLE TEXT, DATA_TYPE TEXT, CHARACTER_MAXIMUM_LENGTH INT)",
                "DROP TABLE IF EXISTS sys.objects", "DROP TABLE IF EXISTS sys.tables",
                "DROP TABLE IF EXISTS sys.indexes", "DROP TABLE IF EXISTS sys.columns",
                "CREATE TABLE sys.objects (object_id INT, name TEXT COLLATE NOCASE, type TEXT, type_desc TEXT)",
                "CREATE TABLE sys.tables (object_id INT, name TEXT COLLATE NOCASE)",
                "CREATE TABLE sys.indexes (object_id INT, name TEXT COLLATE NOCASE, index_id INT, type INT)",
                "CREATE TABLE sys.columns (object_id INT, name TEXT COLLATE NOCASE, column_id INT)"):
            c.execute(sentencia)
        self.tipos, self.ids = {}, {}
        objetos = c.execute("SELECT name, type, tbl_name FROM main.sqlite_master WHERE type IN ('table','view','index') "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY type DESC, rowid").fetchall()
        for nombre, clase, tabla in objetos:
            if clase == "index":
                c.execute("INSERT INTO sys.indexes VALUES (?,?,?,2)", (self.object_id(tabla), nombre, len(self.ids)))
                continue
            ident = 1000 + len(self.ids)
            self.ids[nombre.lower()] = ident
            c.execute("INSERT INTO INFORMATION_SCHEMA.TABLES VALUES ('main','dbo',?,?)",
                      (nombre, "BASE TABLE" if clase == "table" else "VIEW"))
            c.execute("INSERT INTO sys.objects VALUES (?,?,?,?)", (ident, nombre, "U" if clase == "table" else "V",
                                                                 "USER_TABLE" if clase == "table" else "VIEW"))
            if clase == "table":
                c.execute("INSERT INTO sys.tables VALUES (?,?)", (ident, nombre))
            tipos = {}
            for cid, col, decl, notnull, defecto, pk in c.execute("SELECT * FROM pragma_table_info(?)", (nombre,)):
                decl = self.declarado(nombre, col, decl)
                tipo = tipo_de_texto(decl)
                dato = re.match(r"\s*\[?(\w*)", decl or "").group(1).lower() or "nvarchar"
                dato = {"integer": "int", "real": "float", "double": "float", "text": "nvarchar"}.get(dato, dato)
                largo = (tipo[1] if tipo[0] == "nvarchar" and "(" in (decl or "") else
                         (-1 if tipo[0] == "nvarchar" else None))
                c.execute("INSERT INTO INFORMATION_SCHEMA.COLUMNS VALUES ('main','dbo',?,?,?,?,?,?,?)",
                          (nombre, col, cid + 1, defecto, "NO" if notnull or pk else "YES", dato, largo))
                c.execute("INSERT INTO sys.columns VALUES (?,?,?)", (ident, col, cid + 1))
                tipos[col.lower()] = tipo
            self.tipos[nombre.lower()] = tipos

    def adapta(self, sql):
        for patron, reemplazo in self.REESCRITURAS:
            sql = patron.sub(reemplazo, sql)
        return sql

    def tipo_columna(self, nombre, tabla, valores):
        clave = nombre.lower()
        candidatos = [self.tipos.get(tabla.lower(), {})] if tabla else []
        candidatos += list(self.tipos.values())
        for t in candidatos:
            if clave in t:
                tipo = t[clave]
                break
        else:
            muestra = next((v for v in valores if v is not None), None)
            if clave in self.declarados:
                tipo = tipo_de_texto(self.declarados[clave])
            elif isinstance(muestra, int):
                tipo = ("int", 4)
            elif isinstance(muestra, float):
                tipo = ("float", 8)
            else:
                tipo = ("nvarchar", 4000)
        if tipo[0] == "int" and any(v is not None and not -2 ** 31 <= int(v) < 2 ** 31 for v in valores):
            tipo = ("int", 8)
        if tipo[0] == "nvarchar":
            largo = max([len(str(v)) for v in valores if v is not None] + [1])
            tipo = ("nvarchar", max(tipo[1], largo))
        return tipo

    def ejecuta(self, sql, valores):
        """Runs one statement: (columns, rows), or (None, rows affected), or
        (None, None) for DDL."""
        texto = self.adapta(sql)
        if len(filas_de_valores(texto)) > 1000:
            raise ErrorSQL(10738, "The number of row value expressions in the INSERT statement exceeds the maximum "
                                  "allowed number of 1000 row values.", 15)
        enlace = {("P%d" % (i + 1)): valor_sqlite(v) for i, v in enumerate(valores)}
        with self.bloqueo:
            try:
                ddl = tds_ddl.traduce(self.cx, texto)
                if ddl is not None:
                    for sentencia in ddl:
                        self.cx.execute(sentencia)
                    self.actualiza_esquema()
                    return None, None
                cur = self.cx.execute(texto, enlace if "@P" in texto else [valor_sqlite(v) for v in valores])
            except sqlite3.IntegrityError as e:
                if "NOT NULL" in str(e):
                    raise ErrorSQL(515, "Cannot insert the value NULL into column; column does not allow nulls.")
                if "CHECK" in str(e):
                    raise ErrorSQL(8152, "String or binary data would be truncated.")
                raise ErrorSQL(2627, "Violation of constraint: %s" % e, 14)
            except sqlite3.Error as e:
                ya = re.search(r"(?:table|view|index) (\S+) already exists", str(e))
                if ya:
                    raise ErrorSQL(2714, "There is already an object named '%s' in the database." % ya.group(1))
                raise ErrorSQL(102, "Incorrect syntax or unknown object (%s): %s" % (e, texto), 15)
            if cur.description is None:
                if re.match(r"\s*(CREATE|ALTER|DROP)\b", texto, re.I):
                    self.actualiza_esquema()
                    return None, None
                return None, max(cur.rowcount, 0)
            filas = cur.fetchall()
        m = re.search(r"\bFROM\s+\[?(\w+)\]?", texto, re.I)
        tabla = m.group(1) if m else ""
        columnas = []
        for i, d in enumerate(cur.description):
            columnas.append((d[0], self.tipo_columna(d[0], tabla, [f[i] for f in filas])))
        return columnas, filas

    def transaccion(self, orden):
        with self.bloqueo:
            if orden == "begin" and not self.cx.in_transaction:
                self.cx.execute("BEGIN")
            elif orden in ("commit", "rollback") and self.cx.in_transaction:
                self.cx.execute(orden.upper())
                if orden == "rollback":  # the tables made or dropped since BEGIN are undone: so is the catalogue
                    self.actualiza_esquema()


def filas_de_valores(texto):
    """The row value expressions of an INSERT ... VALUES (...), (...)."""
    m = re.match(r"^\s*INSERT\s+INTO\s+.*?\bVALUES\s*(\(.*\))\s*$", texto, re.I | re.S)
    return tds_ddl.parte(m.group(1)) if m else []


def valor_sqlite(v):
    """Dates go in as the program's embedded engine keeps them: ISO text."""
    if isinstance(v, datetime.datetime):
        return v.strftime("%Y-%m-%d") if v.time() == datetime.time() else v.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(v, datetime.date):
        return v.isoformat()
    if isinstance(v, decimal.Decimal):
        return float(v)
    return v
