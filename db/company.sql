-- Company database: rates, currencies, fiscal periods, settings, users and access log, the
-- audit tables, the terminals of the points of sale, and the article tables that the cost
-- update and the article pricing read.
--
-- Written for the embedded engine in SQL Server's type vocabulary, so that the data layer
-- maps each declared type to its field type code. Every text column is COLLATE MSSQL (case-,
-- accent- and trailing-blank-insensitive, registered by the data layer on each connection).
-- Codes are right-aligned and blank-filled ('   1'), so their columns stay texts.
-- Dates are stored as 'YYYY-MM-DD HH:MM:SS'.

-- Settings of the company ("DATOS" and other groups). One row per key and group.
CREATE TABLE TA_CONFIGURACION (
    CLAVE           VARCHAR(100)  COLLATE MSSQL NOT NULL,
    GRUPO           VARCHAR(50)   COLLATE MSSQL NOT NULL DEFAULT 'DATOS',
    VALOR           VARCHAR(255)  COLLATE MSSQL NULL,
    ValorAux        VARCHAR(4000) COLLATE MSSQL NULL,
    PoliticaNegocio BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_TA_CONFIGURACION PRIMARY KEY (CLAVE, GRUPO)
);

-- Currencies: code "   1" is the local currency; "   2" to "   5" name the columns
-- Moneda2 to Moneda5 of TA_COTIZACION.
CREATE TABLE TA_MONEDAS (
    CODIGO      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_TA_MONEDAS PRIMARY KEY (CODIGO)
);

-- Daily exchange rates: one row per day. ID is assigned by the database (identity); rows are
-- updated by it. Moneda1 is the local currency against itself.
CREATE TABLE TA_COTIZACION (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    FECHA_HORA DATETIME NOT NULL,
    Moneda1    FLOAT NULL DEFAULT 1,
    Moneda2    FLOAT NULL DEFAULT 0,
    Moneda3    FLOAT NULL DEFAULT 0,
    Moneda4    FLOAT NULL DEFAULT 0,
    Moneda5    FLOAT NULL DEFAULT 0,
    CONSTRAINT UQ_TA_COTIZACION_FECHA_HORA UNIQUE (FECHA_HORA)
);

-- Fiscal periods; the setting "Periodo" names the current one.
CREATE TABLE MV_EJERCICIOS (
    PERIODO       INT NOT NULL,
    DESCRIPCION   VARCHAR(50) COLLATE MSSQL NULL,
    [Fecha DESDE] DATETIME NOT NULL,
    [Fecha HASTA] DATETIME NOT NULL,
    CONSTRAINT PK_MV_EJERCICIOS PRIMARY KEY (PERIODO)
);

-- Application users. A user may have rows in several systems of the suite (SISTEMA);
-- Password holds the stored (sealed) form of the password.
CREATE TABLE TA_USUARIOS (
    NOMBRE        VARCHAR(50)  COLLATE MSSQL NOT NULL,
    GRUPO         VARCHAR(50)  COLLATE MSSQL NULL,
    SISTEMA       VARCHAR(20)  COLLATE MSSQL NULL,
    Password      VARCHAR(255) COLLATE MSSQL NULL,
    Administrador SMALLINT NULL DEFAULT 0,
    UNegocio      VARCHAR(4)   COLLATE MSSQL NULL,
    verproforma   BIT NULL DEFAULT 0,
    clasepusa     VARCHAR(100) COLLATE MSSQL NULL
);

-- Menu keys granted to each user.
CREATE TABLE TA_TAREAS (
    USUARIO VARCHAR(50) COLLATE MSSQL NOT NULL,
    SISTEMA VARCHAR(20) COLLATE MSSQL NOT NULL DEFAULT '',
    TAREA   VARCHAR(50) COLLATE MSSQL NOT NULL,
    CONSTRAINT PK_TA_TAREAS PRIMARY KEY (USUARIO, SISTEMA, TAREA)
);

-- Menu entries of the suite; Proceso holds the executable that the entry starts.
CREATE TABLE TA_MENU (
    Menu    VARCHAR(50)  COLLATE MSSQL NOT NULL,
    Clave   VARCHAR(50)  COLLATE MSSQL NOT NULL,
    Nombre  VARCHAR(100) COLLATE MSSQL NULL,
    Proceso VARCHAR(255) COLLATE MSSQL NULL,
    CONSTRAINT PK_TA_MENU PRIMARY KEY (Menu, Clave)
);

-- Access log: one row per start of a program. No exit time is kept.
CREATE TABLE Control_Acceso (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina       VARCHAR(100) COLLATE MSSQL NULL,
    Usuario       VARCHAR(50)  COLLATE MSSQL NULL,
    Formulario    VARCHAR(100) COLLATE MSSQL NULL,
    Tarea         VARCHAR(100) COLLATE MSSQL NULL,
    Ingreso       DATETIME NULL,
    NombreUsuario VARCHAR(50)  COLLATE MSSQL NULL
);

-- Voucher-action log (also the refused logins). No key: identical rows may follow each other.
CREATE TABLE V_MV_CPTEACCIONES (
    TC            VARCHAR(4)   COLLATE MSSQL NULL,
    IdComprobante VARCHAR(13)  COLLATE MSSQL NULL,
    IdComplemento INT NULL DEFAULT 0,
    Tipo_accion   VARCHAR(2)   COLLATE MSSQL NULL,
    FECHAHORA     DATETIME NULL,
    Usuario       VARCHAR(50)  COLLATE MSSQL NULL,
    PC            VARCHAR(100) COLLATE MSSQL NULL,
    SYSTEMUSER    VARCHAR(255) COLLATE MSSQL NULL,
    Proceso       VARCHAR(255) COLLATE MSSQL NULL,
    ProcesoLote   VARCHAR(25)  COLLATE MSSQL NULL,
    Cuenta        VARCHAR(15)  COLLATE MSSQL NULL
);

-- SQL-error log of failed scripts and replication statements.
CREATE TABLE AUX_ERR (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso     VARCHAR(255) COLLATE MSSQL NULL,
    fecha       DATETIME NULL,
    Error       INT NULL,
    Descripcion VARCHAR(250) COLLATE MSSQL NULL,
    sql         TEXT COLLATE MSSQL NULL,
    PC          VARCHAR(100) COLLATE MSSQL NULL,
    Usuario     VARCHAR(50)  COLLATE MSSQL NULL
);

-- Business units; a unit with a CUIT has fiscal data of its own (settings ending in its code).
CREATE TABLE V_TA_UNIDADNEGOCIO (
    Codigo       VARCHAR(4)   COLLATE MSSQL NOT NULL,
    Descripcion  VARCHAR(50)  COLLATE MSSQL NULL,
    razon_social VARCHAR(100) COLLATE MSSQL NULL,
    Cuit         VARCHAR(13)  COLLATE MSSQL NULL,
    PDV          VARCHAR(5)   COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_UNIDADNEGOCIO PRIMARY KEY (Codigo)
);

-- Points of sale (terminals) that receive replicated changes, and their connection state.
CREATE TABLE V_TA_TPV (
    CODIGO              VARCHAR(4)   COLLATE MSSQL NOT NULL,
    Descripcion         VARCHAR(50)  COLLATE MSSQL NULL,
    Server              VARCHAR(100) COLLATE MSSQL NULL,
    Dbname              VARCHAR(50)  COLLATE MSSQL NULL,
    Usuario             VARCHAR(50)  COLLATE MSSQL NULL,
    Password            VARCHAR(255) COLLATE MSSQL NULL,
    INTERNET            BIT NOT NULL DEFAULT 0,
    BAJA                BIT NOT NULL DEFAULT 0,
    CONECTADO           BIT NOT NULL DEFAULT 0,
    ULTIMA_DETECCION    DATETIME NULL,
    PEND_CLIENTES       BIT NOT NULL DEFAULT 0,
    PEND_PROVEEDORES    BIT NOT NULL DEFAULT 0,
    PEND_TABLAS         BIT NOT NULL DEFAULT 0,
    PEND_ARTICULOS      BIT NOT NULL DEFAULT 0,
    PEND_PRECIOS        BIT NOT NULL DEFAULT 0,
    OL_ExceptoArticulos BIT NULL,
    OL_ExceptoPrecios   BIT NULL,
    OL_ExceptoCuentas   BIT NULL,
    OL_ExceptoTablas    BIT NULL,
    CONSTRAINT PK_V_TA_TPV PRIMARY KEY (CODIGO)
);

