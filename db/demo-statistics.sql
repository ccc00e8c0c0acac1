-- Demo data of the local statistics database, loaded after statistics.sql by the run script:
-- the command time-out and the login of the group's central server (database "CENTRAL" on
-- the embedded server, the database name doubling as login user and password). The fall-back
-- set of keys is left out: it is written with its defaults when the first set fails.

INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES
    ('TIMEOUT', 'BaseDeDatos', '120'),
    ('GRSERVER', 'DATOS', 'sqlite:demo'),
    ('GRDBNAME', 'DATOS', 'CENTRAL'),
    ('GRUSER', 'DATOS', 'CENTRAL'),
    ('GRPASS', 'DATOS', 'CENTRAL');
