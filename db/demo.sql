-- Demo data of the company database, loaded after company.sql by the run script.
-- The demo company is "EMPRESA" on the embedded server; its group database is "GRUPO" and the
-- group's central server "CENTRAL" (see demo-statistics.sql). Users: DEMO (password demo,
-- administrator), OPERADOR (password 1234) and PERSONAL (a user of another system of the suite,
-- refused here). The demo passwords are stored in plain text, which the credential reader
-- passes through unchanged; passwords saved by the program are stored sealed.

-- Settings (group DATOS). Keys in capitals, as the settings writer stores them.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, ValorAux) VALUES
    ('USAMULTILESMONEDAS', 'DATOS', 'SI', NULL),
    ('PERIODO', 'DATOS', '2026', NULL),
    ('COTIZACION_AUTO', 'DATOS', 'NO', NULL),
    ('[FECHA DESDE]', 'DATOS', '01/11/2026', NULL),
    ('[FECHA HASTA]', 'DATOS', '31/12/2026', NULL),
    ('CANTIDADDECIMALES', 'DATOS', '2', NULL),
    ('SEPARADORHORA', 'DATOS', ':', NULL),
    ('TOP_DEFAULT', 'DATOS', '1000', NULL),
    ('NOMBRE', 'DATOS', 'EMPRESA DEMO S.A.', NULL),
    ('CUIT', 'DATOS', '30-71234567-8', NULL),
    ('CONDIVAEMPRESA', 'DATOS', '1', NULL),
    ('INICIOACTIVIDADES', 'DATOS', '01/03/2010', NULL),
    ('NROINGRESOSBRUTOS', 'DATOS', '901-123456-7', NULL),
    ('CALLE', 'DATOS', 'Av. Corrientes', NULL),
    ('NUMERO', 'DATOS', '1234', NULL),
    ('PISO', 'DATOS', '5', NULL),
    ('DEPARTAMENTO', 'DATOS', 'B', NULL),
    ('PIVA', 'DATOS', '21', NULL),
    ('PIVAREC', 'DATOS', '10,5', NULL),
    ('UNIDADDEMEDIDA_KG', 'DATOS', 'KG', NULL),
    ('AGENTEDERETENCION', 'DATOS', 'NO', NULL),
    ('AGENTEDERETENCIONGAN', 'DATOS', 'NO', NULL),
    ('AGENTE_RETGAN_UN_1', 'DATOS', 'SI', NULL),
    ('INICIO_ACTIVIDADES_UN_2', 'DATOS', '01/06/2018', NULL),
    ('INGRESOS_BRUTOS_UN_2', 'DATOS', '901-654321-0', NULL),
    ('CONDICIONIVA_UN_2', 'DATOS', '1', NULL),
    ('DOMICILIO_UN_2', 'DATOS', 'Ruta 9 km 12', NULL),
    ('GRP_DESHABILITADO', 'DATOS', '0', NULL),
    ('GRP_TABLAS', 'DATOS', '', '|TA_COTIZACION|'),
    ('GRP_TIPOS', 'DATOS', '111', NULL),
    ('GRP_SERVER', 'DATOS', 'sqlite:demo', NULL),
    ('GRP_BASE', 'DATOS', 'GRUPO', NULL),
    ('GRP_USER', 'DATOS', 'GRUPO', NULL);

INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES
    ('   1', 'PESO'),
    ('   2', 'DOLAR'),
    ('   3', 'EURO'),
    ('   4', 'REAL');

INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [Fecha DESDE], [Fecha HASTA]) VALUES
    (2025, 'EJERCICIO 2025', '2025-01-01 00:00:00', '2025-12-31 00:00:00'),
    (2026, 'EJERCICIO 2026', '2026-01-01 00:00:00', '2026-12-31 00:00:00');

-- Four weeks of rates up to Friday 11/12/2026; weekends and the holidays 23/11, 07/12 and
-- 08/12 have no row.
INSERT INTO TA_COTIZACION (ID, FECHA_HORA, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5) VALUES
    (1, '2026-11-16 00:00:00', 1, 1018.50, 1172.40, 185.10, 0),
    (2, '2026-11-17 00:00:00', 1, 1020.25, 1174.10, 185.35, 0),
    (3, '2026-11-18 00:00:00', 1, 1021.00, 1173.85, 185.20, 0),
    (4, '2026-11-19 00:00:00', 1, 1023.75, 1177.20, 185.90, 0),
    (5, '2026-11-20 00:00:00', 1, 1024.50, 1178.95, 186.15, 0),
    (6, '2026-11-24 00:00:00', 1, 1026.00, 1180.30, 186.40, 0),
    (7, '2026-11-25 00:00:00', 1, 1027.25, 1182.60, 186.85, 0),
    (8, '2026-11-26 00:00:00', 1, 1026.75, 1181.90, 186.60, 0),
    (9, '2026-11-27 00:00:00', 1, 1029.50, 1185.45, 187.30, 0),
    (10, '2026-11-30 00:00:00', 1, 1031.00, 1187.10, 187.55, 0),
    (11, '2026-12-01 00:00:00', 1, 1032.25, 1188.75, 187.90, 0),
    (12, '2026-12-02 00:00:00', 1, 1034.00, 1191.20, 188.40, 0),
    (13, '2026-12-03 00:00:00', 1, 1035.50, 1192.80, 188.65, 0),
    (14, '2026-12-04 00:00:00', 1, 1038.25, 1196.35, 189.20, 0),
    (15, '2026-12-09 00:00:00', 1, 1040.00, 1198.10, 189.55, 0),
    (16, '2026-12-10 00:00:00', 1, 1041.75, 1199.90, 189.80, 0),
    (17, '2026-12-11 00:00:00', 1, 1043.50, 1202.45, 190.25, 0);

INSERT INTO TA_USUARIOS (NOMBRE, GRUPO, SISTEMA, Password, Administrador, UNegocio, verproforma, clasepusa) VALUES
    ('DEMO', 'ADMINISTRADORES', 'zt740kb', 'demo', 1, '   1', 0, '1,2'),
    ('OPERADOR', 'VENTAS', 'VEXA', '1234', 0, '   2', 0, '1'),
    ('PERSONAL', 'RRHH', 'Perkol', 'rrhh', 0, '   1', 0, NULL);

INSERT INTO TA_MENU (Menu, Clave, Nombre, Proceso) VALUES
    ('PRINCIPAL', '0101', 'Tabla diaria de Cotización', 'cotizaciones'),
    ('PRINCIPAL', '0201', 'Consulta de Comprobantes', 'consultas');

INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES
    ('DEMO', 'zt740kb', '0101'),
    ('DEMO', 'zt740kb', '0201'),
    ('OPERADOR', 'VEXA', '0201');

INSERT INTO Control_Acceso (id, Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) VALUES
    (1, 'PUESTO01', 'DEMO', 'COTIZACIONES', 'TABLA DIARIA DE COTIZACIÓN', '2026-12-11 09:15:00', 'DEMO');

-- Unit 1 has no CUIT of its own (it takes the company's data); unit 2 has its own fiscal data.
INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion, razon_social, Cuit, PDV) VALUES
    ('   1', 'CASA CENTRAL', 'EMPRESA DEMO S.A.', '', '0001'),
    ('   2', 'SUCURSAL NORTE', 'EMPRESA DEMO NORTE S.R.L.', '30-71234568-6', '0002');

-- One active point of sale (its database is not part of the demo, so it does not answer) and
-- one that was closed.
INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, Password, INTERNET, BAJA, CONECTADO,
                      OL_ExceptoArticulos, OL_ExceptoPrecios, OL_ExceptoCuentas, OL_ExceptoTablas) VALUES
    ('   1', 'CAJA SUCURSAL NORTE', 'sqlite:demo', 'SUCURSAL1', 'SUCURSAL1', NULL, 0, 0, 1, 0, 0, 0, NULL),
    ('   2', 'CAJA SUCURSAL SUR', 'sqlite:demo', 'SUCURSAL2', 'SUCURSAL2', NULL, 0, 1, 0, 0, 0, 0, 0);

-- Articles. 1001 to 1005 are inputs held in the local currency, the dollar, the euro and the
-- real; 2001 to 2006 are made from them. Articles with cost update (ActualizaCosto = 1) in the
-- local currency are recalculated when the rate of one of their inputs' currencies changes;
-- 2004 has no cost update, 2005 is held in dollars, 2006 has tasks but no inputs.
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, MONEDA, COSTO, PRECIO1, ActualizaCosto, codigobarra) VALUES
    ('                     1001', 'TELA DE ALGODON IMPORTADA', '  MT', '   2', 4.80, 0, 0, '            7790000010012'),
    ('                     1002', 'HILO POLIESTER', '  UN', '   1', 350, 520, 0, '            7790000010029'),
    ('                     1003', 'CIERRE METALICO', '  UN', '   3', 1.25, 0, 0, NULL),
    ('                     1004', 'BOTON DE NACAR', '  UN', '   4', 0.90, 0, 0, NULL),
    ('                     1005', 'FORRO IMPERMEABLE', '  MT', '   2', 3.10, 0, 0, NULL),
    ('                     2001', 'CAMPERA', '  UN', '   1', 18500, 42000, 1, '            7790000020011'),
    ('                     2002', 'MOCHILA', '  UN', '   1', 9800, 23500, 1, NULL),
    ('                     2003', 'REMERA', '  UN', '   1', 2100, 6900, 1, NULL),
    ('                     2004', 'GORRO', '  UN', '   1', 1900, 4800, 0, NULL),
    ('                     2005', 'BOLSO DE EXPORTACION', '  UN', '   2', 25, 60, 1, NULL),
    ('                     2006', 'PAÑUELO', '  UN', '   1', 800, 2500, 1, NULL);