-- Articles (sales side). Codes are right-aligned in 25 characters, and so are the barcodes,
-- which are looked up with the same key. COSTO is the cost per base unit (IDUNIDAD) in the
-- article's own currency (MONEDA); PRECIO1 to PRECIO8 are the price classes, PRECIO9 and
-- PRECIO10 the offer prices. Dto4 to Dto9 and Rec1 to Rec3 are purchase discounts and
-- surcharges in percent (Null: none); Dto4 to Dto6 apply between FhDtoDesde and FhDtoHasta.
CREATE TABLE V_MA_ARTICULOS (
    IDARTICULO         VARCHAR(25)  COLLATE MSSQL NOT NULL,
    DESCRIPCION        VARCHAR(100) COLLATE MSSQL NULL,
    IDUNIDAD           VARCHAR(4)   COLLATE MSSQL NULL,
    MONEDA             VARCHAR(4)   COLLATE MSSQL NULL DEFAULT '   1',
    COSTO              MONEY NULL DEFAULT 0,
    PRECIO1            MONEY NULL DEFAULT 0,
    PRECIO2            MONEY NULL DEFAULT 0,
    PRECIO3            MONEY NULL DEFAULT 0,
    PRECIO4            MONEY NULL DEFAULT 0,
    PRECIO5            MONEY NULL DEFAULT 0,
    PRECIO6            MONEY NULL DEFAULT 0,
    PRECIO7            MONEY NULL DEFAULT 0,
    PRECIO8            MONEY NULL DEFAULT 0,
    PRECIO9            MONEY NULL DEFAULT 0,
    PRECIO10           MONEY NULL DEFAULT 0,
    ActualizaCosto     BIT NOT NULL DEFAULT 0,
    Exento             BIT NOT NULL DEFAULT 0,
    Impuestos          MONEY NULL DEFAULT 0,
    idTipo             VARCHAR(4)   COLLATE MSSQL NULL,
    codigobarra        VARCHAR(25)  COLLATE MSSQL NULL,
    CODIGOBARRADUN     VARCHAR(25)  COLLATE MSSQL NULL,
    UD_TTE             VARCHAR(4)   COLLATE MSSQL NULL,
    CODIGOBARRA1       VARCHAR(25)  COLLATE MSSQL NULL,
    UMCB1              VARCHAR(4)   COLLATE MSSQL NULL,
    CODIGOBARRA2       VARCHAR(25)  COLLATE MSSQL NULL,
    UMCB2              VARCHAR(4)   COLLATE MSSQL NULL,
    CODIGOBARRA3       VARCHAR(25)  COLLATE MSSQL NULL,
    UMCB3              VARCHAR(4)   COLLATE MSSQL NULL,
    CODIGOBARRA4       VARCHAR(25)  COLLATE MSSQL NULL,
    UMCB4              VARCHAR(4)   COLLATE MSSQL NULL,
    CodigoArtProveedor VARCHAR(25)  COLLATE MSSQL NULL,
    CuentaProveedor    VARCHAR(15)  COLLATE MSSQL NULL,
    FhDtoDesde         DATETIME NULL,
    FhDtoHasta         DATETIME NULL,
    Dto4               FLOAT NULL,
    Dto5               FLOAT NULL,
    Dto6               FLOAT NULL,
    Dto7               FLOAT NULL,
    Dto8               FLOAT NULL,
    Dto9               FLOAT NULL,
    Rec1               FLOAT NULL,
    Rec2               FLOAT NULL,
    Rec3               FLOAT NULL,
    CONSTRAINT PK_V_MA_ARTICULOS PRIMARY KEY (IDARTICULO)
);

-- Inputs of an article: Cantidad units IdUnidadInsumo of article IdArticuloInsumo go into one
-- base unit of IDARTICULO.
CREATE TABLE V_MA_INSUMOS (
    IDARTICULO       VARCHAR(25) COLLATE MSSQL NOT NULL,
    IdArticuloInsumo VARCHAR(25) COLLATE MSSQL NOT NULL,
    IdUnidadInsumo   VARCHAR(4)  COLLATE MSSQL NULL,
    Cantidad         FLOAT NULL DEFAULT 0,
    CONSTRAINT PK_V_MA_INSUMOS PRIMARY KEY (IDARTICULO, IdArticuloInsumo)
);

-- Task codes and the cost of one hour of each.
CREATE TABLE V_TA_TAREAS (
    IdTarea     VARCHAR(10)  COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(100) COLLATE MSSQL NULL,
    ValorCosto  MONEY NULL DEFAULT 0,
    CONSTRAINT PK_V_TA_TAREAS PRIMARY KEY (IdTarea)
);

-- Tasks of an article and their time (minutes and seconds).
CREATE TABLE V_MA_INSUMOSTAREAS (
    IDARTICULO VARCHAR(25) COLLATE MSSQL NOT NULL,
    IdTarea    VARCHAR(10) COLLATE MSSQL NOT NULL,
    Minutos    FLOAT NULL DEFAULT 0,
    Segundos   SMALLINT NULL DEFAULT 0,
    CONSTRAINT PK_V_MA_INSUMOSTAREAS PRIMARY KEY (IDARTICULO, IdTarea)
);

-- Unit equivalences: one IDUNIDAD of the article is Coeficiente units IDUNIDAD_EQUIV.
CREATE TABLE S_TA_EQUIV (
    IdArticulo     VARCHAR(25) COLLATE MSSQL NOT NULL,
    IDUNIDAD       VARCHAR(4)  COLLATE MSSQL NOT NULL,
    IDUNIDAD_EQUIV VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Coeficiente    FLOAT NULL DEFAULT 0,
    CONSTRAINT PK_S_TA_EQUIV PRIMARY KEY (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV)
);

-- Price list headers. TIPOLISTA "V" sales, "C" purchases. IdMoneda is the currency of the
-- list's prices, ConIva whether they include VAT, fhofertadesde/fhofertahasta the offer period
-- (an open end is Null).
CREATE TABLE V_MA_PRECIOSCAB (
    IDLISTA       VARCHAR(4)  COLLATE MSSQL NOT NULL,
    TIPOLISTA     VARCHAR(1)  COLLATE MSSQL NOT NULL,
    DESCRIPCION   VARCHAR(50) COLLATE MSSQL NULL,
    IdMoneda      VARCHAR(4)  COLLATE MSSQL NULL DEFAULT '   1',
    ConIva        BIT NOT NULL DEFAULT 0,
    fhofertadesde DATETIME NULL,
    fhofertahasta DATETIME NULL,
    CONSTRAINT PK_V_MA_PRECIOSCAB PRIMARY KEY (IDLISTA, TIPOLISTA)
);

-- Prices of each article in each list, with the supplier's own code of the article, the offer
-- quantities (cantidadof2/3 for PRECIO9/10) and the purchase discounts and surcharges.
CREATE TABLE V_MA_PRECIOS (
    IDLISTA             VARCHAR(4)  COLLATE MSSQL NOT NULL,
    TipoLista           VARCHAR(1)  COLLATE MSSQL NOT NULL,
    IDARTICULO          VARCHAR(25) COLLATE MSSQL NOT NULL,
    IDARTICULOPROVEEDOR VARCHAR(25) COLLATE MSSQL NULL,
    idunidad            VARCHAR(4)  COLLATE MSSQL NULL,
    COSTO               MONEY NULL DEFAULT 0,
    PRECIO1             MONEY NULL DEFAULT 0,
    PRECIO2             MONEY NULL DEFAULT 0,
    PRECIO3             MONEY NULL DEFAULT 0,
    PRECIO4             MONEY NULL DEFAULT 0,
    PRECIO5             MONEY NULL DEFAULT 0,
    PRECIO6             MONEY NULL DEFAULT 0,
    PRECIO7             MONEY NULL DEFAULT 0,
    PRECIO8             MONEY NULL DEFAULT 0,
    precio9             MONEY NULL DEFAULT 0,
    precio10            MONEY NULL DEFAULT 0,
    cantidadof2         FLOAT NULL,
    cantidadof3         FLOAT NULL,
    FhDtoDesde          DATETIME NULL,
    FhDtoHasta          DATETIME NULL,
    Dto4                FLOAT NULL,
    Dto5                FLOAT NULL,
    Dto6                FLOAT NULL,
    Dto7                FLOAT NULL,
    Dto8                FLOAT NULL,
    Dto9                FLOAT NULL,
    Rec1                FLOAT NULL,
    Rec2                FLOAT NULL,
    Rec3                FLOAT NULL,
    CONSTRAINT PK_V_MA_PRECIOS PRIMARY KEY (IDLISTA, TipoLista, IDARTICULO)
);

-- One row per article and price list, as the article pricing reads it: the prices of the list
-- with the currency, VAT and offer period of its header and the article's exemption and
-- included taxes. Read-only.
CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS
SELECT P.IDLISTA, P.TipoLista AS TIPOLISTA, P.IDARTICULO, P.IDARTICULOPROVEEDOR, P.idunidad,
       P.COSTO, P.PRECIO1, P.PRECIO2, P.PRECIO3, P.PRECIO4, P.PRECIO5, P.PRECIO6, P.PRECIO7,
       P.PRECIO8, P.precio9, P.precio10, P.cantidadof2, P.cantidadof3,
       P.FhDtoDesde, P.FhDtoHasta, P.Dto4, P.Dto5, P.Dto6, P.Dto7, P.Dto8, P.Dto9,
       P.Rec1, P.Rec2, P.Rec3,
       C.IdMoneda, C.ConIva, C.fhofertadesde, C.fhofertahasta,
       A.DESCRIPCION, A.Exento, A.Impuestos
FROM V_MA_PRECIOS P
INNER JOIN V_MA_PRECIOSCAB C ON C.IDLISTA = P.IDLISTA AND C.TIPOLISTA = P.TipoLista
LEFT JOIN V_MA_ARTICULOS A ON A.IDARTICULO = P.IDARTICULO;

-- Families of articles. Codes nest: a family's parent is the greatest shorter code that sorts
-- before it (01, 0101, 010101). The lookup tree reads them.
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia   VARCHAR(20) COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_FAMILIAS PRIMARY KEY (IdFamilia)
);

