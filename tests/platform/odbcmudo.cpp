// An ODBC driver that connects but cannot say which database it reached (SQLGetInfo of the DBMS
// name fails with a message of its own): enough of the API for unixODBC to load it by its path.
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <cstring>

namespace {

bool fallo = false;
const char* const kMensaje = "El controlador no sabe a qué base llegó";

void copiar(const char* texto, SQLCHAR* destino, SQLSMALLINT espacio, SQLSMALLINT* largo) {
    if (destino && espacio > 0) {
        std::strncpy(reinterpret_cast<char*>(destino), texto, size_t(espacio));
        destino[espacio - 1] = 0;
    }
    if (largo) *largo = SQLSMALLINT(std::strlen(texto));
}

} // namespace

extern "C" {

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT, SQLHANDLE, SQLHANDLE* out) {
    *out = std::calloc(1, 16);
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE h) {
    std::free(h);
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) {
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLDriverConnect(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR* out, SQLSMALLINT espacio,
                                   SQLSMALLINT* largo, SQLUSMALLINT) {
    copiar("", out, espacio, largo);
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLDisconnect(SQLHDBC) {
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetInfo(SQLHDBC, SQLUSMALLINT info, SQLPOINTER valor, SQLSMALLINT espacio, SQLSMALLINT* largo) {
    if (info == SQL_DBMS_NAME) {
        fallo = true;
        return SQL_ERROR;
    }
    copiar(info == SQL_DRIVER_ODBC_VER ? "03.00" : "", static_cast<SQLCHAR*>(valor), espacio, largo);
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE, SQLSMALLINT registro, SQLCHAR* estado, SQLINTEGER* nativo,
                                SQLCHAR* mensaje, SQLSMALLINT espacio, SQLSMALLINT* largo) {
    if (registro != 1 || !fallo) return SQL_NO_DATA;
    if (estado) std::memcpy(estado, "HY000", 6);
    if (nativo) *nativo = 77;
    copiar(kMensaje, mensaje, espacio, largo);
    return SQL_SUCCESS;
}
SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLSMALLINT campo, SQLPOINTER valor,
                                  SQLSMALLINT, SQLSMALLINT*) {
    if (campo != SQL_DIAG_NUMBER) return SQL_NO_DATA;
    *static_cast<SQLINTEGER*>(valor) = fallo ? 1 : 0;
    return SQL_SUCCESS;
}
// The driver manager asks through this one; each record is handed over once.
SQLRETURN SQL_API SQLError(SQLHENV, SQLHDBC d, SQLHSTMT, SQLCHAR* estado, SQLINTEGER* nativo, SQLCHAR* mensaje,
                           SQLSMALLINT espacio, SQLSMALLINT* largo) {
    const SQLRETURN r = SQLGetDiagRec(SQL_HANDLE_DBC, d, 1, estado, nativo, mensaje, espacio, largo);
    fallo = false;
    return r;
}

} // extern "C"
