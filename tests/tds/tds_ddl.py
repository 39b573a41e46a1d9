"""T-SQL DDL on the test server's SQLite copy: CREATE TABLE and ALTER TABLE as
a server takes them, turned into what SQLite runs, keeping what a server
refuses: texts longer than their nvarchar(n), NULL in a NOT NULL column, a
second DEFAULT on a column. Character columns compare without regard to case,
as under the collation the server announces."""
import re

from tds_protocolo import ErrorSQL

NOMBRE = r"(?:\[[^\]]+\]|\"[^\"]+\"|\w+)"
TEXTOS = ("nvarchar", "varchar", "nchar", "char")
ENTEROS = ("int", "bigint", "smallint", "tinyint")

CREA_TABLA = re.compile(r"^\s*CREATE\s+TABLE\s+(%s)\s*\(" % NOMBRE, re.I | re.S)
AGREGA = re.compile(r"^\s*ALTER\s+TABLE\s+(%s)\s+(?:WITH\s+(?:NO)?CHECK\s+)?ADD\s+(.*)$" % NOMBRE, re.I | re.S)
EN_GRUPO = re.compile(r"\s+ON\s+\[?PRIMARY\]?\s*$", re.I)
AGRUPADO = re.compile(r"\b(?:NON)?CLUSTERED\b", re.I)
IDENTIDAD = re.compile(r"\bIDENTITY\s*(?:\(\s*(\d+)\s*,\s*(\d+)\s*\))?", re.I)
DEFECTO = re.compile(r"^CONSTRAINT\s+%s\s+DEFAULT\s+(.*?)\s+FOR\s+(%s)$" % (NOMBRE, NOMBRE), re.I | re.S)
CLAVE = re.compile(r"^CONSTRAINT\s+%s\s+PRIMARY\s+KEY\s*\(\s*(%s)\s*\)$" % (NOMBRE, NOMBRE), re.I | re.S)


def sin_comillas(nombre):
    return nombre.strip()[1:-1] if nombre.strip()[:1] in "[\"" else nombre.strip()


def parte(texto, separador=","):
    """`texto` cut at the separators outside parentheses and quotes."""
    partes, nivel, actual, comilla = [], 0, "", None
    for c in texto:
        if comilla:
            comilla = None if c == comilla else comilla
        elif c in "'\"[":
            comilla = "]" if c == "[" else c
        elif c == "(":
            nivel += 1
        elif c == ")":
            nivel -= 1
        if c == separador and nivel == 0 and not comilla:
            partes.append(actual.strip())
            actual = ""
        else:
            actual += c
    if actual.strip():
        partes.append(actual.strip())
    return partes


def cierre(texto, inicio):
    """The position of the parenthesis closing the one at `inicio`."""
    nivel = 0
    for i in range(inicio, len(texto)):
        nivel += {"(": 1, ")": -1}.get(texto[i], 0)
        if nivel == 0:
            return i
    raise ErrorSQL(102, "Incorrect syntax near the end of the statement: unbalanced parentheses.", 15)


def columna(definicion):
    """A column definition as SQLite takes it."""
    m = re.match(r"^\s*(%s)\s+\[?(\w+)\]?\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?(.*)$" % NOMBRE, definicion, re.S)
    if not m:
        raise ErrorSQL(102, "Incorrect syntax in the column definition '%s'." % definicion, 15)
    nombre, tipo, largo, escala, resto = m.groups()
    resto = AGRUPADO.sub("", resto)
    identidad = IDENTIDAD.search(resto)
    if identidad:
        if tipo.lower() not in ENTEROS or identidad.group(1) not in (None, "1") or identidad.group(2) not in (None, "1"):
            raise ErrorSQL(8009, "IDENTITY other than an integer (1, 1) is not emulated by the test server.", 16)
        resto = re.sub(r"\bPRIMARY\s+KEY\b", "", IDENTIDAD.sub("", resto), flags=re.I)
        return "%s INTEGER PRIMARY KEY AUTOINCREMENT %s" % (nombre, resto.strip())
    tipo_sql = tipo + ("(%s%s)" % (largo, "," + escala if escala else "") if largo else "")
    if tipo.lower() in TEXTOS:
        n = int(largo) if largo and largo.isdigit() else (1 if not largo else None)
        limite = " CHECK(length(%s) <= %d)" % (nombre, n) if n else ""
        return "%s %s COLLATE NOCASE %s%s" % (nombre, tipo_sql, resto.strip(), limite)
    return "%s %s %s" % (nombre, tipo_sql, resto.strip())