-- A second barcode for the thread (a box of 10), and the supplier's code of the fabric.
UPDATE V_MA_ARTICULOS SET CODIGOBARRA1 = '           17790000010026', UMCB1 = '  CJ' WHERE IDARTICULO = '                     1002';
UPDATE V_MA_ARTICULOS SET CodigoArtProveedor = '                   TX-100', CuentaProveedor = '2.1.01.0001' WHERE IDARTICULO = '                     1001';

INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES
    ('                     2001', '                     1001', '  MT', 1.8),
    ('                     2001', '                     1005', '  MT', 1.5),
    ('                     2001', '                     1002', '  UN', 2),
    ('                     2001', '                     1003', '  UN', 1),
    ('                     2002', '                     1001', '  CM', 75),
    ('                     2002', '                     1003', '  UN', 2),
    ('                     2003', '                     1004', '  UN', 4),
    ('                     2003', '                     1002', '  UN', 1),
    ('                     2004', '                     1001', '  MT', 0.3),
    ('                     2005', '                     1001', '  MT', 1.2);

INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES
    ('CORT', 'CORTE', 4800),
    ('COST', 'COSTURA', 6000);

INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos, Segundos) VALUES
    ('                     2001', 'CORT', 20, 0),
    ('                     2001', 'COST', 45, 30),
    ('                     2002', 'COST', 30, 0),
    ('                     2006', 'CORT', 5, 0);

-- One metre is 100 centimetres.
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
    ('                     1001', '  MT', '  CM', 100),
    ('                     1005', '  MT', '  CM', 100);

-- A sales list in pesos with VAT included, and a purchase list of the fabric supplier in dollars.
INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, DESCRIPCION, IdMoneda, ConIva, fhofertadesde, fhofertahasta) VALUES
    ('   1', 'V', 'LISTA GENERAL', '   1', 1, NULL, NULL),
    ('   2', 'C', 'TEXTIL DEL SUR', '   2', 0, NULL, NULL);

INSERT INTO V_MA_PRECIOS (IDLISTA, TipoLista, IDARTICULO, IDARTICULOPROVEEDOR, idunidad, COSTO, PRECIO1, PRECIO2) VALUES
    ('   1', 'V', '                     2001', NULL, '  UN', 18500, 50820, 48400),
    ('   1', 'V', '                     2002', NULL, '  UN', 9800, 28435, 27000),
    ('   2', 'C', '                     1001', '                   TX-100', '  MT', 4.80, 4.80, 0);

-- What the lookups list: customers and suppliers (one of each closed), contacts, sellers,
-- technicians, maintenance jobs, warehouses, an article reported out of stock, families,
-- storage positions, cost centres and accounts.
INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, Dada_De_Baja) VALUES
    ('C0001', 'Cliente demo', 'Juan Pérez', 0),
    ('C0002', 'Otro cliente', 'Laura Díaz', 0),
    ('C0003', 'Distribuidora O''Higgins', 'Pedro Muñoz', 0),
    ('C0004', 'Cliente de baja', NULL, 1);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES
    ('P0001', 'Textil del Sur', 0),
    ('P0002', 'Herrajes SRL', 0),
    ('P0003', 'Transportes del Litoral', 0),
    ('P0004', 'Proveedor de baja', 1);
INSERT INTO MA_CONTACTOS (CODIGO, RAZON_SOCIAL, Nombre_y_Apellido, Domicilio, Localidad, Telefono) VALUES
    ('C0001', 'Cliente demo', 'Juan Pérez', 'Belgrano 450', 'Rosario', '0341-4401234'),
    ('C0003', 'Distribuidora O''Higgins', 'Pedro Muñoz', 'O''Higgins 1200', 'Córdoba', '0351-4225566');
INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES
    ('   1', 'ANA GOMEZ'),
    ('   2', 'CARLOS RUIZ');
INSERT INTO V_TA_TECNICOS (IDTECNICO, NOMBRE) VALUES
    ('   1', 'LUIS FERREYRA'),
    ('   2', 'MARTA SOSA');
INSERT INTO V_MA_MANTENIMIENTOS (CODIGO, DESCRIPCION) VALUES
    ('M001', 'REVISION DE MAQUINAS DE COSER'),
    ('M002', 'CAMBIO DE CORREAS');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES
    ('2026-12-11 17:40:00', '                     1003', 'CIERRE METALICO', 'EMPRESA');
INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES
    ('01', 'INSUMOS'), ('0101', 'TELAS'), ('0102', 'AVIOS'), ('02', 'PRENDAS'), ('0201', 'ABRIGOS');
INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES
    ('A1', 'PASILLO A ESTANTE 1'), ('A2', 'PASILLO A ESTANTE 2');
INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES
    ('   1', 'PRODUCCION'), ('   2', 'ADMINISTRACION');
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES
    ('1.1.01.0001', 'CAJA'), ('1.1.02.0001', 'BANCO NACION'), ('2.1.01.0001', 'PROVEEDORES');

-- Real charges of two customer accounts; one is settled.
INSERT INTO V_MV_CargosAplicados (CUENTA, TC, IDCOMPROBANTE, FECHA, IMPORTE, SALDO) VALUES
    ('C0001', '  ND', '000100000015A', '2026-12-01 00:00:00', 1500.25, 1500.25),
    ('C0001', '  ND', '000100000018A', '2026-12-05 00:00:00', 800, 299.5),
    ('C0002', '  ND', '000100000020B', '2026-12-07 00:00:00', 420, 0);

-- Vouchers and their relations: order 1 gave an invoice and a delivery note (plus a cancelled
-- invoice); invoice 3 has a credit note on its complement 1 only.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO,
                       TCORIGEN, COMPROBANTEORIGEN, COMPLEMENTOORIGEN) VALUES
    ('  NP', '000100000001X', 0, 'C0001', 'Cliente demo', '2026-12-01 00:00:00', 3000, 0, 1, NULL, NULL, NULL),
    ('  FC', '000100000003A', 0, 'C0001', 'Cliente demo', '2026-12-02 00:00:00', 1210.5, 0, 1, '  NP', '000100000001X', ''),
    ('  RM', '000100000007R', 0, 'C0001', 'Cliente demo', '2026-12-02 00:00:00', 0, 0, 1, '  NP', '000100000001X', ''),
    ('  FC', '000100000004A', 0, 'C0001', 'Cliente demo', '2026-12-03 00:00:00', 500, 1, 1, '  NP', '000100000001X', ''),
    ('  NC', '000100000002A', 0, 'C0001', 'Cliente demo', '2026-12-04 00:00:00', 100.25, 0, 1, '  FC', '000100000003A', '1'),
    ('  NP', '000100000002X', 0, 'C0002', 'Otro cliente', '2026-12-05 00:00:00', 750, 0, 1, NULL, NULL, NULL),
    ('  FC', '000100000005A', 0, 'C0002', 'Otro cliente', '2026-12-06 00:00:00', 0, 1, 1, '  NP', '000100000002X', '');

-- Vouchers for the voucher picker: quotes (one old, one unapproved), a finished delivery note,
-- a customer whose name holds an apostrophe, work orders, purchase vouchers, supplier notes
-- booked to accounts, third-party vouchers and a transport delivery note.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO,
                       FINALIZADA, COMENTARIOS, OBSERVACIONES, IdPalm, FechaPreparacion) VALUES
    ('  PR', '000100000011X', 0, 'C0001', 'Cliente demo', '2026-12-10 00:00:00', 900, 0, 1, 0, 'Obra norte', NULL, NULL, NULL),
    ('  PR', '000100000012X', 0, 'C0002', 'Otro cliente', '2026-12-12 00:00:00', 450, 0, 0, 0, 'Sin aprobar', NULL, NULL, NULL),
    ('  PR', '000100000013X', 0, 'C0001', 'Cliente demo', '2026-10-01 00:00:00', 300, 0, 1, 0, 'Vieja', NULL, NULL, NULL),
    ('  RM', '000100000008R', 0, 'C0002', 'Otro cliente', '2026-12-03 00:00:00', 0, 0, 1, 1, NULL, NULL, NULL, NULL),
    ('  RM', '000100000009R', 0, 'C0003', 'Distribuidora O''Higgins', '2026-12-09 00:00:00', 0, 0, 0, 0, NULL, 'Entregar de mañana', NULL, NULL),
    ('  FP', '000100000021A', 0, 'C0003', 'Distribuidora O''Higgins', '2026-12-11 00:00:00', 640, 0, 1, 0, NULL, NULL, NULL, NULL);

-- Order 1 has a finished preparation with 3 of its 5 units still to invoice; order 2's
-- preparation is not finished.
INSERT INTO mv_preparacion (idpreparacion, fecha, fecha_finalizacion) VALUES
    (1, '2026-12-02 00:00:00', '2026-12-02 00:00:00'),
    (2, '2026-12-06 00:00:00', NULL);