-- Storage positions of the warehouses: a position code is unique within its deposit (a row
-- that names none is of deposit 1); ORDENINGRESO is the order positions are filled in. Code and
-- description come first: the positions tree takes a list's first two columns.
CREATE TABLE MA_POSICIONES (
    IDPOSICION   VARCHAR(20) COLLATE MSSQL NOT NULL,
    DESCRIPCION  VARCHAR(50) COLLATE MSSQL NULL,
    IDDEPOSITO   VARCHAR(4)  COLLATE MSSQL NOT NULL DEFAULT '   1',
    ORDENINGRESO INT NULL,
    CONSTRAINT PK_MA_POSICIONES PRIMARY KEY (IDDEPOSITO, IDPOSICION)
);

-- Cost centres.
CREATE TABLE TA_CCOSTO (
    CODIGO      VARCHAR(20) COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_TA_CCOSTO PRIMARY KEY (CODIGO)
);

-- Chart of accounts.
CREATE TABLE MA_CUENTAS (
    CODIGO         VARCHAR(20) COLLATE MSSQL NOT NULL,
    DESCRIPCION    VARCHAR(50) COLLATE MSSQL NULL,
    CodigoOpcional VARCHAR(20) COLLATE MSSQL NULL, -- the short code an operator types
    Titulo         BIT NULL,                       -- a heading account, which takes no entries
    -- Payment means (section "Payment means and the totals dialog"): the kind (EF cash,
    -- RI/RG/RB/RO withholdings, CH cheque, TJ card; NULL or empty: no payment means), BC in
    -- TipoVista for a bank account, whether a card asks for no card data, and the account's
    -- currency ('   2' and up: foreign).
    MedioDePago             VARCHAR(2)  COLLATE MSSQL NULL,
    TipoVista               VARCHAR(2)  COLLATE MSSQL NULL,
    NoPideDatosTarjeta      BIT NULL,
    Moneda                  VARCHAR(4)  COLLATE MSSQL NULL,
    -- Fixed assets and their two depreciation accounts.
    BIENES                  BIT NOT NULL DEFAULT 0,
    Codigo_Deprec_Acumulada VARCHAR(20) COLLATE MSSQL NULL,
    Codigo_Deprec_Ejercicio VARCHAR(20) COLLATE MSSQL NULL,
    CONSTRAINT PK_MA_CUENTAS PRIMARY KEY (CODIGO)
);

-- Customers and suppliers as the lookups and the voucher picker read them (on the server, views
-- of the accounts): CODIGO is the account, Dada_De_Baja 1 for one that was closed.
CREATE TABLE VT_CLIENTES (
    CODIGO       VARCHAR(15)  COLLATE MSSQL NOT NULL,
    RAZON_SOCIAL VARCHAR(100) COLLATE MSSQL NULL,
    CONTACTO     VARCHAR(60)  COLLATE MSSQL NULL,
    Dada_De_Baja BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_VT_CLIENTES PRIMARY KEY (CODIGO)
);

CREATE TABLE VT_PROVEEDORES (
    CODIGO       VARCHAR(15)  COLLATE MSSQL NOT NULL,
    RAZON_SOCIAL VARCHAR(100) COLLATE MSSQL NULL,
    Dada_De_Baja BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_VT_PROVEEDORES PRIMARY KEY (CODIGO)
);

-- Articles as the lookups list them: the article table with its suspension flag, reorder point
-- and stock (none are kept in this demo, so every article is active and without stock).
CREATE VIEW VT_MA_ARTICULOS AS
SELECT A.*, 0 AS SUSPENDIDO, 0 AS PUNTOPEDIDO, 0 AS Stock FROM V_MA_ARTICULOS A;

-- Contacts: the saved lookup lists name, address, town and telephone; the lookup by table name
-- reads the account and its name.
CREATE TABLE MA_CONTACTOS (
    CODIGO            VARCHAR(15)  COLLATE MSSQL NOT NULL,
    RAZON_SOCIAL      VARCHAR(100) COLLATE MSSQL NULL,
    Nombre_y_Apellido VARCHAR(60)  COLLATE MSSQL NULL,
    Domicilio         VARCHAR(60)  COLLATE MSSQL NULL,
    Localidad         VARCHAR(40)  COLLATE MSSQL NULL,
    Telefono          VARCHAR(30)  COLLATE MSSQL NULL,
    CONSTRAINT PK_MA_CONTACTOS PRIMARY KEY (CODIGO)
);

-- Sellers and technicians.
CREATE TABLE V_TA_VENDEDORES (
    IDVENDEDOR VARCHAR(4)  COLLATE MSSQL NOT NULL,
    NOMBRE     VARCHAR(60) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_VENDEDORES PRIMARY KEY (IDVENDEDOR)
);

CREATE TABLE V_TA_TECNICOS (
    IDTECNICO VARCHAR(4)  COLLATE MSSQL NOT NULL,
    NOMBRE    VARCHAR(60) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_TECNICOS PRIMARY KEY (IDTECNICO)
);

-- Maintenance jobs offered to customers.
CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO      VARCHAR(10)  COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(100) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_MA_MANTENIMIENTOS PRIMARY KEY (CODIGO)
);

-- Articles reported out of stock from the lookup list (F12).
CREATE TABLE V_MV_FALTANTES (
    FechaHora   DATETIME NULL,
    IdArticulo  VARCHAR(25)  COLLATE MSSQL NULL,
    Descripcion VARCHAR(100) COLLATE MSSQL NULL,
    Usuario     VARCHAR(50)  COLLATE MSSQL NULL
);

-- What a user who is not an administrator reads in place of the accounts, warehouses, families
-- and entries (the statements are rewritten to these names). On the server they keep out what
-- the user may not see; in this demo they show everything.
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;

-- Real charges applied to customer accounts, with what is left of each (voucher relations).
CREATE TABLE V_MV_CargosAplicados (
    CUENTA        VARCHAR(15) COLLATE MSSQL NOT NULL,
    TC            VARCHAR(4)  COLLATE MSSQL NULL,
    IDCOMPROBANTE VARCHAR(13) COLLATE MSSQL NULL,
    FECHA         DATETIME NULL,
    IMPORTE       MONEY NULL,
    SALDO         MONEY NULL
);

-- Voucher headers. A voucher is its type TC plus IDCOMPROBANTE (branch, number and letter,
-- 13 characters) and its complement number; a derived voucher names its origin in the
-- *ORIGEN columns (the complement of the origin as text, blank when it has none).
CREATE TABLE V_MV_CPTE (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                     VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE          VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO          INT NOT NULL DEFAULT 0,
    CUENTA                 VARCHAR(15)  COLLATE MSSQL NULL,
    Nombre                 VARCHAR(100) COLLATE MSSQL NULL,
    FECHA                  DATETIME NULL,
    Importe                MONEY NULL,
    ANULADA                BIT NOT NULL DEFAULT 0,
    APROBADO               BIT NOT NULL DEFAULT 0,
    COMPLEMENTARIO         BIT NOT NULL DEFAULT 0,
    FINALIZADA             BIT NOT NULL DEFAULT 0,
    BLOQUEADA              BIT NOT NULL DEFAULT 0,
    OBSERVACIONES          VARCHAR(255) COLLATE MSSQL NULL,
    COMENTARIOS            VARCHAR(255) COLLATE MSSQL NULL,
    FechaHora_Grabacion    DATETIME NULL,
    FechaHora_Modificacion DATETIME NULL,
    TCORIGEN               VARCHAR(4)   COLLATE MSSQL NULL,
    COMPROBANTEORIGEN      VARCHAR(13)  COLLATE MSSQL NULL,
    COMPLEMENTOORIGEN      VARCHAR(10)  COLLATE MSSQL NULL,
    -- What the voucher loader reads of a header: the customer's VAT condition code, the
    -- delivery run (-1 in a run, 0 none), the exchange rate of the voucher's currency and the
    -- loan mark.
    CondicionIva           VARCHAR(4)   COLLATE MSSQL NULL,
    IdReparto              INT NULL,
    Cotizacion             FLOAT NULL DEFAULT 1,
    EnComodato             BIT NULL DEFAULT 0
);

-- Voucher picker sources. On the server several of these are views; here they are tables with
-- the columns the picker reads.
-- Columns of the sales voucher headers that only the order lists read.
ALTER TABLE V_MV_CPTE ADD COLUMN IdPalm VARCHAR(20) COLLATE MSSQL NULL;
ALTER TABLE V_MV_CPTE ADD COLUMN FechaPreparacion DATETIME NULL;

-- Purchase voucher headers (orders to suppliers, supplier invoices and notes); CUENTA is the
-- supplier.
CREATE TABLE C_MV_CPTE (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                     VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE          VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO          INT NOT NULL DEFAULT 0,
    CUENTA                 VARCHAR(15)  COLLATE MSSQL NULL,
    Nombre                 VARCHAR(100) COLLATE MSSQL NULL,
    FECHA                  DATETIME NULL,
    Importe                MONEY NULL,
    ANULADA                BIT NOT NULL DEFAULT 0,
    APROBADO               BIT NOT NULL DEFAULT 0,
    FINALIZADO             BIT NOT NULL DEFAULT 0,
    Garantia               BIT NOT NULL DEFAULT 0,
    COMENTARIOS            VARCHAR(255) COLLATE MSSQL NULL,
    FechaHora_Grabacion    DATETIME NULL,
    FechaHora_Modificacion DATETIME NULL,
    -- Read by the voucher loader, as in V_MV_CPTE.
    CondicionIva           VARCHAR(4)   COLLATE MSSQL NULL,
    IdReparto              INT NULL,
    Cotizacion             FLOAT NULL DEFAULT 1,
    EnComodato             BIT NULL DEFAULT 0
);

