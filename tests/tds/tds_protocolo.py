"""TDS 7.4 on the wire for the test server: packet and token codes, the
reading of request parameters and LOGIN7, the writing of answer tokens."""
import datetime
import decimal
import re
import struct

# ------------------------------------------------------------------ protocol

PKT_SQL, PKT_RPC, PKT_REPLY, PKT_ATTENTION, PKT_TRANS, PKT_LOGIN7, PKT_PRELOGIN = 1, 3, 4, 6, 14, 16, 18

TOK_COLMETADATA, TOK_ROW, TOK_DONE, TOK_DONEPROC, TOK_DONEINPROC = 0x81, 0xD1, 0xFD, 0xFE, 0xFF
TOK_ERROR, TOK_INFO, TOK_LOGINACK, TOK_ENVCHANGE = 0xAA, 0xAB, 0xAD, 0xE3
TOK_RETURNSTATUS, TOK_RETURNVALUE = 0x79, 0xAC

DONE_FINAL, DONE_MORE, DONE_ERROR, DONE_COUNT, DONE_ATTN = 0x00, 0x01, 0x02, 0x10, 0x20

# SQL_Latin1_General_CP1_CI_AS
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])

CIFRADO = {"desactivado": 0, "activado": 1, "no-soportado": 2, "requerido": 3}

# Type codes on the wire and the names the log uses.
NOMBRES_TIPO = {
    0x1F: "NULL", 0x30: "TINYINT", 0x32: "BIT", 0x34: "SMALLINT", 0x38: "INT", 0x3A: "SMALLDATETIME",
    0x3B: "REAL", 0x3C: "MONEY", 0x3D: "DATETIME", 0x3E: "FLOAT", 0x7A: "SMALLMONEY", 0x7F: "BIGINT",
    0x24: "UNIQUEIDENTIFIER", 0x26: "INTN", 0x37: "DECIMAL", 0x3F: "NUMERIC", 0x68: "BITN", 0x6A: "DECIMALN",
    0x6C: "NUMERICN", 0x6D: "FLTN", 0x6E: "MONEYN", 0x6F: "DATETIMEN", 0x28: "DATEN", 0x29: "TIMEN",
    0x2A: "DATETIME2N", 0x2B: "DATETIMEOFFSETN", 0xA5: "VARBINARY", 0xA7: "VARCHAR", 0xAD: "BINARY",
    0xAF: "CHAR", 0xE7: "NVARCHAR", 0xEF: "NCHAR", 0x23: "TEXT", 0x63: "NTEXT", 0x22: "IMAGE",
}
FIJOS = {0x1F: 0, 0x30: 1, 0x32: 1, 0x34: 2, 0x38: 4, 0x3A: 4, 0x3B: 4, 0x3C: 8, 0x3D: 8, 0x3E: 8, 0x7A: 4, 0x7F: 8}
LARGO_BYTE = {0x24, 0x26, 0x37, 0x3F, 0x68, 0x6A, 0x6C, 0x6D, 0x6E, 0x6F, 0x2F, 0x27, 0x2D, 0x25}
LARGO_USHORT = {0xA5, 0xA7, 0xAD, 0xAF, 0xE7, 0xEF}
CON_COLACION = {0xA7, 0xAF, 0xE7, 0xEF, 0x23, 0x63}
ESCALA = {0x29, 0x2A, 0x2B}
SP_POR_ID = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
             5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch", 8: "sp_cursoroption",
             9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare", 12: "sp_execute", 13: "sp_prepexec",
             14: "sp_prepexecrpc", 15: "sp_unprepare"}

DIA_CERO = datetime.date(1900, 1, 1)


def ucs2(texto):
    return texto.encode("utf-16-le")


def b_varchar(texto):
    return bytes([len(texto)]) + ucs2(texto)


def us_varchar(texto):
    return struct.pack("<H", len(texto)) + ucs2(texto)


class ErrorSQL(Exception):
    """An error the server sends as an ERROR token."""

    def __init__(self, numero, mensaje, clase=16, estado=1):
        super().__init__(mensaje)
        self.numero, self.mensaje, self.clase, self.estado = numero, mensaje, clase, estado


# ------------------------------------------------------------------ reading requests