INSERT INTO mv_preparacion_detalles (idpreparacion, tc, idcomprobante, IdArticulo, cantidad) VALUES
    (1, '  NP', '000100000001X', '                     2001', 5),
    (2, '  NP', '000100000002X', '                     2002', 1);
INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, idcomplemento, IdArticulo, cantidad, cantidadafacturar) VALUES
    ('  NP', '000100000001X', 0, '                     2001', 5, 5),
    ('  NP', '000100000002X', 0, '                     2002', 1, 1);
INSERT INTO VT_V_MV_INSUMOS_APLICACION (TCO_ORIGEN, IdComprobanteOrigen, IDARTICULO, CantidadAplicada) VALUES
    ('  NP', '000100000001X', '                     2001', 2);

INSERT INTO V_RemitosPendientes (ID, TC, IDCOMPROBANTE, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO) VALUES
    (3, '  RM', '000100000007R', 'C0001', 'Cliente demo', '2026-12-02 00:00:00', 0, 0, 1),
    (12, '  RM', '000100000009R', 'C0003', 'Distribuidora O''Higgins', '2026-12-09 00:00:00', 0, 0, 0);

INSERT INTO V_PR_PENDIENTES (ID, TC, IDCOMPROBANTE, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO, COMENTARIOS) VALUES
    (8, '  PR', '000100000011X', 'C0001', 'Cliente demo', '2026-12-10 00:00:00', 900, 0, 1, 'Obra norte'),
    (9, '  PR', '000100000012X', 'C0002', 'Otro cliente', '2026-12-12 00:00:00', 450, 0, 0, 'Sin aprobar'),
    (10, '  PR', '000100000013X', 'C0001', 'Cliente demo', '2026-10-01 00:00:00', 300, 0, 1, 'Vieja');

INSERT INTO V_OT_Pendientes (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO) VALUES
    (1, '  OT', '000100000031X', 0, 'C0001', 'Cliente demo', '2026-12-07 00:00:00', 2500, 0, 1),
    (2, '  OT', '000100000032X', 1, 'C0002', 'Otro cliente', '2026-12-08 00:00:00', 1800, 0, 0);

INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO, FINALIZADO,
                       Garantia, COMENTARIOS) VALUES
    ('  OC', '000100000041X', 0, 'P0001', 'Textil del Sur', '2026-12-01 00:00:00', 4800, 0, 1, 0, 0, 'Telas'),
    ('  OC', '000100000042X', 0, 'P0002', 'Herrajes SRL', '2026-12-04 00:00:00', 1200, 0, 1, 0, 1, 'Garantia'),
    ('  OC', '000100000043X', 0, 'P0001', 'Textil del Sur', '2026-12-05 00:00:00', 700, 0, 0, 0, 0, 'Sin aprobar'),
    (' FCC', '000200000051A', 0, 'P0001', 'Textil del Sur', '2026-12-06 00:00:00', 5808, 0, 1, 0, 0, NULL),
    (' RMC', '000200000061R', 0, 'P0002', 'Herrajes SRL', '2026-12-07 00:00:00', 0, 0, 1, 0, 0, NULL);

INSERT INTO C_RemitosPendientes (ID, TC, IDCOMPROBANTE, CUENTA, Nombre, FECHA, Importe, ANULADA) VALUES
    (5, ' RMC', '000200000061R', 'P0002', 'Herrajes SRL', '2026-12-07 00:00:00', 0, 0);

INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, DETALLE, Importe) VALUES
    ('NCPE', '0002', '00000071', 'A', 1, '2026-12-08 00:00:00', 'P0001', 'Bonificacion', 120),
    ('NCPE', '0002', '00000071', 'A', 2, '2026-12-08 00:00:00', 'P0001', 'IVA', 25.2);

INSERT INTO V_MV_CPTETERCEROS (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, FECHA, FECHAENVIADO, FECHARECIBIDO) VALUES
    (1, '  T3', '000300000081X', 0, 'C0001', '2026-12-09 00:00:00', '2026-12-09 10:00:00', NULL);

-- Transport delivery note 10 (trip TTE) was invoiced; its movement is not yet reviewed.
INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTAPROVEEDOR, IDARTICULO, CANTIDAD, IDVIAJE, Revisado,
                        TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES
    ('RM', '000100000010R', 0, '2026-12-10 00:00:00', 'P0003', '                     2001', 2, 'TTE', 0, NULL, NULL),
    ('IR', '000200000091X', 0, '2026-12-08 00:00:00', 'P0001', '                     1001', 100, NULL, 0, 'OC', '000100000041X');
INSERT INTO MV_APLICACION (TC, IDComprobante, IDComplemento, Tco_Origen, IDComprobante_Origen, IDComplemento_Origen, Importe) VALUES
    ('FC', '000100000006A', 0, 'RM', '000100000010R', 0, 1000);

-- =============================================================================================
-- Voucher grids and loader (demo rows).

-- Settings the loader and the packaging quantities read: the company's VAT condition, the
-- units of bulks, cubic metres and timber strips (kilograms are set above).
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, ValorAux) VALUES
    ('CONDIVA', 'DATOS', '1', NULL),
    ('UNIDADDEMEDIDA_BL', 'DATOS', 'BL', NULL),
    ('UNIDADDEMEDIDA_M3', 'DATOS', 'M3', NULL),
    ('MAD_TIRAS', 'DATOS', 'TI', NULL);

-- A purchase invoice is a type of the purchases system: its row is among the numbering ranges below.

-- Printed forms: 25 lines on an invoice, 20 on a credit note.
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES
    ('FC', 'A', 25),
    ('FC', 'B', 25),
    ('NC', 'A', 20);

INSERT INTO V_TA_TipoArticulo (IdTipo, Tipo, Descripcion) VALUES
    ('   1', '   1', 'MADERAS'),
    ('   2', '   2', 'ALIMENTOS'),
    ('   3', '   3', 'HERRAMIENTAS');
INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES
    ('  10', 'ACEITES'),
    ('  20', 'ELECTRICOS');

-- Articles of the demo vouchers: a pine board sold by strips (measures asked), olive oil by
-- lots (perishable), a drill by serial numbers, rice held in kilograms and sold in 25 kg bulks
-- (an equivalence asked), and a book exempt by law (no VAT rate of its own).
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, MONEDA, COSTO, PRECIO1, ActualizaCosto, codigobarra,
                            idTipo, Presentacion, UsaSerie, UsaLote, Perecedero, PIDEEQUIVALENCIA, PIDEMEDIDAS,
                            CuentaContable, TasaIVA, Descripabrev, procedencia, CodigoArtProveedor) VALUES
    ('                     1201', 'TABLA DE PINO', '  P2', '   1', 6, 10, 0, NULL, '   1', 'TIRA', 0, 1, 0, 0, 'SI', '4.1.01', 21, 'TABLA', NULL, NULL),
    ('                     1202', 'ACEITE DE OLIVA', '  UN', '   1', 1800, 3025, 0, '            7790000030025', '   2', 'BOTELLA 1 L', 0, 1, 1, 0, NULL, '4.1.02', 21, 'ACEITE', NULL, NULL),
    ('                     1203', 'TALADRO PERCUTOR', '  UN', '   1', 52000, 121000, 0, NULL, '   3', NULL, 1, 0, 0, 0, NULL, '4.1.03', 10.5, 'TALADRO', 'IMPORTADO', '                   TP-550'),
    ('                     1204', 'ARROZ LARGO FINO', '  KG', '   1', 900, 1300, 0, NULL, '   2', 'BOLSA 25 KG', 0, 0, 0, 1, NULL, '4.1.02', 10.5, 'ARROZ', NULL, NULL),
    ('                     1205', 'LIBRO CONTABLE', '  UN', '   1', 3000, 5000, 0, NULL, NULL, NULL, 0, 0, 0, 0, NULL, '4.1.04', 0, 'LIBRO', 'EXENTO LEY', NULL);
-- One bulk of rice is 25 kilograms; one box of oil is 12 bottles.
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
    ('                     1204', '  BL', '  KG', 25),
    ('                     1202', '  CJ', '  UN', 12);

-- Accounts named by the other concepts: freight (optional code FLT), packaging (EMB) and a
-- heading account that takes no entries.
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CodigoOpcional, Titulo) VALUES
    ('5.2.03.0001', 'FLETES', 'FLT', 0),
    ('5.2.04.0001', 'EMBALAJES', 'EMB', 0),
    ('5.2.00.0000', 'GASTOS DE VENTA', NULL, 1);