-- Delivery notes with quantities still to invoice, sales and purchases.
CREATE TABLE V_RemitosPendientes (
    ID            INT NOT NULL,
    TC            VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13)  COLLATE MSSQL NOT NULL,
    CUENTA        VARCHAR(15)  COLLATE MSSQL NULL,
    Nombre        VARCHAR(100) COLLATE MSSQL NULL,
    FECHA         DATETIME NULL,
    Importe       MONEY NULL,
    ANULADA       BIT NOT NULL DEFAULT 0,
    APROBADO      BIT NOT NULL DEFAULT 0
);
CREATE TABLE C_RemitosPendientes (
    ID            INT NOT NULL,
    TC            VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13)  COLLATE MSSQL NOT NULL,
    CUENTA        VARCHAR(15)  COLLATE MSSQL NULL,
    Nombre        VARCHAR(100) COLLATE MSSQL NULL,
    FECHA         DATETIME NULL,
    Importe       MONEY NULL,
    ANULADA       BIT NOT NULL DEFAULT 0
);

-- Work orders not yet finished.
CREATE TABLE V_OT_Pendientes (
    ID                     INT NOT NULL,
    TC                     VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE          VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO          INT NOT NULL DEFAULT 0,
    CUENTA                 VARCHAR(15)  COLLATE MSSQL NULL,
    Nombre                 VARCHAR(100) COLLATE MSSQL NULL,
    FECHA                  DATETIME NULL,
    Importe                MONEY NULL,
    ANULADA                BIT NOT NULL DEFAULT 0,
    APROBADO               BIT NOT NULL DEFAULT 0,
    FechaHora_Grabacion    DATETIME NULL,
    FechaHora_Modificacion DATETIME NULL
);

-- Quotes not yet turned into orders.
CREATE TABLE V_PR_PENDIENTES (
    ID            INT NOT NULL,
    TC            VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13)  COLLATE MSSQL NOT NULL,
    CUENTA        VARCHAR(15)  COLLATE MSSQL NULL,
    Nombre        VARCHAR(100) COLLATE MSSQL NULL,
    FECHA         DATETIME NULL,
    Importe       MONEY NULL,
    ANULADA       BIT NOT NULL DEFAULT 0,
    APROBADO      BIT NOT NULL DEFAULT 0,
    COMENTARIOS   VARCHAR(255) COLLATE MSSQL NULL
);

-- Third-party vouchers sent and received ("T3").
CREATE TABLE V_MV_CPTETERCEROS (
    ID            INT NOT NULL,
    TC            VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO INT NOT NULL DEFAULT 0,
    CUENTA        VARCHAR(15)  COLLATE MSSQL NULL,
    FECHA         DATETIME NULL,
    FECHAENVIADO  DATETIME NULL,
    FECHARECIBIDO DATETIME NULL
);

-- Accounting entries; supplier notes booked straight to accounts ("NCPE", "NDPR") are kept
-- here, one row per line (SECUENCIA), keyed by branch, number and letter.
CREATE TABLE MV_ASIENTOS (
    TC        VARCHAR(4)   COLLATE MSSQL NOT NULL,
    SUCURSAL  VARCHAR(4)   COLLATE MSSQL NOT NULL,
    NUMERO    VARCHAR(8)   COLLATE MSSQL NOT NULL,
    LETRA     VARCHAR(1)   COLLATE MSSQL NOT NULL,
    SECUENCIA INT NOT NULL,
    FECHA     DATETIME NULL,
    CUENTA    VARCHAR(15)  COLLATE MSSQL NULL,
    DETALLE   VARCHAR(100) COLLATE MSSQL NULL,
    Importe   MONEY NULL
);
-- The entries as a user who is not an administrator reads them when the confidentiality
-- setting is on (see the other SS_ views above).
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;

-- Stock movements, one row per article line, with the voucher they came from and the trip of
-- a transport delivery note. The server's view gives the voucher types trimmed ('RM', 'IR'),
-- and so does the application table below: the queries on them compare with bare codes.
CREATE TABLE V_MV_Stock (
    TC                  VARCHAR(4)  COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE       VARCHAR(13) COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO       INT NOT NULL DEFAULT 0,
    FECHA               DATETIME NULL,
    CUENTAPROVEEDOR     VARCHAR(15) COLLATE MSSQL NULL,
    IDARTICULO          VARCHAR(25) COLLATE MSSQL NULL,
    CANTIDAD            FLOAT NULL,
    IDVIAJE             VARCHAR(10) COLLATE MSSQL NULL,
    Revisado            BIT NOT NULL DEFAULT 0,
    TC_ORIGEN           VARCHAR(4)  COLLATE MSSQL NULL,
    IDCOMPROBANTE_ORIGEN VARCHAR(13) COLLATE MSSQL NULL
);

-- Which voucher was applied to which (an invoice made from a delivery note, ...).
CREATE TABLE MV_APLICACION (
    TC                   VARCHAR(4)  COLLATE MSSQL NOT NULL,
    IDComprobante        VARCHAR(13) COLLATE MSSQL NOT NULL,
    IDComplemento        INT NOT NULL DEFAULT 0,
    Tco_Origen           VARCHAR(4)  COLLATE MSSQL NOT NULL,
    IDComprobante_Origen VARCHAR(13) COLLATE MSSQL NOT NULL,
    IDComplemento_Origen INT NOT NULL DEFAULT 0,
    Importe              MONEY NULL
);

-- Order preparations: a preparation is finished when its end date is set.
CREATE TABLE mv_preparacion (
    idpreparacion      INT NOT NULL,
    fecha              DATETIME NULL,
    fecha_finalizacion DATETIME NULL,
    CONSTRAINT PK_mv_preparacion PRIMARY KEY (idpreparacion)
);
CREATE TABLE mv_preparacion_detalles (
    idpreparacion     INT NOT NULL,
    tc                VARCHAR(4)  COLLATE MSSQL NOT NULL,
    idcomprobante     VARCHAR(13) COLLATE MSSQL NOT NULL,
    IdArticulo        VARCHAR(25) COLLATE MSSQL NOT NULL,
    cantidad          FLOAT NULL,
    Cantidadpreparada FLOAT NULL
);

-- Article lines of sales vouchers, one row per line (id, in the order they were entered),
-- with the quantity to invoice. The line's unit (IdUnidad) is Equiv_UDBase base units
-- (IdUnidadBase); CantidadUd is the quantity in the base unit, CANT_BL/CANT_KG/CANT_M3 the
-- packaging quantities. Prices are per unit in the voucher's currency: Importe as charged,
-- Importe_S_IVA without VAT, Impuestos internal taxes, iTC the fuel transfer tax; Total and
-- TotalFinal the line totals without and with them. Nro_Lote and Nro_Serie are pipe lists
-- ("|L1|L2|"). Timber lines: Espesor, Ancho, the unit of the price (Ud_Pr) and the amount per
-- that unit (Importe_Ud). Recepcion -999 marks a line already invoiced from a split order.
CREATE TABLE v_mv_cpteinsumos (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    tc                 VARCHAR(4)   COLLATE MSSQL NOT NULL,
    idcomprobante      VARCHAR(13)  COLLATE MSSQL NOT NULL,
    idcomplemento      INT NOT NULL DEFAULT 0,
    IdArticulo         VARCHAR(25)  COLLATE MSSQL NOT NULL,
    cantidad           FLOAT NULL,
    cantidadafacturar  FLOAT NULL,
    CUENTA             VARCHAR(15)  COLLATE MSSQL NULL,
    Secuencia          INT NULL,
    Descripcion        VARCHAR(100) COLLATE MSSQL NULL,
    IdUnidad           VARCHAR(4)   COLLATE MSSQL NULL,
    IdUnidadBase       VARCHAR(4)   COLLATE MSSQL NULL,
    Equiv_UDBase       FLOAT NULL,
    CantidadUd         FLOAT NULL,
    CANT_BL            FLOAT NULL,
    CANT_KG            FLOAT NULL,
    CANT_M3            FLOAT NULL,
    Importe            MONEY NULL,
    Importe_S_IVA      MONEY NULL,
    Impuestos          MONEY NULL,
    iTC                MONEY NULL,
    Costo              MONEY NULL,
    Total              MONEY NULL,
    TotalFinal         MONEY NULL,
    Precio_Lista       MONEY NULL,
    Exento             BIT NULL,
    alicIva            FLOAT NULL,
    PorcDto            FLOAT NULL,
    IdLista            VARCHAR(4)   COLLATE MSSQL NULL,
    IdDeposito         VARCHAR(4)   COLLATE MSSQL NULL,
    codigoArtProveedor VARCHAR(25)  COLLATE MSSQL NULL,
    Presentacion       VARCHAR(50)  COLLATE MSSQL NULL,
    Nro_Lote           VARCHAR(1000) COLLATE MSSQL NULL,
    Nro_Serie          VARCHAR(1000) COLLATE MSSQL NULL,
    ControladoPor      VARCHAR(50)  COLLATE MSSQL NULL,
    IdOrigen           VARCHAR(50)  COLLATE MSSQL NULL,
    Espesor            FLOAT NULL,
    Ancho              FLOAT NULL,
    Ud_Pr              VARCHAR(4)   COLLATE MSSQL NULL,
    Importe_Ud         MONEY NULL,
    Recepcion          INT NULL,
    Cantidadpreparada  FLOAT NULL
);

