-- The group's central server database: the rates of every day, and the stored procedure
-- sp_ObtenerCotizacion that hands today's rates to the companies.
--
-- On the embedded engine a stored procedure is a row of sys_procedures: one SELECT whose named
-- parameters (:Fecha, the procedure's parameter names without "@") take the input values and
-- whose result columns, named like the output parameters (Moneda2 ...), fill the outputs from
-- the first row. SQL Server type vocabulary; text columns are COLLATE MSSQL.

-- Rates per day, per unit of the foreign currency in local currency: Moneda2 the dollar,
-- Moneda3 the euro, Moneda4 the real, Moneda5 a spare currency (not used by the companies).
CREATE TABLE COTIZACIONES_CENTRAL (
    FECHA   DATETIME NOT NULL,
    Moneda2 FLOAT NULL DEFAULT 0,
    Moneda3 FLOAT NULL DEFAULT 0,
    Moneda4 FLOAT NULL DEFAULT 0,
    Moneda5 FLOAT NULL DEFAULT 0,
    CONSTRAINT PK_COTIZACIONES_CENTRAL PRIMARY KEY (FECHA)
);

CREATE TABLE sys_procedures (
    name TEXT PRIMARY KEY COLLATE MSSQL,
    body TEXT
);

-- sp_ObtenerCotizacion @Fecha (in), @Moneda2 .. @Moneda5 (out): the latest rates on or before
-- the given date and time. No row when the table holds nothing that early: the outputs are Null.
INSERT INTO sys_procedures (name, body) VALUES ('sp_ObtenerCotizacion',
'SELECT Moneda2, Moneda3, Moneda4, Moneda5 FROM COTIZACIONES_CENTRAL WHERE FECHA <= :Fecha ORDER BY FECHA DESC LIMIT 1');