-- Stored vouchers for the loader:
--   FC 000100000101A  sales invoice with two tasks, a coat, oil by lots, drills by serials and
--                     three other concepts (one names an account by its optional code);
--   NP 000100000102X  order in a delivery run (IdReparto -1): 4 of 10 coats, none of 5
--                     backpacks and both T-shirts delivered; rice ordered in bulks;
--   RM 000100000103R  delivery note of 10 coats, 4 of them invoiced, and 2 caps returned;
--   FCC 000200000104A purchase invoice (C_ tables): oil in boxes of 12 without its lot, whose
--                     lot the stock movement of the invoice holds, and fabric from a list;
--   FC 000100000105A  timber invoice: two lines of the same board, width and price unit that
--                     merge, with their lots, and a wider one that stays apart;
--   FC 000100000106A  invoice in dollars (rate 350);
--   FCC 000300000120A purchase invoice of two drills by serial number and five ledgers, its
--                     lines entered without prices: its figures were typed by hand from the
--                     supplier's invoice into the VAT purchase book (net 100000 at 10,5 %,
--                     perceptions of gross income 2500 and of VAT 3000).
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO,
                       CondicionIva, IdReparto, Cotizacion, EnComodato) VALUES
    ('  FC', '000100000101A', 0, 'C0001', 'Cliente demo', '2026-12-10 00:00:00', 164427.5, 0, 1, '1', 0, 1, 0),
    ('  NP', '000100000102X', 0, 'C0002', 'Otro cliente', '2026-12-11 00:00:00', 780000, 0, 1, '1', -1, 1, 0),
    ('  RM', '000100000103R', 0, 'C0001', 'Cliente demo', '2026-12-11 00:00:00', 0, 0, 1, '1', -1, 1, 1),
    ('  FC', '000100000105A', 0, 'C0003', 'Distribuidora O''Higgins', '2026-12-12 00:00:00', 88.33, 0, 1, '1', 0, 1, 0),
    ('  FC', '000100000106A', 0, 'C0002', 'Otro cliente', '2026-12-12 00:00:00', 155.2, 0, 1, '1', 0, 350, 0);
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, Nombre, FECHA, Importe, ANULADA, APROBADO, FINALIZADO,
                       Garantia, COMENTARIOS, CondicionIva, IdReparto, Cotizacion) VALUES
    (' FCC', '000200000104A', 0, 'P0001', 'Textil del Sur', '2026-12-09 00:00:00', 216480, 0, 1, 0, 0, NULL, '1', 0, 1),
    (' FCC', '000300000120A', 0, 'P0002', 'Herrajes SRL', '2026-12-13 00:00:00', 116000, 0, 1, 0, 0, NULL, '1', 0, 1);

INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, Descripcion, Horas, ValorHora, valorHora_S_Iva,
                             Total, descripcionadicional, FechaEstInicio, FechaEstFin, IdTecnico, FechaREALInicio,
                             FechaREALFin, Prioridad, Usuario, FHPRESENTACION, FhEmision, NroExp, FhEntrega) VALUES
    ('  FC', '000100000101A', 0, 'CORT', 'CORTE', 90, 5808, 4800, 8712, ' a medida ', '2026-12-01 08:00:00',
     '2026-12-01 09:30:00', 'T01', '2026-12-01 08:15:00', NULL, '2', 'ANA', ' 01/12/26', '02/12/26', 'EXP-7', NULL),
    ('  FC', '000100000101A', 0, 'COST', 'COSTURA', 45, 7260, 6000, 5445, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, '12', NULL, NULL, NULL, '05/12/26 '),
    ('  FC', '000100000106A', 0, 'COST', 'COSTURA', 60, 24.2, 20, 24.2, NULL, NULL, NULL, NULL, NULL, NULL,
     '1', '1', NULL, NULL, NULL, NULL);
INSERT INTO C_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDTAREA, Descripcion, Horas, ValorHora,
                             valorHora_S_Iva, Total) VALUES
    (' FCC', '000200000104A', 0, 'P0001', 'CORT', 'CORTE A FACON', 60, 4800, 4800, 4800);

INSERT INTO v_mv_cpteinsumos (tc, idcomprobante, idcomplemento, IdArticulo, Secuencia, Descripcion, IdUnidad,
                              IdUnidadBase, Equiv_UDBase, CantidadUd, cantidad, cantidadafacturar, CANT_BL, CANT_KG,
                              CANT_M3, Importe, Importe_S_IVA, Impuestos, iTC, Costo, Total, TotalFinal, Exento,
                              alicIva, PorcDto, IdLista, IdDeposito, Nro_Lote, Nro_Serie, ControladoPor, IdOrigen,
                              Espesor, Ancho, Ud_Pr, Importe_Ud) VALUES
    ('  FC', '000100000101A', 0, '                     2001', 1, 'CAMPERA', '  UN', '  UN', 1, 2, 2, 0, 1, 3, 0.04,
     50820, 42000, 0, 0, 18500, 84000, 101640, 0, 21, 0, '   1', '   1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  FC', '000100000101A', 0, '                     1202', 2, 'ACEITE DE OLIVA', '  UN', '  UN', 1, 3, 3, 0, 0, 0, 0,
     3025, 2500, 50, 0, 1800, 7500, 9225, 0, 21, 0, NULL, '   1', '|L-100|L-101|', NULL, 'ANMAT', 'ITALIA', NULL, NULL, NULL, NULL),
    ('  FC', '000100000101A', 0, '                     1203', 3, 'TALADRO PERCUTOR', '  UN', '  UN', 1, 2, 2, 0, 0, 0, 0,
     121000, 100000, 0, 0, 52000, 200000, 221000, 0, 10.5, 10, NULL, '   1', NULL, '|S-001|S-002|', NULL, NULL, NULL, NULL, NULL, NULL),
    ('  NP', '000100000102X', 0, '                     2001', 1, 'CAMPERA', '  UN', '  UN', 1, 10, 10, 10, 0, 0, 0,
     50820, 42000, 0, 0, 18500, 420000, 508200, 0, 21, 0, '   1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  NP', '000100000102X', 0, '                     2002', 2, 'MOCHILA', '  UN', '  UN', 1, 5, 5, 5, 0, 0, 0,
     28435, 23500, 0, 0, 0, 117500, 142175, 0, 21, 0, '   1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  NP', '000100000102X', 0, '                     2003', 3, 'REMERA', '  UN', '  UN', 1, 2, 2, 2, 0, 0, 0,
     8349, 6900, 0, 0, 2100, 13800, 16698, 0, 21, 0, '   1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  NP', '000100000102X', 0, '                     1204', 4, 'ARROZ LARGO FINO', '  BL', '  KG', 25, 75, 3, 3, 3, 75, 0,
     32500, 32500, 0, 0, 0, 97500, 107737.5, 0, 10.5, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  RM', '000100000103R', 0, '                     2001', 1, 'CAMPERA', '  UN', '  UN', 1, 10, 10, 0, 0, 0, 0,
     50820, 42000, 0, 0, 18500, 420000, 508200, 0, 21, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  RM', '000100000103R', 0, '                     2004', 2, 'GORRO', '  UN', '  UN', 1, -2, -2, 0, 0, 0, 0,
     5808, 4800, 0, 0, 1900, -9600, -11616, 0, 21, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('  FC', '000100000105A', 0, '                     1201', 1, 'TABLA DE PINO', '  TI', '  P2', 3, 36, 2, 0, 1, 0, 0.02,
     10, 10, 0, 0, 6, 20, 20, 0, 21, 0, NULL, NULL, '|P1|', NULL, NULL, NULL, 1, 6, '  P2', 10),
    ('  FC', '000100000105A', 0, '                     1201', 2, 'TABLA DE PINO', '  TI', '  P2', 6, 36, 1, 0, 1, 0, 0.02,
     13, 13, 0, 0, 6, 13, 13, 0, 21, 0, NULL, NULL, '|P2|', NULL, NULL, NULL, 1, 6, '  P2', 10),
    ('  FC', '000100000105A', 0, '                     1201', 3, 'TABLA DE PINO', '  TI', '  P2', 3, 96, 4, 0, 2, 0, 0.05,
     10, 10, 0, 0, 6, 40, 40, 0, 21, 0, NULL, NULL, '|P3|', NULL, NULL, NULL, 1, 8, '  P2', 10),
    ('  FC', '000100000106A', 0, '                     2005', 1, 'BOLSO DE EXPORTACION', '  UN', '  UN', 1, 2, 2, 0, 0, 0, 0,
     60, 60, 0, 0, 25, 120, 145.2, 0, 21, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO C_MV_CPTEINSUMOS (tc, idcomprobante, idcomplemento, CUENTA, IdArticulo, Secuencia, Descripcion, IdUnidad,
                              IdUnidadBase, Equiv_UDBase, CantidadUd, cantidad, Importe, Importe_S_IVA, Impuestos, iTC,
                              Costo, Total, TotalFinal, Precio_Lista, Exento, alicIva, Nro_Lote, codigoArtProveedor) VALUES
    (' FCC', '000200000104A', 0, 'P0001', '                     1202', 1, 'ACEITE DE OLIVA', '  CJ', '  UN', 12, 120, 10,
     21600, 21600, 0, 0, 21600, 216000, 261360, 22000, 0, 21, NULL, NULL),
    (' FCC', '000200000104A', 0, 'P0001', '                     1001', 2, 'TELA DE ALGODON IMPORTADA', '  MT', '  MT', NULL, 100, 100,
     4.8, 4.8, 0, 0, 4.8, 480, 580.8, 4.8, 0, 21, '|R-1|', '                   TX-100');
INSERT INTO C_MV_CPTEINSUMOS (tc, idcomprobante, idcomplemento, CUENTA, IdArticulo, Secuencia, Descripcion, IdUnidad,
                              IdUnidadBase, Equiv_UDBase, CantidadUd, cantidad, Importe, Importe_S_IVA, Impuestos, iTC,
                              Costo, Total, TotalFinal, Precio_Lista, Exento, alicIva, Nro_Serie) VALUES
    (' FCC', '000300000120A', 0, 'P0002', '                     1203', 1, 'TALADRO PERCUTOR', '  UN', '  UN', 1, 2, 2,
     0, 0, 0, 0, 50000, 0, 0, 0, 0, 10.5, '|TP-201|TP-202|'),
    (' FCC', '000300000120A', 0, 'P0002', '                     1205', 2, 'LIBRO CONTABLE', '  UN', '  UN', 1, 5, 5,
     0, 0, 0, 0, 3000, 0, 0, 0, 0, 0, NULL);

INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, Observacion, Importe, Importe_S_IVA, NroViaje) VALUES
    ('  FC', '000100000101A', 0, 'OC', 'FLT Flete a domicilio', 1210, 1000, NULL),
    ('  FC', '000100000101A', 0, 'OC', '5.2.00.0000 Gastos generales', 500, 500, NULL),
    ('  FC', '000100000101A', 0, 'OB', 'Entregar por la tarde', 0, 0, NULL),
    ('  FC', '000100000101A', 0, 'OC', 'Embalaje', 302.5, 250, NULL),
    ('  FC', '000100000106A', 0, 'OC', 'Flete internacional', 12.1, 10, NULL);
INSERT INTO C_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, TIPO_OBS, Observacion, Importe, Importe_S_IVA) VALUES
    (' FCC', '000200000104A', 0, 'P0001', 'OC', 'EMB Embalaje de importacion', 150, 150);