-- Quantities of article lines already applied to other vouchers, by origin voucher and article.
CREATE TABLE VT_V_MV_INSUMOS_APLICACION (
    TCO_ORIGEN          VARCHAR(4)  COLLATE MSSQL NOT NULL,
    IdComprobanteOrigen VARCHAR(13) COLLATE MSSQL NOT NULL,
    IDARTICULO          VARCHAR(25) COLLATE MSSQL NOT NULL,
    CantidadAplicada    FLOAT NULL
);

-- =============================================================================================
-- Voucher grids and loader: voucher headers and lines of sales (V_) and purchases (C_), voucher types (V_TA_CPTE),
-- printing settings, preparation details and the views the loader reads.

-- Voucher types and their numbering ranges: one row per type (CODIGO, right-aligned in 4) and
-- range (TALONARIO). Per letter L of A, B, C, E, R, X, M: the branch (L_SUC_DEFAULT), the next
-- number to issue (L_ULTIMO_NRO), the bounds (L_NRO_DESDE, L_NRO_HASTA) and the expiry (VenceL).
-- ES ("E" entry, "S" exit), Signo and DebeHaber give the type's sign; Sistema its system
-- ("Ventas", "Compras", "STOCK", "Contable").
CREATE TABLE V_TA_CPTE (
    CODIGO                 VARCHAR(4)  COLLATE MSSQL NOT NULL,
    TALONARIO              SMALLINT NOT NULL DEFAULT 1,
    DESCRIPCION            VARCHAR(50) COLLATE MSSQL NULL,
    Sistema                VARCHAR(20) COLLATE MSSQL NULL,
    Letras                 VARCHAR(7)  COLLATE MSSQL NULL,
    UNEGOCIO               VARCHAR(4)  COLLATE MSSQL NULL,
    Externo                BIT NOT NULL DEFAULT 0,
    Modificanumeracion     BIT NOT NULL DEFAULT 0,
    ES                     VARCHAR(1)  COLLATE MSSQL NULL,
    Signo                  INT NULL,
    DebeHaber              VARCHAR(1)  COLLATE MSSQL NULL,
    FechaHora_Modificacion DATETIME NULL,
    A_SUC_DEFAULT  INT NULL,
    A_ULTIMO_NRO   INT NULL,
    A_NRO_DESDE    INT NULL,
    A_NRO_HASTA    INT NULL,
    VenceA         DATETIME NULL,
    B_SUC_DEFAULT  INT NULL,
    B_ULTIMO_NRO   INT NULL,
    B_NRO_DESDE    INT NULL,
    B_NRO_HASTA    INT NULL,
    VenceB         DATETIME NULL,
    C_SUC_DEFAULT  INT NULL,
    C_ULTIMO_NRO   INT NULL,
    C_NRO_DESDE    INT NULL,
    C_NRO_HASTA    INT NULL,
    VenceC         DATETIME NULL,
    E_SUC_DEFAULT  INT NULL,
    E_ULTIMO_NRO   INT NULL,
    E_NRO_DESDE    INT NULL,
    E_NRO_HASTA    INT NULL,
    VenceE         DATETIME NULL,
    R_SUC_DEFAULT  INT NULL,
    R_ULTIMO_NRO   INT NULL,
    R_NRO_DESDE    INT NULL,
    R_NRO_HASTA    INT NULL,
    VenceR         DATETIME NULL,
    X_SUC_DEFAULT  INT NULL,
    X_ULTIMO_NRO   INT NULL,
    X_NRO_DESDE    INT NULL,
    X_NRO_HASTA    INT NULL,
    VenceX         DATETIME NULL,
    M_SUC_DEFAULT  INT NULL,
    M_ULTIMO_NRO   INT NULL,
    M_NRO_DESDE    INT NULL,
    M_NRO_HASTA    INT NULL,
    VenceM         DATETIME NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (CODIGO, TALONARIO)
);

-- Article lines of purchase vouchers: the columns of v_mv_cpteinsumos (see there), keyed by the
-- supplier's account (CUENTA) instead of the complement.
CREATE TABLE C_MV_CPTEINSUMOS (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    tc                 VARCHAR(4)   COLLATE MSSQL NOT NULL,
    idcomprobante      VARCHAR(13)  COLLATE MSSQL NOT NULL,
    idcomplemento      INT NOT NULL DEFAULT 0,
    IdArticulo         VARCHAR(25)  COLLATE MSSQL NOT NULL,
    cantidad           FLOAT NULL,
    cantidadafacturar  FLOAT NULL,
    CUENTA             VARCHAR(15)  COLLATE MSSQL NULL,
    Secuencia          INT NULL,
    Descripcion        VARCHAR(100) COLLATE MSSQL NULL,
    IdUnidad           VARCHAR(4)   COLLATE MSSQL NULL,
    IdUnidadBase       VARCHAR(4)   COLLATE MSSQL NULL,
    Equiv_UDBase       FLOAT NULL,
    CantidadUd         FLOAT NULL,
    CANT_BL            FLOAT NULL,
    CANT_KG            FLOAT NULL,
    CANT_M3            FLOAT NULL,
    Importe            MONEY NULL,
    Importe_S_IVA      MONEY NULL,
    Impuestos          MONEY NULL,
    iTC                MONEY NULL,
    Costo              MONEY NULL,
    Total              MONEY NULL,
    TotalFinal         MONEY NULL,
    Precio_Lista       MONEY NULL,
    Exento             BIT NULL,
    alicIva            FLOAT NULL,
    PorcDto            FLOAT NULL,
    IdLista            VARCHAR(4)   COLLATE MSSQL NULL,
    IdDeposito         VARCHAR(4)   COLLATE MSSQL NULL,
    codigoArtProveedor VARCHAR(25)  COLLATE MSSQL NULL,
    Presentacion       VARCHAR(50)  COLLATE MSSQL NULL,
    Nro_Lote           VARCHAR(1000) COLLATE MSSQL NULL,
    Nro_Serie          VARCHAR(1000) COLLATE MSSQL NULL,
    ControladoPor      VARCHAR(50)  COLLATE MSSQL NULL,
    IdOrigen           VARCHAR(50)  COLLATE MSSQL NULL,
    Espesor            FLOAT NULL,
    Ancho              FLOAT NULL,
    Ud_Pr              VARCHAR(4)   COLLATE MSSQL NULL,
    Importe_Ud         MONEY NULL,
    Recepcion          INT NULL,
    Cantidadpreparada  FLOAT NULL
);

-- Task lines (services by the hour) of sales and purchase vouchers. Horas is a number of
-- minutes; ValorHora the price of an hour with and without VAT. The presentation, issue and
-- delivery dates and the file number of a service are kept as typed.
CREATE TABLE V_MV_CPTETAREAS (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                   VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE        VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO        INT NOT NULL DEFAULT 0,
    CUENTA               VARCHAR(15)  COLLATE MSSQL NULL,
    IDTAREA              VARCHAR(10)  COLLATE MSSQL NOT NULL,
    Descripcion          VARCHAR(100) COLLATE MSSQL NULL,
    Horas                FLOAT NULL,
    ValorHora            MONEY NULL,
    valorHora_S_Iva      MONEY NULL,
    Total                MONEY NULL,
    descripcionadicional VARCHAR(255) COLLATE MSSQL NULL,
    FechaEstInicio       DATETIME NULL,
    FechaEstFin          DATETIME NULL,
    IdTecnico            VARCHAR(10)  COLLATE MSSQL NULL,
    FechaREALInicio      DATETIME NULL,
    FechaREALFin         DATETIME NULL,
    Prioridad            VARCHAR(10)  COLLATE MSSQL NULL,
    Usuario              VARCHAR(20)  COLLATE MSSQL NULL,
    FHPRESENTACION       VARCHAR(20)  COLLATE MSSQL NULL,
    FhEmision            VARCHAR(20)  COLLATE MSSQL NULL,
    NroExp               VARCHAR(20)  COLLATE MSSQL NULL,
    FhEntrega            VARCHAR(20)  COLLATE MSSQL NULL
);
CREATE TABLE C_MV_CPTETAREAS (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                   VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE        VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO        INT NOT NULL DEFAULT 0,
    CUENTA               VARCHAR(15)  COLLATE MSSQL NULL,
    IDTAREA              VARCHAR(10)  COLLATE MSSQL NOT NULL,
    Descripcion          VARCHAR(100) COLLATE MSSQL NULL,
    Horas                FLOAT NULL,
    ValorHora            MONEY NULL,
    valorHora_S_Iva      MONEY NULL,
    Total                MONEY NULL
);