class Lector:
    def __init__(self, datos, pos=0):
        self.d, self.p = datos, pos

    def toma(self, n):
        if self.p + n > len(self.d):
            raise ValueError("mensaje truncado")
        b = self.d[self.p:self.p + n]
        self.p += n
        return b

    def u8(self):
        return self.toma(1)[0]

    def u16(self):
        return struct.unpack("<H", self.toma(2))[0]

    def u32(self):
        return struct.unpack("<I", self.toma(4))[0]

    def texto(self, caracteres):
        return self.toma(2 * caracteres).decode("utf-16-le")

    def fin(self):
        return self.p >= len(self.d)


def salta_encabezados(lector):
    """ALL_HEADERS (TDS 7.2+): returns the transaction descriptor."""
    total = lector.u32()
    fin = lector.p - 4 + total
    transaccion = None
    while lector.p < fin:
        largo = lector.u32()
        tipo = lector.u16()
        cuerpo = lector.toma(largo - 6)
        if tipo == 2 and len(cuerpo) >= 8:
            transaccion = cuerpo[:8].hex()
    return transaccion


def lee_tipo(lector):
    """TYPE_INFO of a parameter: (code, info dict)."""
    t = lector.u8()
    info = {"largo": None}
    if t in FIJOS:
        info["largo"] = FIJOS[t]
    elif t in LARGO_BYTE:
        info["largo"] = lector.u8()
        if t in (0x6A, 0x6C, 0x37, 0x3F):
            info["precision"], info["escala"] = lector.u8(), lector.u8()
    elif t in ESCALA:
        info["escala"] = lector.u8()
    elif t == 0x28:
        pass
    elif t in LARGO_USHORT:
        info["largo"] = lector.u16()
    elif t in (0x23, 0x63, 0x22):
        info["largo"] = lector.u32()
    else:
        raise ErrorSQL(8016, "Tipo de parámetro 0x%02X no admitido por el servidor de pruebas." % t)
    if t in CON_COLACION:
        lector.toma(5)
    return t, info


def fecha_de_dias(dias, desde=DIA_CERO):
    return desde + datetime.timedelta(days=dias)


def lee_valor(lector, t, info):
    """A parameter value in Python terms (None for null)."""
    if t in FIJOS:
        crudo = lector.toma(FIJOS[t])
        return decodifica(t, crudo, info)
    if t in LARGO_BYTE or t in ESCALA or t == 0x28:
        n = lector.u8()
        return None if n == 0 else decodifica(t, lector.toma(n), info)
    if t in LARGO_USHORT:
        if info["largo"] == 0xFFFF:  # PLP: total length, then chunks
            total = struct.unpack("<Q", lector.toma(8))[0]
            if total == 0xFFFFFFFFFFFFFFFF:
                return None
            partes = []
            while True:
                n = lector.u32()
                if n == 0:
                    break
                partes.append(lector.toma(n))
            return decodifica(t, b"".join(partes), info)
        n = lector.u16()
        return None if n == 0xFFFF else decodifica(t, lector.toma(n), info)
    n = lector.u32()  # text, ntext, image
    return None if n == 0xFFFFFFFF else decodifica(t, lector.toma(n), info)