-- What was delivered: 4 coats of the order, and 4 coats of the delivery note invoiced. The
-- purchase invoice's movement of the oil holds the lot its line lacks.
INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTAPROVEEDOR, IDARTICULO, CANTIDAD, IDVIAJE, Revisado,
                        TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES
    ('RM', '000100000110R', 0, '2026-12-11 00:00:00', 'C0002', '                     2001', 4, NULL, 0, 'NP', '000100000102X'),
    ('RM', '000100000111R', 0, '2026-12-11 00:00:00', 'C0002', '                     2003', 2, NULL, 0, 'NP', '000100000102X'),
    ('FC', '000100000107A', 0, '2026-12-12 00:00:00', 'C0001', '                     2001', 4, NULL, 0, 'RM', '000100000103R');
INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, CUENTAPROVEEDOR, IDARTICULO, CANTIDAD, NROLOTE)
VALUES ('FCC', '000200000104A', 0, 1, '2026-12-09 00:00:00', 'P0001', '                     1202', 120,
        '                    AC-77');
-- (end of section)

-- =============================================================================================
-- Stock posting, numbering and accounting entries (demo rows).

-- Settings of the stock posting: stock entries on, default deposit and motive, the motives of
-- the entry by movement type, the units of cubic metres and bulks.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, ValorAux) VALUES
    ('ASIENTOSXSTOCK', 'DATOS', 'SI', NULL),
    ('DEPOSITODEFAULT', 'DATOS', '1', NULL),
    ('MOTIVOSTOCKDEFAULT', 'DATOS', '1', NULL),
    ('MOTIVOSTOCKREMITO', 'DATOS', '1', NULL),
    ('MOTIVOSTOCKCOMODATO', 'DATOS', '4', NULL),
    ('MOTIVOSTOCKTRANSFERENCIAS', 'DATOS', '3', NULL),
    ('MOTIVOSTOCKRECEPCIONOC', 'DATOS', '5', NULL),
    ('CUENTACTRODIST', 'DATOS', '1.1.05.70', NULL),
    ('IR_OBLIG', 'DATOS', 'NO', NULL),
    ('NUM_NDE', 'DATOS', 'ND', NULL);

INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, Unidad) VALUES
    ('   1', 'DEPOSITO CENTRAL', '   1'),
    ('   2', 'DEPOSITO NORTE', '   2');

-- Numbering ranges. FC has two ranges of branches 1 and 2 and one of business unit 2; TK has a
-- used-up range before a live one; NP an expired range before a live one; PE numbers the
-- discharges of inputs, CMV the cost of goods sold, CB the receipts. FCC numbers come from the
-- supplier (Externo).
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, Sistema, Letras, UNEGOCIO, Externo, Modificanumeracion, ES,
                       Signo, DebeHaber,
                       A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, VenceA,
                       B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA, VenceB,
                       C_SUC_DEFAULT, C_ULTIMO_NRO, C_NRO_DESDE, C_NRO_HASTA, VenceC,
                       R_SUC_DEFAULT, R_ULTIMO_NRO, R_NRO_DESDE, R_NRO_HASTA, VenceR,
                       X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE, X_NRO_HASTA, VenceX) VALUES
    ('  FC', 1, 'FACTURA', 'Ventas', 'AB', NULL, 0, 0, 'S', 1, 'D',
        1, 121, 1, 99999999, NULL,  1, 46, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  FC', 2, 'FACTURA SUCURSAL 2', 'Ventas', 'AB', NULL, 0, 0, 'S', 1, 'D',
        2, 15, 1, 99999999, NULL,  2, 3, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  FC', 3, 'FACTURA UNIDAD 2', 'Ventas', 'AB', '   2', 0, 0, 'S', 1, 'D',
        5, 0, 1, 99999999, NULL,  5, 0, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  NC', 1, 'NOTA DE CREDITO', 'Ventas', 'AB', NULL, 0, 0, 'E', -1, 'H',
        1, 8, 1, 99999999, NULL,  1, 3, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  ND', 1, 'NOTA DE DEBITO', 'Ventas', 'AB', NULL, 0, 0, 'S', 1, 'D',
        1, 4, 1, 99999999, NULL,  1, 2, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  CB', 1, 'RECIBO', 'Ventas', 'ABCX', NULL, 0, 0, NULL, 1, 'H',
        1, 31, 1, 99999999, NULL,  1, 12, 1, 99999999, NULL,  1, 5, 1, 99999999, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1, 1, 99999999, NULL),
    ('  TK', 1, 'TICKET', 'Ventas', 'A', NULL, 0, 0, 'S', 1, 'D',
        1, 501, 1, 500, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  TK', 2, 'TICKET', 'Ventas', 'A', NULL, 0, 0, 'S', 1, 'D',
        1, 501, 501, 1000, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  NP', 1, 'NOTA DE PEDIDO', 'Ventas', 'X', NULL, 0, 0, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 3, 1, 1000, '2026-06-30 00:00:00'),
    ('  NP', 2, 'NOTA DE PEDIDO', 'Ventas', 'X', NULL, 0, 0, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1001, 1001, 2000, '2027-06-30 00:00:00'),
    ('  RM', 1, 'REMITO', 'Ventas', 'R', NULL, 0, 0, 'S', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        1, 11, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL),
    (' RMC', 1, 'REMITO DE COMPRA', 'Compras', 'R', NULL, 0, 0, 'E', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        2, 62, 1, 99999999, NULL,  NULL, NULL, NULL, NULL, NULL),
    (' FCC', 1, 'FACTURA DE COMPRA', 'Compras', 'ABC', NULL, 1, 1, 'E', 1, 'H',
        0, 0, 0, 0, NULL,  0, 0, 0, 0, NULL,  0, 0, 0, 0, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL),
    ('  OC', 1, 'ORDEN DE COMPRA', 'Compras', 'X', NULL, 0, 0, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 44, 1, 99999999, NULL),
    ('  IR', 1, 'INGRESO DE MERCADERIA', 'STOCK', 'X', NULL, 0, 0, 'E', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  2, 92, 1, 99999999, NULL),
    ('  SI', 1, 'STOCK INICIAL', 'STOCK', 'X', NULL, 0, 0, 'E', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 2, 1, 99999999, NULL),
    ('  TR', 1, 'TRANSFERENCIA', 'STOCK', 'X', NULL, 0, 0, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1, 1, 99999999, NULL),
    ('  OP', 1, 'ORDEN DE PRODUCCION', 'STOCK', 'X', NULL, 0, 0, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1, 1, 99999999, NULL),
    ('  PE', 1, 'DESCARGA DE INSUMOS', 'STOCK', 'X', NULL, 0, 0, 'S', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 57, 1, 99999999, NULL),
    (' AJP', 1, 'AJUSTE POSITIVO', 'STOCK', 'X', NULL, 0, 0, 'E', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1, 1, 99999999, NULL),
    (' AJN', 1, 'AJUSTE NEGATIVO', 'STOCK', 'X', NULL, 0, 0, 'S', NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1, 1, 99999999, NULL),
    (' CMV', 1, 'COSTO DE MERCADERIA VENDIDA', 'Contable', 'X', NULL, 0, 0, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,  NULL, NULL, NULL, NULL, NULL,
        NULL, NULL, NULL, NULL, NULL,  1, 1, 1, 99999999, NULL);

-- A range kept only in the table of every system (no V_TA_CPTE row for its type).
INSERT INTO TA_Comprobantes (CODIGO, SISTEMA, TALONARIO, DESCRIPCION, Letras, X_SUC_DEFAULT, X_ULTIMO_NRO, X_NRO_DESDE,
                             X_NRO_HASTA) VALUES
    (' STK', 'STOCK', 1, 'MOVIMIENTO DE STOCK', 'X', 1, 10, 1, 99999999);

-- OPERADOR invoices from branch 2 with letter B by default.
UPDATE TA_USUARIOS SET sucot = '0002', letot = 'B' WHERE NOMBRE = 'OPERADOR';

-- Stock motives and their accounts; sales motives and the account of their cost of goods sold.
INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, Descripcion, CUENTACONTABLE) VALUES
    ('   1', 'VENTAS', '5.1.01'),
    ('   2', 'COMPRAS', '1.1.05.90'),
    ('   3', 'TRANSFERENCIAS', '1.1.05.80'),
    ('   4', 'COMODATO', '1.1.06.01'),
    ('   5', 'RECEPCION DE ORDEN DE COMPRA', '2.1.01.90'),
    ('   6', 'PRODUCCION', '5.2.01'),
    ('   7', 'AJUSTES DE INVENTARIO', '5.9.01'),
    ('   8', 'SIN CUENTA', NULL);