-- Observations of a voucher; those of TIPO_OBS 'OC' are its other concepts: a free text
-- (which may begin with an account code), its amount with and without VAT, and the trip a
-- delivery note's concept belongs to.
CREATE TABLE V_MV_CPTE_Observ (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO INT NOT NULL DEFAULT 0,
    CUENTA        VARCHAR(15)  COLLATE MSSQL NULL,
    TIPO_OBS      VARCHAR(2)   COLLATE MSSQL NOT NULL,
    Observacion   VARCHAR(255) COLLATE MSSQL NULL,
    Importe       MONEY NULL,
    Importe_S_IVA MONEY NULL,
    NroViaje      VARCHAR(10)  COLLATE MSSQL NULL
);
CREATE TABLE C_MV_CPTE_Observ (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13)  COLLATE MSSQL NOT NULL,
    IDCOMPLEMENTO INT NOT NULL DEFAULT 0,
    CUENTA        VARCHAR(15)  COLLATE MSSQL NULL,
    TIPO_OBS      VARCHAR(2)   COLLATE MSSQL NOT NULL,
    Observacion   VARCHAR(255) COLLATE MSSQL NULL,
    Importe       MONEY NULL,
    Importe_S_IVA MONEY NULL,
    NroViaje      VARCHAR(10)  COLLATE MSSQL NULL
);

-- Printing layout of a voucher type (TC, as the voucher programs name it, unaligned) and letter:
-- the lines of its pre-printed form (the row with the lowest ID counts; none or 0 is no limit).
CREATE TABLE TA_CONFIG_IMP_CPTE (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    TC         VARCHAR(4) COLLATE MSSQL NOT NULL,
    LETRA      VARCHAR(1) COLLATE MSSQL NULL,
    CANTLINEAS INT NULL
);

-- Article types (the article's idTipo) and rubros (categories), with their descriptions. The
-- type is looked up by IdTipo from an article and by Tipo from a grid's type column: both hold
-- the type's code.
CREATE TABLE V_TA_TipoArticulo (
    IdTipo      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Tipo        VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_TipoArticulo PRIMARY KEY (IdTipo)
);
CREATE TABLE V_TA_RUBROS (
    IdRubro     VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_RUBROS PRIMARY KEY (IdRubro)
);

-- What the voucher loader reads of an article: presentation, whether it asks for serials,
-- lots, sizes, a unit equivalence or measures (PIDEMEDIDAS, a yes/no text), whether it is
-- perishable or weighed, its accounting account, VAT rate, short description (a "PROFORMA"
-- article, or "PROFORMA" and a rate) and origin ("EXENTO LEY": exempt by law).
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Presentacion VARCHAR(50) COLLATE MSSQL NULL;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN UsaSerie BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN UsaLote BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Perecedero BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN UsaTalle BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PIDEEQUIVALENCIA BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN pesable BIT NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PIDEMEDIDAS VARCHAR(5) COLLATE MSSQL NULL;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN CuentaContable VARCHAR(20) COLLATE MSSQL NULL;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN TasaIVA FLOAT NULL;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Descripabrev VARCHAR(30) COLLATE MSSQL NULL;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN procedencia VARCHAR(30) COLLATE MSSQL NULL;

-- The chart of accounts as users who are not administrators see it: the data class reads it in
-- place of MA_CUENTAS for them. The demo restricts nothing.
CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;

-- The quantity ordered of each article of a sales voucher, and the stock moved against a
-- voucher (the movements that name it as their origin). Voucher types come out trimmed.
CREATE VIEW VT_V_MV_CPTEINSUMOS_CONS2 AS
SELECT LTRIM(tc) AS TC, idcomprobante AS IDCOMPROBANTE, IdArticulo AS IDARTICULO, SUM(cantidad) AS Cantidad
FROM v_mv_cpteinsumos
GROUP BY tc, idcomprobante, IdArticulo;

CREATE VIEW VT_V_MV_Stock_Cons AS
SELECT LTRIM(TC_ORIGEN) AS TC, IDCOMPROBANTE_ORIGEN AS IDCOMPROBANTE, IDARTICULO, CANTIDAD
FROM V_MV_Stock
WHERE TC_ORIGEN IS NOT NULL;

-- (end of section)

-- =============================================================================================
-- Stock posting, numbering and accounting entries: stock movements, numbering ranges and controls, accounting
-- entries, balances, production and motives.

-- Stock movements (V_MV_Stock, created above) with every column the stock posting writes: one
-- row per voucher, sequence and lot or serial. Voucher types (TC, TC_ORIGEN) are stored bare
-- ('RM', 'PE'), as the server's view gives them. A voucher's sequence never repeats, so a
-- posting that runs twice is refused whole by the unique index.
ALTER TABLE V_MV_Stock ADD COLUMN SECUENCIA          INT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDCAJA             VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDDEPOSITO         VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDDEPOSITO_DESTINO VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDPOSICION         VARCHAR(20)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN DESCRIPCION        VARCHAR(255) COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN NROLOTE            VARCHAR(25)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN CONTROLADOPOR      VARCHAR(50)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDORIGEN           VARCHAR(25)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN NROSERIE           VARCHAR(25)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDUNIDAD           VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN CANTIDADUD         FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDUNIDADBASE       VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDMOTIVOSTOCK      VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN PRECIOVENTA        MONEY NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IMPORTE_S_IVA      MONEY NULL;
ALTER TABLE V_MV_Stock ADD COLUMN COSTO              MONEY NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IMPUESTOS          MONEY NULL;
ALTER TABLE V_MV_Stock ADD COLUMN DTOITEM            FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN ID_ORIGEN          INT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IVARI              FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IVARNI             FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDTECNICO          VARCHAR(10)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN EQUIV_UDBASE       FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDINSERT           INT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDCOMPULSA         INT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN OFERTA             FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IDVENDEDOR         VARCHAR(15)  COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN IMPORTE_UD         MONEY NULL;
ALTER TABLE V_MV_Stock ADD COLUMN UD_PR              VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN UNEGOCIO           VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN ARTMONEDA          VARCHAR(4)   COLLATE MSSQL NULL;
ALTER TABLE V_MV_Stock ADD COLUMN ARTCOTIZACION      FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN ENCOMODATO         SMALLINT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN CANT_BL            FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN CANT_KG            FLOAT NULL;
ALTER TABLE V_MV_Stock ADD COLUMN CANT_M3            FLOAT NULL;
CREATE UNIQUE INDEX UX_V_MV_STOCK_SECUENCIA ON V_MV_Stock (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA);
CREATE INDEX IX_V_MV_STOCK_ARTICULO ON V_MV_Stock (IDARTICULO, IDDEPOSITO);
CREATE INDEX IX_V_MV_STOCK_LOTE ON V_MV_Stock (NROLOTE);
CREATE INDEX IX_V_MV_STOCK_ORIGEN ON V_MV_Stock (TC_ORIGEN, IDCOMPROBANTE_ORIGEN);

-- Accounting entry lines (MV_ASIENTOS, created above) with the columns of the stock entry. The
-- entry number ([NUMERO ASIENTO]) runs per fiscal period, month and register type (TIPO_REG,
-- a subdiary code; four blanks: none). A voucher's line sequence never repeats.
ALTER TABLE MV_ASIENTOS ADD COLUMN MES_OPERATIVO       INT NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN [NUMERO ASIENTO]    INT NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN FECHASUBDIARIO      DATETIME NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN PERIODO             INT NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN TIPO_REG            VARCHAR(4)  COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN [DEBE-HABER]        VARCHAR(1)  COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN FECHAHORA_GRABACION DATETIME NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN USUARIO_LOGEADO     VARCHAR(50) COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN MONEDA              VARCHAR(4)  COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN COTIZACION          FLOAT NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN CABIMPORTE          MONEY NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN CABCUENTA           VARCHAR(15) COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN CABNOMBRE           VARCHAR(50) COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN UNEGOCIO            VARCHAR(4)  COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN IDCAJAS             VARCHAR(4)  COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN TC_ORIGEN           VARCHAR(4)  COLLATE MSSQL NULL;
ALTER TABLE MV_ASIENTOS ADD COLUMN CPTE_ORIGEN         VARCHAR(13) COLLATE MSSQL NULL;
CREATE UNIQUE INDEX UX_MV_ASIENTOS_LINEA ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA);
CREATE INDEX IX_MV_ASIENTOS_NUMERO ON MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]);

-- Entry lines by cost centre (read for the next entry number).
CREATE TABLE MV_ASIENTOSCCOSTO (
    TC              VARCHAR(4)  COLLATE MSSQL NOT NULL,
    SUCURSAL        VARCHAR(4)  COLLATE MSSQL NOT NULL,
    NUMERO          VARCHAR(8)  COLLATE MSSQL NOT NULL,
    LETRA           VARCHAR(1)  COLLATE MSSQL NOT NULL,
    SECUENCIA       INT NOT NULL,
    CUENTA          VARCHAR(15) COLLATE MSSQL NULL,
    CCOSTO          VARCHAR(20) COLLATE MSSQL NULL,
    [NUMERO ASIENTO] INT NULL,
    MES_OPERATIVO   INT NULL,
    TIPO_REG        VARCHAR(4)  COLLATE MSSQL NULL,
    PERIODO         INT NULL,
    Importe         MONEY NULL
);