def decodifica(t, b, info):
    if t in (0xE7, 0xEF, 0x63):
        return b.decode("utf-16-le")
    if t in (0xA7, 0xAF, 0x23, 0x27, 0x2F):
        return b.decode("cp1252", "replace")  # the code page of the collation this server announces
    if t in (0xA5, 0xAD, 0x22, 0x25, 0x2D):
        return b
    if t in (0x30, 0x34, 0x38, 0x7F, 0x26):
        return int.from_bytes(b, "little", signed=len(b) > 1)
    if t in (0x32, 0x68):
        return 1 if b[0] else 0
    if t in (0x3B, 0x3E, 0x6D):
        return struct.unpack("<f" if len(b) == 4 else "<d", b)[0]
    if t in (0x3C, 0x7A, 0x6E):
        if len(b) == 4:
            n = struct.unpack("<i", b)[0]
        else:
            alto, bajo = struct.unpack("<iI", b)
            n = (alto << 32) | bajo
        return decimal.Decimal(n).scaleb(-4)
    if t in (0x3D, 0x3A, 0x6F):
        if len(b) == 4:
            dias, minutos = struct.unpack("<HH", b)
            return datetime.datetime.combine(fecha_de_dias(dias), datetime.time()) + datetime.timedelta(minutes=minutos)
        dias, tics = struct.unpack("<iI", b)
        ms = round(tics * 10 / 3)
        return datetime.datetime.combine(fecha_de_dias(dias), datetime.time()) + datetime.timedelta(milliseconds=ms)
    if t in (0x6A, 0x6C, 0x37, 0x3F):
        n = int.from_bytes(b[1:], "little")
        return decimal.Decimal(n if b[0] else -n).scaleb(-info.get("escala", 0))
    if t == 0x28:
        return fecha_de_dias(int.from_bytes(b[:3], "little"), datetime.date(1, 1, 1))
    if t in (0x29, 0x2A, 0x2B):
        escala = info.get("escala", 7)
        nt = {0: 3, 1: 3, 2: 3, 3: 4, 4: 4, 5: 5, 6: 5, 7: 5}[escala]
        unidades = int.from_bytes(b[:nt], "little")
        hora = datetime.timedelta(microseconds=unidades * 10 ** (6 - escala) if escala <= 6 else unidades // 10)
        if t == 0x29:
            return (datetime.datetime.min + hora).time()
        dia = fecha_de_dias(int.from_bytes(b[nt:nt + 3], "little"), datetime.date(1, 1, 1))
        return datetime.datetime.combine(dia, datetime.time()) + hora
    if t == 0x24:
        return b.hex()
    return b


def para_log(v):
    if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
        return v.isoformat(sep=" ") if isinstance(v, datetime.datetime) else v.isoformat()
    if isinstance(v, decimal.Decimal):
        return str(v)
    if isinstance(v, bytes):
        return "0x" + v.hex()
    return v


def lee_login7(d):
    """LOGIN7: the fields the log keeps, and the password (never logged)."""
    lector = Lector(d)
    (largo, version, paquete, _progver, pid, _conn, _f1, _f2, _tf, _f3, _tz, _lcid) = struct.unpack(
        "<IIIIII4BiI", lector.toma(36))
    campos = {}
    for nombre in ("equipo", "usuario", "clave", "aplicacion", "servidor", "extension", "libreria", "idioma", "base"):
        campos[nombre] = (lector.u16(), lector.u16())

    def texto(nombre):
        pos, n = campos[nombre]
        return d[pos:pos + 2 * n].decode("utf-16-le", "replace")

    pos, n = campos["clave"]
    clave = bytes((((b ^ 0xA5) & 0x0F) << 4) | ((b ^ 0xA5) >> 4) for b in d[pos:pos + 2 * n]).decode(
        "utf-16-le", "replace")
    datos = {"version_tds": "0x%08X" % version, "tamano_paquete": paquete, "pid_cliente": pid}
    for nombre in ("equipo", "usuario", "aplicacion", "servidor", "libreria", "idioma", "base"):
        datos[nombre] = texto(nombre)
    return datos, clave


# ------------------------------------------------------------------ writing answers

def tipo_de_texto(texto):
    """A column type written as SQL ("nvarchar(50)", "money", "decimal(18,4)")."""
    m = re.match(r"\s*\[?(\w+)\]?\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?", texto or "")
    nombre = (m.group(1) if m else "nvarchar").lower()
    a = m.group(2) if m else None
    b = m.group(3) if m else None
    if nombre in ("int", "integer", "smallint", "tinyint"):
        return ("int", 4)
    if nombre == "bigint":
        return ("int", 8)
    if nombre == "bit":
        return ("bit", 1)
    if nombre in ("money", "smallmoney"):
        return ("money", 8)
    if nombre in ("datetime", "smalldatetime", "date", "datetime2"):
        return ("datetime", 8)
    if nombre in ("float", "real", "double"):
        return ("float", 8)
    if nombre in ("decimal", "numeric"):
        return ("decimal", (int(a) if a else 18, int(b) if b else 0))
    largo = 4000 if not a or not a.isdigit() else int(a)
    return ("nvarchar", largo)


def a_decimal(v):
    if isinstance(v, decimal.Decimal):
        return v
    if isinstance(v, float):
        return decimal.Decimal(repr(v))
    return decimal.Decimal(str(v).strip())


def a_fecha(v):
    if isinstance(v, datetime.datetime):
        return v
    if isinstance(v, datetime.date):
        return datetime.datetime.combine(v, datetime.time())
    t = str(v).strip().replace("T", " ")
    for formato in ("%Y-%m-%d %H:%M:%S.%f", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d", "%Y%m%d"):
        try:
            return datetime.datetime.strptime(t, formato)
        except ValueError:
            pass
    raise ErrorSQL(241, "Conversion failed when converting date and/or time from character string.")


def info_tipo(tipo):
    clase, tam = tipo
    if clase == "int":
        return bytes([0x26, tam])
    if clase == "bit":
        return bytes([0x68, 1])
    if clase == "money":
        return bytes([0x6E, 8])
    if clase == "datetime":
        return bytes([0x6F, 8])
    if clase == "float":
        return bytes([0x6D, 8])
    if clase == "decimal":
        return bytes([0x6A, 17, tam[0], tam[1]])
    return bytes([0xE7]) + struct.pack("<H", min(2 * tam, 8000)) + COLLATION


def valor_tds(tipo, v):
    clase, tam = tipo
    if v is None:
        return b"\xff\xff" if clase == "nvarchar" else b"\x00"
    if clase == "int":
        return bytes([tam]) + int(v).to_bytes(tam, "little", signed=True)
    if clase == "bit":
        return b"\x01" + bytes([1 if int(v) else 0])
    if clase == "money":
        n = int(a_decimal(v).scaleb(4).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_EVEN))
        return b"\x08" + struct.pack("<iI", n >> 32, n & 0xFFFFFFFF)
    if clase == "datetime":
        f = a_fecha(v)
        dias = (f.date() - DIA_CERO).days
        ms = (f.hour * 3600 + f.minute * 60 + f.second) * 1000 + f.microsecond // 1000
        return b"\x08" + struct.pack("<iI", dias, round(ms * 3 / 10))
    if clase == "float":
        return b"\x08" + struct.pack("<d", float(v))
    if clase == "decimal":
        n = int(a_decimal(v).scaleb(tam[1]).quantize(decimal.Decimal(1), rounding=decimal.ROUND_HALF_EVEN))
        return bytes([17, 1 if n >= 0 else 0]) + abs(n).to_bytes(16, "little")
    if isinstance(v, bytes):
        v = v.decode("utf-8", "replace")
    b = ucs2(str(v) if not isinstance(v, float) else repr(v))
    return struct.pack("<H", len(b)) + b


def done(token, estado, filas=0, orden=0):
    return struct.pack("<BHHQ", token, estado, orden, filas)


def token_error(e, servidor, token=TOK_ERROR):
    cuerpo = struct.pack("<iBB", e.numero, e.estado, e.clase) + us_varchar(e.mensaje) + b_varchar(servidor) + \
        b_varchar("") + struct.pack("<i", 1)
    return bytes([token]) + struct.pack("<H", len(cuerpo)) + cuerpo


def envchange(tipo, nuevo, viejo):
    if isinstance(nuevo, str):
        cuerpo = bytes([tipo]) + b_varchar(nuevo) + b_varchar(viejo)
    else:
        cuerpo = bytes([tipo, len(nuevo)]) + nuevo + bytes([len(viejo)]) + viejo
    return bytes([TOK_ENVCHANGE]) + struct.pack("<H", len(cuerpo)) + cuerpo


def conjunto(columnas, filas):
    """COLMETADATA and ROWs of a result set: columns are (name, type) pairs."""
    salida = bytearray([TOK_COLMETADATA]) + struct.pack("<H", len(columnas))
    for nombre, tipo in columnas:
        salida += struct.pack("<IH", 0, 0x0009) + info_tipo(tipo) + b_varchar(nombre[:128])
    for fila in filas:
        salida.append(TOK_ROW)
        for (_, tipo), v in zip(columnas, fila):
            salida += valor_tds(tipo, v)
    return bytes(salida)