INSERT INTO V_TA_MotivoVta (IdMotivoVta, Descripcion) VALUES
    ('   1', 'VENTAS DE MOSTRADOR'),
    ('   2', 'VENTAS SIN CUENTA DE COSTO');
INSERT INTO V_TA_Input_Ventas (IdMotivoVta, COSTO_MERCADERIA) VALUES
    ('   1', '5.1.10'),
    ('   2', NULL);

-- Registers: stock vouchers go to RS, sales to RV; CO names a register that does not exist.
INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES
    ('RV', 'REGISTRO DE VENTAS'),
    ('RC', 'REGISTRO DE COMPRAS'),
    ('RS', 'REGISTRO DE STOCK');
INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES
    ('  RM', 'RS'), (' RMC', 'RS'), ('  IR', 'RS'), ('  TR', 'RS'), ('  OP', 'RS'), ('  SI', 'RS'),
    (' AJP', 'RS'), (' AJN', 'RS'), ('  VS', 'RS'), ('  PE', 'RS'), (' CMV', 'RV'), ('  FC', 'RV'),
    ('  CO', 'XX');

-- Articles of the stock demo: 3001 is held by lots, 3002 by serial numbers, 3003 is weighed
-- (kilograms, with cubic metres and bulks), 3004 is a kit whose inputs 3005 (by lots) and
-- 3006 leave with it, 3007 is made here from 3008, 3009 has no accounting account.
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, MONEDA, COSTO, PRECIO1, CuentaProveedor, cuentacontableC,
                            PROCEDENCIA, USASERIE, USALOTE) VALUES
    ('                     3001', 'VINO MALBEC', '  UN', '   1', 1500, 3200, 'P0001', '1.1.05.01', NULL, 0, 1),
    ('                     3002', 'NOTEBOOK 14', '  UN', '   1', 650000, 990000, 'P0002', '1.1.05.02', NULL, 1, 0),
    ('                     3003', 'ARENA FINA', '  KG', '   1', 12.5, 30, NULL, '1.1.05.03', NULL, 0, 0),
    ('                     3004', 'KIT DE HERRAMIENTAS', '  UN', '   1', 8000, 15000, NULL, '1.1.05.04', NULL, 0, 0),
    ('                     3005', 'DESTORNILLADOR', '  UN', '   1', 1200, 2500, 'P0002', '1.1.05.04', NULL, 0, 1),
    ('                     3006', 'MARTILLO', '  UN', '   1', 2500, 5200, 'P0002', '1.1.05.04', NULL, 0, 0),
    ('                     3007', 'PAN DE CAMPO', '  UN', '   1', 300, 900, NULL, '1.1.05.05', 'PRODUCCION', 0, 0),
    ('                     3008', 'HARINA', '  KG', '   1', 600, 0, 'P0003', '1.1.05.05', NULL, 0, 0),
    ('                     3009', 'PALLET', '  UN', '   1', 7000, 9000, NULL, NULL, NULL, 0, 0);
INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES
    ('                     3004', '                     3005', '  UN', 2),
    ('                     3004', '                     3006', '  UN', 1),
    ('                     3007', '                     3008', '  KG', 0.5);
-- One cubic metre of sand is 1600 kilograms, one bulk 25.
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
    ('                     3003', '  M3', '  KG', 1600),
    ('                     3003', '  BL', '  KG', 25);

-- The dispatch register of the imported lot L-2401.
INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES
    ('                   L-2401', 'ADUANA BUENOS AIRES', 'IMPORTADO DE CHILE', 'CL');

-- Opening stock (voucher SI 0001 00000001 X, 01/12/2026): lots of 3001 in both deposits and at
-- two positions, three serial numbers of 3002, the lots of the input 3005, the others without
-- lot. Lot 41 is an automatic lot, the last one given (counter LOTE_AUTOMATICO).
INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, IDDEPOSITO, IDPOSICION, IDARTICULO,
                        DESCRIPCION, NROLOTE, NROSERIE, IDUNIDAD, CANTIDAD, CANTIDADUD, IDUNIDADBASE, IDMOTIVOSTOCK,
                        COSTO, UNEGOCIO, ARTMONEDA, ARTCOTIZACION, CANT_BL, CANT_KG, CANT_M3, EQUIV_UDBASE) VALUES
    ('SI', '000100000001X', 0, 1, '2026-12-01 00:00:00', '   1', '        A-01-01', '                     3001', 'VINO MALBEC',
        '                   L-2401', NULL, '  UN', 40, 40, '  UN', '   7', 1500, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 2, '2026-12-01 00:00:00', '   1', '        A-01-02', '                     3001', 'VINO MALBEC',
        '                   L-2402', NULL, '  UN', 25, 25, '  UN', '   7', 1500, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 3, '2026-12-01 00:00:00', '   2', NULL, '                     3001', 'VINO MALBEC',
        '                   L-2401', NULL, '  UN', 10, 10, '  UN', '   7', 1500, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 4, '2026-12-01 00:00:00', '   1', '        A-01-01', '                     3001', 'VINO MALBEC',
        '                       41', NULL, '  UN', 12, 12, '  UN', '   7', 1500, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 5, '2026-12-01 00:00:00', '   1', '        B-02-01', '                     3002', 'NOTEBOOK 14',
        NULL, '                  SN-0001', '  UN', 1, 1, '  UN', '   7', 650000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 6, '2026-12-01 00:00:00', '   1', '        B-02-01', '                     3002', 'NOTEBOOK 14',
        NULL, '                  SN-0002', '  UN', 1, 1, '  UN', '   7', 650000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 7, '2026-12-01 00:00:00', '   1', '        B-02-01', '                     3002', 'NOTEBOOK 14',
        NULL, '                  SN-0003', '  UN', 1, 1, '  UN', '   7', 650000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 8, '2026-12-01 00:00:00', '   1', NULL, '                     3005', 'DESTORNILLADOR',
        '                     0001', NULL, '  UN', 4, 4, '  UN', '   7', 1200, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 9, '2026-12-01 00:00:00', '   1', NULL, '                     3005', 'DESTORNILLADOR',
        '                     0002', NULL, '  UN', 10, 10, '  UN', '   7', 1200, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 10, '2026-12-01 00:00:00', '   1', NULL, '                     3006', 'MARTILLO',
        NULL, NULL, '  UN', 20, 20, '  UN', '   7', 2500, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 11, '2026-12-01 00:00:00', '   1', NULL, '                     3004', 'KIT DE HERRAMIENTAS',
        NULL, NULL, '  UN', 5, 5, '  UN', '   7', 8000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000100000001X', 0, 12, '2026-12-01 00:00:00', '   1', NULL, '                     3008', 'HARINA',
        NULL, NULL, '  KG', 500, 500, '  KG', '   7', 600, '   1', '   1', 1, 0, 500, 0, 1),
    ('SI', '000100000001X', 0, 13, '2026-12-01 00:00:00', '   1', NULL, '                     3003', 'ARENA FINA',
        NULL, NULL, '  KG', 3200, 3200, '  KG', '   7', 12.5, '   1', '   1', 1, 128, 3200, 2, 1);
INSERT INTO TA_NUMERADORES (CLAVE, ULTIMO) VALUES ('LOTE_AUTOMATICO', 41);
INSERT INTO STK_LOTES_AUTOMATICOS (NROLOTE, FECHAHORA_GRABACION) VALUES ('                       41', '2026-12-01 00:00:00');

-- The stock entry of delivery note RM 0001 00000010 R: entry 124 of December in register RS,
-- the last one given there.
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, FECHA, CUENTA, DETALLE, Importe, MES_OPERATIVO,
                         [NUMERO ASIENTO], FECHASUBDIARIO, PERIODO, TIPO_REG, [DEBE-HABER], USUARIO_LOGEADO, MONEDA,
                         COTIZACION, CABIMPORTE, CABCUENTA, CABNOMBRE, UNEGOCIO) VALUES
    ('  RM', '0001', '00000010', 'R', 1, '2026-12-10 00:00:00', '5.1.01', 'VENTAS', 37000, 12, 124,
        '2026-12-10 00:00:00', 2026, 'RS', 'D', 'DEMO', '   1', 1, 37000, '5.1.01', '1', '   1'),
    ('  RM', '0001', '00000010', 'R', 2, '2026-12-10 00:00:00', '1.1.05.00', 'VENTAS', 37000, 12, 124,
        '2026-12-10 00:00:00', 2026, 'RS', 'H', 'DEMO', '   1', 1, 37000, '5.1.01', '1', '   1');