-- Entry numbers: the last one given per period, month and register type, and every number
-- given with the voucher it went to. A number is taken by moving the counter and reading it
-- back in one transaction; the unique key refuses a number given twice.
CREATE TABLE TA_NUMERADOR_ASIENTOS (
    PERIODO       INT NOT NULL,
    MES_OPERATIVO INT NOT NULL,
    TIPO_REG      VARCHAR(4) COLLATE MSSQL NOT NULL,
    ULTIMO        INT NOT NULL DEFAULT 0,
    CONSTRAINT PK_TA_NUMERADOR_ASIENTOS PRIMARY KEY (PERIODO, MES_OPERATIVO, TIPO_REG)
);
CREATE TABLE MV_ASIENTOS_NUMEROS (
    PERIODO          INT NOT NULL,
    MES_OPERATIVO    INT NOT NULL,
    TIPO_REG         VARCHAR(4) COLLATE MSSQL NOT NULL,
    [NUMERO ASIENTO] INT NOT NULL,
    TC               VARCHAR(4)  COLLATE MSSQL NULL,
    IDCOMPROBANTE    VARCHAR(13) COLLATE MSSQL NULL,
    CONSTRAINT PK_MV_ASIENTOS_NUMEROS PRIMARY KEY (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO])
);

-- Other counters (CLAVE 'LOTE_AUTOMATICO': the last automatic lot number given) and the
-- automatic lots given, which never repeat.
CREATE TABLE TA_NUMERADORES (
    CLAVE  VARCHAR(30) COLLATE MSSQL NOT NULL,
    ULTIMO INT NOT NULL DEFAULT 0,
    CONSTRAINT PK_TA_NUMERADORES PRIMARY KEY (CLAVE)
);
CREATE TABLE STK_LOTES_AUTOMATICOS (
    NROLOTE VARCHAR(25) COLLATE MSSQL NOT NULL,
    FECHAHORA_GRABACION DATETIME NULL,
    CONSTRAINT PK_STK_LOTES_AUTOMATICOS PRIMARY KEY (NROLOTE)
);

-- Subdiaries (accounting registers) and the register of each voucher type.
CREATE TABLE MA_SUBDIARIOS (
    CODIGO      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_MA_SUBDIARIOS PRIMARY KEY (CODIGO)
);
CREATE TABLE MA_SUBDIARIOSCOMPROBANTES (
    TC        VARCHAR(4) COLLATE MSSQL NOT NULL,
    SUBDIARIO VARCHAR(4) COLLATE MSSQL NULL,
    CONSTRAINT PK_MA_SUBDIARIOSCOMPROBANTES PRIMARY KEY (TC)
);

-- Numbering ranges of every system of the suite, with the columns of V_TA_CPTE; read when a
-- type and range have no row in V_TA_CPTE.
CREATE TABLE TA_Comprobantes (
    CODIGO                 VARCHAR(4)  COLLATE MSSQL NOT NULL,
    SISTEMA                VARCHAR(20) COLLATE MSSQL NOT NULL,
    TALONARIO              SMALLINT NOT NULL DEFAULT 1,
    DESCRIPCION            VARCHAR(50) COLLATE MSSQL NULL,
    Letras                 VARCHAR(7)  COLLATE MSSQL NULL,
    FechaHora_Modificacion DATETIME NULL,
    A_SUC_DEFAULT INT NULL, A_ULTIMO_NRO INT NULL, A_NRO_DESDE INT NULL, A_NRO_HASTA INT NULL, VenceA DATETIME NULL,
    B_SUC_DEFAULT INT NULL, B_ULTIMO_NRO INT NULL, B_NRO_DESDE INT NULL, B_NRO_HASTA INT NULL, VenceB DATETIME NULL,
    C_SUC_DEFAULT INT NULL, C_ULTIMO_NRO INT NULL, C_NRO_DESDE INT NULL, C_NRO_HASTA INT NULL, VenceC DATETIME NULL,
    E_SUC_DEFAULT INT NULL, E_ULTIMO_NRO INT NULL, E_NRO_DESDE INT NULL, E_NRO_HASTA INT NULL, VenceE DATETIME NULL,
    R_SUC_DEFAULT INT NULL, R_ULTIMO_NRO INT NULL, R_NRO_DESDE INT NULL, R_NRO_HASTA INT NULL, VenceR DATETIME NULL,
    X_SUC_DEFAULT INT NULL, X_ULTIMO_NRO INT NULL, X_NRO_DESDE INT NULL, X_NRO_HASTA INT NULL, VenceX DATETIME NULL,
    M_SUC_DEFAULT INT NULL, M_ULTIMO_NRO INT NULL, M_NRO_DESDE INT NULL, M_NRO_HASTA INT NULL, VenceM DATETIME NULL,
    CONSTRAINT PK_TA_Comprobantes PRIMARY KEY (CODIGO, SISTEMA, TALONARIO)
);

-- Voucher numbers recorded as used: type (right-aligned in 4), branch (4 digits), number (8
-- digits) and letter. A number is recorded once.
CREATE TABLE V_MV_CTROL_CPTE (
    TC       VARCHAR(4) COLLATE MSSQL NOT NULL,
    SUCURSAL VARCHAR(4) COLLATE MSSQL NOT NULL,
    NUMERO   VARCHAR(8) COLLATE MSSQL NOT NULL,
    LETRA    VARCHAR(1) COLLATE MSSQL NOT NULL,
    CONSTRAINT PK_V_MV_CTROL_CPTE PRIMARY KEY (TC, SUCURSAL, NUMERO, LETRA)
);

-- Trips of the transport vouchers ("VJ"), read for numbers already used.
CREATE TABLE MV_VIAJES (
    TC            VARCHAR(4)  COLLATE MSSQL NOT NULL,
    IDCOMPROBANTE VARCHAR(13) COLLATE MSSQL NOT NULL,
    FECHA         DATETIME NULL,
    CONSTRAINT PK_MV_VIAJES PRIMARY KEY (TC, IDCOMPROBANTE)
);

