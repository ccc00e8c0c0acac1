-- A group company database: the target of the replication of table changes. It holds the
-- tables that the group settings list (the rates and the settings), with the same columns as
-- the company's, since the copy lists the target's columns and reads them from the company.
-- TA_USUARIOS is here because opening the target connection asks whether the application user
-- is an administrator of this database.
--
-- SQL Server type vocabulary for the embedded engine; text columns are COLLATE MSSQL.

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

CREATE TABLE TA_CONFIGURACION (
    CLAVE           VARCHAR(100)  COLLATE MSSQL NOT NULL,
    GRUPO           VARCHAR(50)   COLLATE MSSQL NOT NULL DEFAULT 'DATOS',
    VALOR           VARCHAR(255)  COLLATE MSSQL NULL,
    ValorAux        VARCHAR(4000) COLLATE MSSQL NULL,
    PoliticaNegocio BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_TA_CONFIGURACION PRIMARY KEY (CLAVE, GRUPO)
);

CREATE TABLE TA_MONEDAS (
    CODIGO      VARCHAR(4)  COLLATE MSSQL NOT NULL,
    DESCRIPCION VARCHAR(50) COLLATE MSSQL NULL,
    CONSTRAINT PK_TA_MONEDAS PRIMARY KEY (CODIGO)
);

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
