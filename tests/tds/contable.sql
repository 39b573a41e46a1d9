-- A tiny accounting database: the tables the program reads, in the shapes of
-- the demo database, and a journal of a few accounts over a few months.
-- The wire test loads it into a SQLite file; the TDS server serves a copy.
CREATE TABLE MA_CUENTAS (Codigo NVARCHAR(15) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion NVARCHAR(100) COLLATE NOCASE, Titulo BIT NOT NULL DEFAULT 0);
CREATE TABLE TA_VENDEDORES (IdVendedor NVARCHAR(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre NVARCHAR(50) COLLATE NOCASE);
CREATE VIEW V_TA_Vendedores AS SELECT IdVendedor, Nombre FROM TA_VENDEDORES;
CREATE TABLE TA_Comprobantes (Codigo NVARCHAR(3) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Descripcion NVARCHAR(50) COLLATE NOCASE, Sistema INTEGER NOT NULL DEFAULT 0);
CREATE TABLE TA_CONFIGURACION (ID INTEGER PRIMARY KEY, CLAVE NVARCHAR(50) COLLATE NOCASE NOT NULL,
  Valor NVARCHAR(255) COLLATE NOCASE);
CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, Asiento INTEGER NOT NULL,
  Cuenta NVARCHAR(15) COLLATE NOCASE NOT NULL, FECHA DATETIME NOT NULL,
  [DEBE-HABER] NVARCHAR(1) COLLATE NOCASE NOT NULL, IMPORTE REAL NOT NULL,
  IdVendedor NVARCHAR(4) COLLATE NOCASE, TC NVARCHAR(3) COLLATE NOCASE NOT NULL,
  EsResumen BIT NOT NULL DEFAULT 0);
CREATE INDEX IX_MV_ASIENTOS_Cuenta_Fecha ON MV_ASIENTOS (Cuenta, FECHA);

INSERT INTO TA_CONFIGURACION (CLAVE, Valor) VALUES ('NOMBRE', 'Compañía del Sur S.A.'), ('TituloClientes', '1.1');
INSERT INTO MA_CUENTAS VALUES ('1.1', 'Disponibilidades', 1), ('1.1.01', 'Caja', 0), ('1.1.02', 'Banco Nación', 0),
  ('4.1.01', 'Ventas', 0), ('4.1.02', 'Ventas d''exportación', 0), ('5.1.01', 'Compras del año', 0);
INSERT INTO TA_VENDEDORES VALUES ('0001', 'Ana Pérez'), ('0002', 'Luis Gómez');
INSERT INTO TA_Comprobantes VALUES ('A1', 'Factura A', 0), ('NC', 'Nota de crédito', 0), ('FC', 'Factura C', 0),
  ('RS', 'Resumen', 1);
INSERT INTO MV_ASIENTOS (Asiento, Cuenta, FECHA, [DEBE-HABER], IMPORTE, IdVendedor, TC, EsResumen) VALUES
  (1, '1.1.01', '2025-01-03', 'D', 1210.5, '0001', 'A1', 0),
  (1, '4.1.01', '2025-01-03', 'H', 1000.0, '0001', 'A1', 0),
  (1, '4.1.02', '2025-01-03', 'H', 210.5, '0001', 'A1', 0),
  (2, '1.1.02', '2025-01-31 17:45:00', 'D', 99.9999, '0002', 'A1', 0),
  (2, '4.1.01', '2025-01-31 17:45:00', 'h', 99.9999, '0002', 'A1', 0),
  (3, '4.1.01', '2025-02-01', 'D', 150.25, '0002', 'NC', 0),
  (3, '1.1.01', '2025-02-01', 'H', 150.25, '0002', 'NC', 0),
  (4, '5.1.01', '2025-02-14', 'D', 800.125, NULL, 'FC', 0),
  (4, '1.1.02', '2025-02-14', 'H', 800.125, NULL, 'FC', 0),
  (5, '1.1.01', '2025-03-01', 'D', 2500.0, '0001', 'A1', 0),
  (5, '4.1.01', '2025-03-01', 'H', 2500.0, '0001', 'A1', 0),
  (6, '4.1.02', '2025-03-31', 'H', 0.3333, '0002', 'A1', 0),
  (6, '1.1.01', '2025-03-31', 'D', 0.3333, '0002', 'A1', 0),
  (7, '4.1.01', '2025-03-15', 'H', 9999.0, '0001', 'RS', 1),
  (8, '1.1.02', '2025-04-10', 'D', 45.5, '0002', 'FC', 0),
  (8, '4.1.01', '2025-04-10', 'H', 45.5, '0002', 'FC', 0),
  (9, '4.1.01', '2025-05-20', 'H', 300.0, '0001', 'A1', 0),
  (9, '1.1.01', '2025-05-20', 'D', 300.0, '0001', 'A1', 0);