def crea_tabla(texto):
    m = CREA_TABLA.match(texto)
    abre = m.end() - 1
    fin = cierre(texto, abre)
    if texto[fin + 1:].strip() and not EN_GRUPO.match(" " + texto[fin + 1:]):
        raise ErrorSQL(102, "Incorrect syntax near '%s'." % texto[fin + 1:].strip(), 15)
    definiciones = []
    for d in parte(texto[abre + 1:fin]):
        if re.match(r"^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK)\b", d, re.I):
            definiciones.append(AGRUPADO.sub("", d))
        else:
            definiciones.append(columna(d))
    return ["CREATE TABLE %s (%s)" % (m.group(1), ", ".join(definiciones))]


def pone_defecto(cx, tabla, col, expresion):
    """A DEFAULT constraint added after the fact: written into the table's
    stored definition (SQLite uses a default only when inserting)."""
    columnas = {c[1].lower(): c for c in cx.execute("SELECT * FROM pragma_table_info(?)", (tabla,))}
    if col.lower() not in columnas:
        raise ErrorSQL(1752, "Column '%s' in table '%s' is invalid for creating a default constraint." % (col, tabla))
    if columnas[col.lower()][4] is not None:
        raise ErrorSQL(1781, "Column already has a DEFAULT bound to it.")
    sql, = cx.execute("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                      (tabla,)).fetchone()
    abre = sql.index("(")
    fin = cierre(sql, abre)
    definiciones = parte(sql[abre + 1:fin])
    for i, d in enumerate(definiciones):
        m = re.match(r"^(%s)\s" % NOMBRE, d)
        if m and sin_comillas(m.group(1)).lower() == col.lower():
            definiciones[i] = d + " DEFAULT " + expresion
    nuevo = sql[:abre + 1] + ", ".join(definiciones) + sql[fin:]
    version, = cx.execute("PRAGMA main.schema_version").fetchone()
    cx.execute("PRAGMA writable_schema = ON")
    try:
        cx.execute("UPDATE main.sqlite_master SET sql = ? WHERE type = 'table' AND name = ? COLLATE NOCASE",
                   (nuevo, tabla))
        cx.execute("PRAGMA main.schema_version = %d" % (version + 1))
    finally:
        cx.execute("PRAGMA writable_schema = OFF")


def agrega_restricciones(cx, tabla, restricciones):
    for r in restricciones:
        r = EN_GRUPO.sub("", AGRUPADO.sub("", r)).strip()
        defecto, clave = DEFECTO.match(r), CLAVE.match(r)
        if defecto:
            pone_defecto(cx, tabla, sin_comillas(defecto.group(2)), defecto.group(1).strip())
        elif clave:
            # The key of an IDENTITY column, which the copy made its row key.
            columnas = {c[1].lower(): c for c in cx.execute("SELECT * FROM pragma_table_info(?)", (tabla,))}
            c = columnas.get(sin_comillas(clave.group(1)).lower())
            if not c or c[5] != 1 or c[2].upper() != "INTEGER":
                raise ErrorSQL(8009, "PRIMARY KEY added to a column other than the IDENTITY one is not emulated "
                                     "by the test server.", 16)
        else:
            raise ErrorSQL(8009, "Constraint not emulated by the test server: %s" % r, 16)


def traduce(cx, texto):
    """The SQLite statements of a T-SQL CREATE TABLE, CREATE INDEX or ALTER
    TABLE ... ADD (an ADD CONSTRAINT is carried out here: no statement left);
    None for any other statement."""
    if CREA_TABLA.match(texto):
        return crea_tabla(texto)
    if re.match(r"^\s*CREATE\s+(UNIQUE\s+)?((NON)?CLUSTERED\s+)?INDEX\b", texto, re.I):
        return [EN_GRUPO.sub("", AGRUPADO.sub("", texto))]
    m = AGREGA.match(texto)
    if not m:
        return None
    tabla, resto = sin_comillas(m.group(1)), m.group(2)
    if re.match(r"^\s*CONSTRAINT\b", resto, re.I):
        agrega_restricciones(cx, tabla, parte(resto))
        return []
    return ["ALTER TABLE %s ADD COLUMN %s" % (m.group(1), columna(d)) for d in parte(resto)]