INSERT INTO TA_NUMERADOR_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, ULTIMO) VALUES (2026, 12, 'RS', 124);
INSERT INTO MV_ASIENTOS_NUMEROS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], TC, IDCOMPROBANTE) VALUES
    (2026, 12, 'RS', 124, '  RM', '000100000010R');
-- (end of section)

-- =============================================================================================
-- Lots, serials and positions (demo rows).

-- Articles of the lot dialogs: 5001 is held by lots, 5002 by serial numbers, 5003 by lots and
-- serials, 5004 is weighed in kilograms and sold in bags of 50 kilograms, 5005 is kept only on
-- shelves.
INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, MONEDA, COSTO, PRECIO1, CuentaProveedor, cuentacontableC,
                            PROCEDENCIA, USASERIE, USALOTE) VALUES
    ('                     5001', 'ACEITE DE OLIVA', '  UN', '   1', 4000, 7500, 'P0001', '1.1.05.01', NULL, 0, 1),
    ('                     5002', 'TELEVISOR 50 PULGADAS', '  UN', '   1', 400000, 690000, 'P0002', '1.1.05.02', NULL, 1, 0),
    ('                     5003', 'MOTOR ELECTRICO', '  UN', '   1', 90000, 150000, 'P0002', '1.1.05.02', NULL, 1, 1),
    ('                     5004', 'CEMENTO', '  KG', '   1', 90, 160, 'P0003', '1.1.05.03', NULL, 0, 0),
    ('                     5005', 'CAJA ORGANIZADORA', '  UN', '   1', 2000, 3900, 'P0003', '1.1.05.03', NULL, 0, 0);
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
    ('                     5004', '  BL', '  KG', 50);

-- Positions: those of the stock demo, and the C aisle of deposit 1, whose second shelf was
-- filled first; one of deposit 2.
INSERT INTO MA_POSICIONES (IDDEPOSITO, IDPOSICION, DESCRIPCION, ORDENINGRESO) VALUES
    ('   1', 'A-01-01', 'PASILLO A ESTANTE 1 NIVEL 1', 1),
    ('   1', 'A-01-02', 'PASILLO A ESTANTE 1 NIVEL 2', 2),
    ('   1', 'B-02-01', 'PASILLO B ESTANTE 2 NIVEL 1', 3),
    ('   1', 'C-02-01', 'PASILLO C ESTANTE 2 NIVEL 1', 4),
    ('   1', 'C-01-01', 'PASILLO C ESTANTE 1 NIVEL 1', 5),
    ('   2', 'N-01-01', 'NORTE PASILLO 1 ESTANTE 1', 1);

-- Opening stock (voucher SI 0005 00000001 X, 02/12/2026): lot LA-100 of 5001 on two shelves and
-- in deposit 2, LA-200 on one shelf, LA-300 outside positions; four television sets, two of them
-- on a shelf; motors of two lots; cement on two shelves and outside positions; boxes on two
-- shelves only. Delivery note
-- RM 0005 00000001 R (05/12/2026) took 5 of LA-100 from C-01-01 and the set TV-0004.
INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, IDDEPOSITO, IDPOSICION, IDARTICULO,
                        DESCRIPCION, NROLOTE, NROSERIE, IDUNIDAD, CANTIDAD, CANTIDADUD, IDUNIDADBASE, IDMOTIVOSTOCK,
                        COSTO, UNEGOCIO, ARTMONEDA, ARTCOTIZACION, CANT_BL, CANT_KG, CANT_M3, EQUIV_UDBASE) VALUES
    ('SI', '000500000001X', 0, 1, '2026-12-02 00:00:00', '   1', 'C-01-01', '                     5001', 'ACEITE DE OLIVA',
        '                   LA-100', NULL, '  UN', 30, 30, '  UN', '   7', 4000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000500000001X', 0, 2, '2026-12-02 00:00:00', '   1', 'C-02-01', '                     5001', 'ACEITE DE OLIVA',
        '                   LA-100', NULL, '  UN', 20, 20, '  UN', '   7', 4000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000500000001X', 0, 3, '2026-12-02 00:00:00', '   1', 'C-02-01', '                     5001', 'ACEITE DE OLIVA',
        '                   LA-200', NULL, '  UN', 15, 15, '  UN', '   7', 4000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000500000001X', 0, 4, '2026-12-02 00:00:00', '   1', NULL, '                     5001', 'ACEITE DE OLIVA',
        '                   LA-300', NULL, '  UN', 8, 8, '  UN', '   7', 4000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000500000001X', 0, 5, '2026-12-02 00:00:00', '   2', NULL, '                     5001', 'ACEITE DE OLIVA',
        '                   LA-100', NULL, '  UN', 6, 6, '  UN', '   7', 4000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000500000001X', 0, 6, '2026-12-02 00:00:00', '   1', 'C-01-01', '                     5002',
        'TELEVISOR 50 PULGADAS', NULL, '                  TV-0001', '  UN', 1, 1, '  UN', '   7', 400000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 7, '2026-12-02 00:00:00', '   1', 'C-01-01', '                     5002',
        'TELEVISOR 50 PULGADAS', NULL, '                  TV-0002', '  UN', 1, 1, '  UN', '   7', 400000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 8, '2026-12-02 00:00:00', '   1', NULL, '                     5002',
        'TELEVISOR 50 PULGADAS', NULL, '                  TV-0003', '  UN', 1, 1, '  UN', '   7', 400000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 9, '2026-12-02 00:00:00', '   1', NULL, '                     5002',
        'TELEVISOR 50 PULGADAS', NULL, '                  TV-0004', '  UN', 1, 1, '  UN', '   7', 400000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 10, '2026-12-02 00:00:00', '   1', NULL, '                     5003', 'MOTOR ELECTRICO',
        '                    MT-01', '                   M-1001', '  UN', 1, 1, '  UN', '   7', 90000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 11, '2026-12-02 00:00:00', '   1', NULL, '                     5003', 'MOTOR ELECTRICO',
        '                    MT-01', '                   M-1002', '  UN', 1, 1, '  UN', '   7', 90000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 12, '2026-12-02 00:00:00', '   1', NULL, '                     5003', 'MOTOR ELECTRICO',
        '                    MT-02', '                   M-2001', '  UN', 1, 1, '  UN', '   7', 90000, '   1', '   1', 1,
        0, 0, 0, 1),
    ('SI', '000500000001X', 0, 13, '2026-12-02 00:00:00', '   1', 'C-01-01', '                     5004', 'CEMENTO',
        NULL, NULL, '  KG', 500, 500, '  KG', '   7', 90, '   1', '   1', 1, 10, 500, 0, 1),
    ('SI', '000500000001X', 0, 14, '2026-12-02 00:00:00', '   1', 'C-02-01', '                     5004', 'CEMENTO',
        NULL, NULL, '  KG', 250, 250, '  KG', '   7', 90, '   1', '   1', 1, 5, 250, 0, 1),
    ('SI', '000500000001X', 0, 15, '2026-12-02 00:00:00', '   1', NULL, '                     5004', 'CEMENTO',
        NULL, NULL, '  KG', 100, 100, '  KG', '   7', 90, '   1', '   1', 1, 2, 100, 0, 1),
    ('SI', '000500000001X', 0, 16, '2026-12-02 00:00:00', '   1', 'A-01-01', '                     5005',
        'CAJA ORGANIZADORA', NULL, NULL, '  UN', 4, 4, '  UN', '   7', 2000, '   1', '   1', 1, 0, 0, 0, 1),
    ('SI', '000500000001X', 0, 17, '2026-12-02 00:00:00', '   1', 'B-02-01', '                     5005',
        'CAJA ORGANIZADORA', NULL, NULL, '  UN', 3, 3, '  UN', '   7', 2000, '   1', '   1', 1, 0, 0, 0, 1),
    ('RM', '000500000001R', 0, 1, '2026-12-05 00:00:00', '   1', 'C-01-01', '                     5001', 'ACEITE DE OLIVA',
        '                   LA-100', NULL, '  UN', -5, -5, '  UN', '   1', 4000, '   1', '   1', 1, 0, 0, 0, 1),
    ('RM', '000500000001R', 0, 2, '2026-12-05 00:00:00', '   1', NULL, '                     5002',
        'TELEVISOR 50 PULGADAS', NULL, '                  TV-0004', '  UN', -1, -1, '  UN', '   1', 400000, '   1', '   1',
        1, 0, 0, 0, 1);
-- (end of section)

-- =============================================================================================
-- Payment means and the totals dialog (demo rows).
-- Chart of accounts of 1, 1, 1, 2, 2 and 3 digits per level (levels end at 1, 2, 3, 5, 7
-- and 10): the banks' current accounts hang from 11102, their deferred-cheques accounts from
-- 21103, so bank 7 has 1110207 and 2110307. EF (cash in pesos) is the default payment row; a
-- sale may give at most 15 % discount.
INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, ValorAux) VALUES
    ('MEDIODEPAGOCONTADO', 'DATOS', 'EF', NULL),
    ('MAXDTO', 'DATOS', '15', NULL),
    ('CTASOLICITUDCREDITO', 'DATOS', '1130104', NULL),
    ('TITULOBANCOS', 'DATOS', '11102', NULL),
    ('TITULOBANCOSDIFERIDO', 'DATOS', '21103', NULL),
    ('DIGITOS_CAPITULO', 'DATOS', '1', NULL),
    ('DIGITOS_SUBCAPITULO', 'DATOS', '1', NULL),
    ('DIGITOS_RUBRO', 'DATOS', '1', NULL),
    ('DIGITOS_SUBRUBRO', 'DATOS', '2', NULL),
    ('DIGITOS_CUENTA', 'DATOS', '2', NULL),
    ('DIGITOS_SUBCUENTA', 'DATOS', '3', NULL),
    ('SOLAPASERVICIOS', 'DATOS', 'SERVICIOS', NULL),
    ('SOLAPAARTICULOS', 'DATOS', 'ARTICULOS', NULL),
    ('SOLAPAOCONCEPTOS', 'DATOS', 'OTROS CONCEPTOS', NULL),
    ('EQU_FC', 'DATOS', 'FV', NULL),
    ('EQU_CB', 'DATOS', 'RC', NULL),
    ('TIPOREGFACTURACION', 'DATOS', 'V', NULL);

