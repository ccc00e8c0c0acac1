-- Local statistics database: the settings that start-up and the central-server connection
-- read and write (command time-out "TimeOut" in group "BaseDeDatos"; the central server's
-- login keys "grServer", "grdbname", "gruser", "grpass" and their fall-back set in group
-- "DATOS"). Same layout as the company's TA_CONFIGURACION; its store never filters by group.
--
-- SQL Server type vocabulary for the embedded engine; text columns are COLLATE MSSQL.

CREATE TABLE TA_CONFIGURACION (
    CLAVE           VARCHAR(100)  COLLATE MSSQL NOT NULL,
    GRUPO           VARCHAR(50)   COLLATE MSSQL NOT NULL DEFAULT 'DATOS',
    VALOR           VARCHAR(255)  COLLATE MSSQL NULL,
    ValorAux        VARCHAR(4000) COLLATE MSSQL NULL,
    PoliticaNegocio BIT NOT NULL DEFAULT 0,
    CONSTRAINT PK_TA_CONFIGURACION PRIMARY KEY (CLAVE, GRUPO)
);