-- What the posting reads of the articles: the accounting account (cuentacontableC), whether
-- the article is made here (PROCEDENCIA 'PRODUCCION') and whether it is tracked by serial
-- numbers or lots (PROCEDENCIA, USASERIE and USALOTE are added with the loader's columns above).
-- The range choice reads each user's default branch and letter.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN cuentacontableC VARCHAR(15) COLLATE MSSQL NULL;
ALTER TABLE TA_USUARIOS ADD COLUMN sucot VARCHAR(4) COLLATE MSSQL NULL;
ALTER TABLE TA_USUARIOS ADD COLUMN letot VARCHAR(1) COLLATE MSSQL NULL;
-- The reception date of a purchase order, stamped by the stock posting of its invoice or
-- delivery note.
ALTER TABLE C_MV_CPTE ADD COLUMN FechaRecepcion DATETIME NULL;

-- Deposits (warehouses).
CREATE TABLE V_TA_DEPOSITO (
    IdDeposito  VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(50) COLLATE MSSQL NULL,
    Unidad      VARCHAR(4)  COLLATE MSSQL NULL, -- the business unit, shown by the warehouse lookup
    CONSTRAINT PK_V_TA_DEPOSITO PRIMARY KEY (IdDeposito)
);

-- Stock motives with their accounting account; sales motives with the account of the cost of
-- goods sold.
CREATE TABLE V_TA_MOTIVOSTOCK (
    IDMOTIVOSTOCK  VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Descripcion    VARCHAR(50) COLLATE MSSQL NULL,
    CUENTACONTABLE VARCHAR(15) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_MOTIVOSTOCK PRIMARY KEY (IDMOTIVOSTOCK)
);
CREATE TABLE V_TA_MotivoVta (
    IdMotivoVta VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_MotivoVta PRIMARY KEY (IdMotivoVta)
);
CREATE TABLE V_TA_Input_Ventas (
    IdMotivoVta      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    COSTO_MERCADERIA VARCHAR(15) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_Input_Ventas PRIMARY KEY (IdMotivoVta)
);

-- Dispatch register of imported lots: who controls the lot and its origin.
CREATE TABLE stk_despachos (
    NroLote      VARCHAR(25) COLLATE MSSQL NOT NULL,
    ControladoPor VARCHAR(50) COLLATE MSSQL NULL,
    Descripcion  VARCHAR(100) COLLATE MSSQL NULL,
    IdOrigen     VARCHAR(25) COLLATE MSSQL NULL,
    CONSTRAINT PK_stk_despachos PRIMARY KEY (NroLote)
);

-- Stock balances, all computed from the movements: by article, deposit, lot, serial and
-- position; by article, unit and deposit (the quantities as moved in each unit); and in
-- kilograms by article and deposit.
CREATE VIEW STK_SERIES_Y_LOTES AS
    SELECT IDARTICULO, IDDEPOSITO AS IdDeposito, NROLOTE AS NroLote, NROSERIE AS NroSerie,
           IDPOSICION AS IdPosicion, SUM(CANTIDAD) AS CANTIDAD
    FROM V_MV_Stock
    GROUP BY IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION;
CREATE VIEW STK_SALDOS_UNIDADES AS
    SELECT IDARTICULO, IDUNIDAD AS EQUIVALENCIA, IDDEPOSITO, SUM(CANTIDAD) AS STOCK
    FROM V_MV_Stock
    GROUP BY IDARTICULO, IDUNIDAD, IDDEPOSITO;
CREATE VIEW STK_STOCK_UDKG AS
    SELECT IDARTICULO, IDDEPOSITO, SUM(CANT_KG) AS CantidadUd
    FROM V_MV_Stock
    GROUP BY IDARTICULO, IDDEPOSITO;
-- (end of section)

-- =============================================================================================
-- Lots, serials and positions: the stock of lots and serials and the position balances the lot dialogs read.

-- The stock of lots and serials is STK_SERIES_Y_LOTES (stock section above); positions are
-- MA_POSICIONES (with the master tables). Balances by deposit, position, lot and article in the
-- article's base unit: the base quantity of each movement, or its own quantity and unit when
-- the posting wrote none.
CREATE VIEW AC_SALDOSLAYOUT AS
    SELECT IDDEPOSITO AS iddeposito, IDPOSICION AS idposicion, NROLOTE AS nrolote, IDARTICULO AS idarticulo,
           COALESCE(IDUNIDADBASE, IDUNIDAD) AS idunidadbase, SUM(COALESCE(CANTIDADUD, CANTIDAD)) AS saldo
    FROM V_MV_Stock
    GROUP BY IDDEPOSITO, IDPOSICION, NROLOTE, IDARTICULO, COALESCE(IDUNIDADBASE, IDUNIDAD);
-- (end of section)

-- =============================================================================================
-- Payment means and the totals dialog: payment accounts of users, banks, cheque books, cheques,
-- currency notes and perceptions.
-- The payment columns of MA_CUENTAS (CodigoOpcional, MedioDePago, TipoVista, ...) are declared
-- with that table above.

-- Payment accounts each application user may use (Cuenta is a MA_CUENTAS.CODIGO). A user
-- without rows may use every payment account.
CREATE TABLE MA_CUENTAS_USUARIOS (
    GrupoUser VARCHAR(50) COLLATE MSSQL NOT NULL,
    Cuenta    VARCHAR(20) COLLATE MSSQL NOT NULL,
    CONSTRAINT PK_MA_CUENTAS_USUARIOS PRIMARY KEY (GrupoUser, Cuenta)
);

-- Further data of customer and supplier accounts: IVA is the VAT condition code (1 registered,
-- 4 exempt, 5 consumer, ...).
CREATE TABLE MA_CUENTASADIC (
    Codigo VARCHAR(20) COLLATE MSSQL NOT NULL,
    IVA    VARCHAR(4)  COLLATE MSSQL NULL,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY (Codigo)
);

-- Banks, by code right-aligned in 4.
CREATE TABLE V_TA_BANCOS (
    IDBANCO     VARCHAR(4)  COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_V_TA_BANCOS PRIMARY KEY (IDBANCO)
);

-- Registered cheque books of the company's own banks: the bank's current account and its
-- deferred-cheques account, the book's series and its first and last numbers (both included).
CREATE TABLE V_TA_CTRL_CHEQUERAS (
    IdBanco             VARCHAR(4)  COLLATE MSSQL NOT NULL,
    CuentaBanco         VARCHAR(20) COLLATE MSSQL NULL,
    CuentaBancoDiferido VARCHAR(20) COLLATE MSSQL NULL,
    SERIE               VARCHAR(8)  COLLATE MSSQL NOT NULL,
    Numero_Desde        INT NOT NULL,
    Numero_Hasta        INT NOT NULL,
    CONSTRAINT PK_V_TA_CTRL_CHEQUERAS PRIMARY KEY (IdBanco, SERIE, Numero_Desde)
);

-- Cheques: received from customers (ChPropio 0) or drawn by the company (1). NroComprobanteBancario
-- is the series, "-" and the number. Estado: C held in portfolio, E handed on or deposited,
-- F an own cheque signed and issued. Cuenta is the account that holds it, CuentaOrigen the
-- account it came from.
CREATE TABLE MV_CHEQUES (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    IdBanco                VARCHAR(4)  COLLATE MSSQL NOT NULL,
    NroComprobanteBancario VARCHAR(30) COLLATE MSSQL NOT NULL,
    Importe                MONEY NOT NULL,
    Vencimiento            DATETIME NULL,
    Clearing               INT NULL,
    Cuenta                 VARCHAR(20) COLLATE MSSQL NULL,
    CuentaOrigen           VARCHAR(20) COLLATE MSSQL NULL,
    ChPropio               BIT NOT NULL DEFAULT 0,
    Estado                 VARCHAR(1)  COLLATE MSSQL NOT NULL DEFAULT 'C'
);

-- Cheques received and still held.
CREATE VIEW V_ChequesEnCartera AS
    SELECT IdBanco, NroComprobanteBancario, Importe, Vencimiento, Clearing, Cuenta, CuentaOrigen, ChPropio
    FROM MV_CHEQUES WHERE Estado = 'C';

-- Own cheques already issued, by the account they were drawn on.
CREATE VIEW V_ChequesFirmados AS
    SELECT Cuenta AS CUENTA, NroComprobanteBancario, Importe, Vencimiento
    FROM MV_CHEQUES WHERE Estado = 'F';

-- Notes of a currency account, and instalment plans of a card account: DENOMINACION is the
-- note's value or the plan's number of instalments, Recargo the plan's surcharge in percent
-- (0 for notes).
CREATE TABLE TA_MONEDAS_BILLETE (
    CUENTA       VARCHAR(20) COLLATE MSSQL NOT NULL,
    DENOMINACION INT NOT NULL,
    Recargo      FLOAT NULL DEFAULT 0,
    CONSTRAINT PK_TA_MONEDAS_BILLETE PRIMARY KEY (CUENTA, DENOMINACION)
);

-- Provinces.
CREATE TABLE TA_ESTADOS (
    Codigo      VARCHAR(4)   COLLATE MSSQL NOT NULL,
    Descripcion VARCHAR(200) COLLATE MSSQL NULL,
    CONSTRAINT PK_TA_ESTADOS PRIMARY KEY (Codigo)
);

-- Perceptions a sale may carry: the code (right-aligned in 4), its kind (IV VAT, IB gross
-- income), the province of a gross-income one, the rate in percent and the non-taxable minimum.
CREATE TABLE V_Ta_Percepcion (
    IdPercepcion      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    Descripcion       VARCHAR(50) COLLATE MSSQL NULL,
    Tipo              VARCHAR(2)  COLLATE MSSQL NULL,
    Provincia         VARCHAR(4)  COLLATE MSSQL NULL,
    Percepcion        FLOAT NULL,
    MinimoNoImponible MONEY NULL,
    CONSTRAINT PK_V_Ta_Percepcion PRIMARY KEY (IdPercepcion)
);

-- (end of section)

-- =============================================================================================
-- Voucher totals engine: what the totals engine reads beyond the sections above.

-- Perceptions (table of the totals dialog's section): CIVA_Excluir3 "1" marks a perception
-- that must not be charged as VAT perception.
ALTER TABLE V_Ta_Percepcion ADD COLUMN CIVA_Excluir3 VARCHAR(1) COLLATE MSSQL NULL;

-- The cascaded discounts a supplier grants under each purchase condition.
CREATE TABLE C_PROVEEDORES_CCOMPRA (
    IDPROVEEDOR     VARCHAR(15) COLLATE MSSQL NOT NULL,
    IDCOND_CPRA_VTA VARCHAR(4)  COLLATE MSSQL NOT NULL,
    PorDto1         FLOAT NULL,
    PorDto2         FLOAT NULL,
    PorDto3         FLOAT NULL,
    PorDto4         FLOAT NULL,
    PorDto5         FLOAT NULL,
    CONSTRAINT PK_C_PROVEEDORES_CCOMPRA PRIMARY KEY (IDPROVEEDOR, IDCOND_CPRA_VTA)
);

-- The VAT purchase book: the tax figures booked for each purchase voucher. LIVA_TOTAL: the
-- total was typed by hand (the voucher has no lines). Rates are kept as text.
CREATE TABLE libroivacompras (
    cuenta            VARCHAR(15) COLLATE MSSQL NOT NULL,
    tc                VARCHAR(4)  COLLATE MSSQL NOT NULL,
    sucursal          VARCHAR(4)  COLLATE MSSQL NOT NULL,
    numero            VARCHAR(8)  COLLATE MSSQL NOT NULL,
    letra             VARCHAR(1)  COLLATE MSSQL NOT NULL,
    LIVA_TOTAL        BIT NOT NULL DEFAULT 0,
    liva_impnetograv  MONEY NULL,
    LIVA_ImpNetoNGrav MONEY NULL,
    Liva_AlicIva      VARCHAR(10) COLLATE MSSQL NULL,
    Liva_AlicIva2     VARCHAR(10) COLLATE MSSQL NULL,
    Liva_AlicIva3     VARCHAR(10) COLLATE MSSQL NULL,
    Liva_ImpIva       MONEY NULL,
    Liva_ImpIva2      MONEY NULL,
    Liva_ImpIva3      MONEY NULL,
    Liva_AlicIvaRec   VARCHAR(10) COLLATE MSSQL NULL,
    Liva_ImpIvaRec    MONEY NULL,
    Liva_Exento       MONEY NULL,
    Liva_Ret_IBtos    MONEY NULL,
    Liva_Ret_Perc     MONEY NULL,
    CONSTRAINT PK_libroivacompras PRIMARY KEY (cuenta, tc, sucursal, numero, letra)
);

-- Columns of tables of other areas that the totals engine reads: a user's right to change
-- discounts and VAT rates on sales (Null: not set), and whether a task is exempt from VAT.
ALTER TABLE TA_USUARIOS ADD COLUMN V_Descuentos BIT NULL;
ALTER TABLE V_TA_TAREAS ADD COLUMN Exento BIT NOT NULL DEFAULT 0;
-- (end of section)