-- Payment accounts: cash in pesos and in dollars (with its notes), the cheques held, the own
-- bank account of Banco de la Nación (bank 7) and its deferred cheques, three cards (VISA asks
-- for the card data and has plans of 1, 3, 6 and 12 instalments; MASTERCARD asks for nothing
-- and has plans of 1, 3 and 6; the debit card has no plan), the credit application, the three
-- withholdings. Then a fixed asset with its depreciation accounts.
INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CodigoOpcional, MedioDePago, TipoVista, NoPideDatosTarjeta, Moneda,
                        BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) VALUES
    ('1110101', 'CAJA PESOS', 'EF', 'EF', NULL, NULL, '   1', 0, NULL, NULL),
    ('1110102', 'CAJA DOLARES', 'US', 'EF', NULL, NULL, '   2', 0, NULL, NULL),
    ('1110301', 'VALORES A DEPOSITAR', 'CH', 'CH', NULL, NULL, '   1', 0, NULL, NULL),
    ('1110207', 'BANCO NACION CTA. CTE.', 'BN', 'CH', 'BC', NULL, '   1', 0, NULL, NULL),
    ('2110307', 'BANCO NACION CHEQUES DIFERIDOS', NULL, NULL, NULL, NULL, '   1', 0, NULL, NULL),
    ('1130101', 'TARJETA VISA', 'VI', 'TJ', NULL, 0, '   1', 0, NULL, NULL),
    ('1130102', 'TARJETA MASTERCARD', 'MC', 'TJ', NULL, 1, '   1', 0, NULL, NULL),
    ('1130103', 'TARJETA DE DEBITO', 'TD', 'TJ', NULL, 1, '   1', 0, NULL, NULL),
    ('1130104', 'SOLICITUD DE CREDITO', 'SC', 'TJ', NULL, 1, '   1', 0, NULL, NULL),
    ('1140101', 'RETENCION IVA', 'RI', 'RI', NULL, NULL, '   1', 0, NULL, NULL),
    ('1140102', 'RETENCION INGRESOS BRUTOS', 'RB', 'RB', NULL, NULL, '   1', 0, NULL, NULL),
    ('1140103', 'RETENCION GANANCIAS', 'RG', 'RG', NULL, NULL, '   1', 0, NULL, NULL),
    ('1210101', 'RODADOS', NULL, NULL, NULL, NULL, NULL, 1, '1210199', '5210101');

-- The customers' VAT conditions: C0001 registered, C0002 a final consumer; the supplier registered.
INSERT INTO MA_CUENTASADIC (Codigo, IVA) VALUES
    ('C0001', '1'),
    ('C0002', '5'),
    ('P0001', '1');

-- OPERADOR may only take cash, the VISA card and the VAT withholding; DEMO has no rows, so
-- every payment account.
INSERT INTO MA_CUENTAS_USUARIOS (GrupoUser, Cuenta) VALUES
    ('OPERADOR', '1110101'),
    ('OPERADOR', '1130101'),
    ('OPERADOR', '1140101');

INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES
    ('   7', 'BANCO DE LA NACION ARGENTINA'),
    ('  11', 'BANCO DE LA PROVINCIA DE BUENOS AIRES'),
    ('  15', 'BANCO DE GALICIA');

-- Two cheque books of bank 7: series A 1001 to 1050, series B 5001 to 5025.
INSERT INTO V_TA_CTRL_CHEQUERAS (IdBanco, CuentaBanco, CuentaBancoDiferido, SERIE, Numero_Desde, Numero_Hasta) VALUES
    ('   7', '1110207', '2110307', 'A', 1001, 1050),
    ('   7', '1110207', '2110307', 'B', 5001, 5025);

-- Three customers' cheques held in portfolio, one already deposited, and the own cheque A-1001
-- already issued on the deferred-cheques account.
INSERT INTO MV_CHEQUES (ID, IdBanco, NroComprobanteBancario, Importe, Vencimiento, Clearing, Cuenta, CuentaOrigen,
                        ChPropio, Estado) VALUES
    (1, '  11', 'A-00012345', 15000, '2026-12-20 00:00:00', 48, '1110301', 'C0001', 0, 'C'),
    (2, '  15', 'B-00099001', 8200.5, '2027-01-05 00:00:00', 72, '1110301', 'C0002', 0, 'C'),
    (3, '  11', 'A-00012346', 4300, '2026-12-28 00:00:00', 48, '1110301', NULL, 0, 'C'),
    (4, '  15', 'B-00099000', 1200, '2026-12-01 00:00:00', 48, '1110301', 'C0002', 0, 'E'),
    (5, '   7', 'A-1001', 25000, '2026-12-30 00:00:00', 48, '2110307', NULL, 1, 'F');

-- The dollar's notes, and the card plans (instalments and surcharge in percent).
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, Recargo) VALUES
    ('1110102', 1, 0),
    ('1110102', 5, 0),
    ('1110102', 10, 0),
    ('1110102', 20, 0),
    ('1110102', 50, 0),
    ('1110102', 100, 0),
    ('1130101', 1, 0),
    ('1130101', 3, 10),
    ('1130101', 6, 20),
    ('1130101', 12, 35),
    ('1130102', 1, 0),
    ('1130102', 3, 12),
    ('1130102', 6, 25),
    ('1130104', 6, 15),
    ('1130104', 12, 30);

INSERT INTO TA_ESTADOS (Codigo, Descripcion) VALUES
    ('   1', 'BUENOS AIRES'),
    ('   2', 'CORDOBA'),
    ('   3', 'SANTA FE'),
    ('   4', 'MENDOZA');

-- A VAT perception of 3 % above a net of 1000, and the gross-income perceptions of Buenos Aires
-- (2.5 % above 500) and Córdoba (3 %, no minimum).
INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Tipo, Provincia, Percepcion, MinimoNoImponible) VALUES
    ('   1', 'PERCEPCION IVA', 'IV', NULL, 3, 1000),
    ('   2', 'PERCEPCION IIBB BUENOS AIRES', 'IB', '   1', 2.5, 500),
    ('   3', 'PERCEPCION IIBB CORDOBA', 'IB', '   2', 3, 0);

-- (end of section)

-- =============================================================================================
-- Voucher totals engine (demo rows).
-- A perception excluded from VAT, beside those of the totals dialog's section.
INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Tipo, Provincia, Percepcion, MinimoNoImponible, CIVA_Excluir3) VALUES
    ('   4', 'PERCEPCION EXCLUIDA DE IVA', 'IV', NULL, 5, 0, '1');

INSERT INTO C_PROVEEDORES_CCOMPRA (IDPROVEEDOR, IDCOND_CPRA_VTA, PorDto1, PorDto2, PorDto3, PorDto4, PorDto5) VALUES
    ('P0001', '   1', 10, 5, 0, 0, 0),
    ('P0001', '   2', 33.33333, 0, 0, 0, 0);

-- Three purchase invoices in the VAT purchase book: two with their totals typed by hand (the
-- second is the purchase of drills of the voucher section), one booked from its lines.
INSERT INTO libroivacompras (cuenta, tc, sucursal, numero, letra, LIVA_TOTAL, liva_impnetograv, LIVA_ImpNetoNGrav,
                             Liva_AlicIva, Liva_AlicIva2, Liva_AlicIva3, Liva_ImpIva, Liva_ImpIva2, Liva_ImpIva3,
                             Liva_AlicIvaRec, Liva_ImpIvaRec, Liva_Exento, Liva_Ret_IBtos, Liva_Ret_Perc) VALUES
    ('P0001', 'FCC', '0002', '00000051', 'A', 1, 4800, 50, '21', '10,5', '', 1008, 0, 0, '0', 0, 25, 96, 144),
    ('P0002', 'FCC', '0003', '00000007', 'A', 0, 1000, 0, '21', '', '', 210, 0, 0, '0', 0, 0, 0, 0),
    ('P0002', 'FCC', '0003', '00000120', 'A', 1, 100000, 0, '10,5', '', '', 10500, 0, 0, '0', 0, 0, 2500, 3000);

-- The surcharge rate is read as the workstation writes numbers (decimal comma).
UPDATE TA_CONFIGURACION SET VALOR = '10,5' WHERE CLAVE = 'PIVAREC';

UPDATE TA_USUARIOS SET V_Descuentos = 1 WHERE NOMBRE = 'DEMO';
UPDATE TA_USUARIOS SET V_Descuentos = 0 WHERE NOMBRE = 'OPERADOR';
-- (end of section)
