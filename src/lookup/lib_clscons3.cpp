/*
 * Builds one SELECT for a lookup and runs the list or tree dialog with it. ConsultaSearch passes
 * through construirSentencia, which takes a whole statement as given and fills a table name from
 * the definitions file or from consultaPorDefecto. It then goes to mostrarLista or mostrarArbol
 * and ends in finDeConsulta. Options and settings go into the dialog through its fields, and its
 * results come back into Valores, Cantidades and ValorDevuelto. Checks and CampoDevuelto are
 * cleared after each lookup. lista fills the same dialog from plain texts instead of a query.
 */
#include "lib_clscons3.h"

#include "dialogos.h"
#include "sqlconsulta.h"

#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/blanks.h"
#include "platform/cp1252.h"
#include "platform/error.h"
#include "platform/operator.h"
#include "platform/pasos.h"
#include "platform/utiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// The service goes on past a step that fails: creation past a setting that cannot be read, a
// lookup past a column list, a dialog or a file that cannot be had.
void paso(const std::function<void()>& step) {
    // Every step runs on its own, so a setting that fails leaves its member at its default and the
    // steps after it still run.
    platform::pasosSinAviso()(step);
}

QVariant nivelStock(const QString& clave) {
    const QString text = ModGlobal::Cfg(clave);
    // An empty setting gives the number 0, and any other text is kept as it stands.
    return text.isEmpty() ? QVariant(0) : QVariant(text);
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3() {
    // Each setting is read in its own step, so one that fails does not keep the others from being
    // read.
    paso([this] { MuestraStock = ModGlobal::Cfg(QStringLiteral("MostrarStockenConsultas")); });
    paso([this] { StkNivel1 = nivelStock(QStringLiteral("Stk_Nivel1")); });
    paso([this] { StkNivel2 = nivelStock(QStringLiteral("Stk_Nivel2")); });
    paso([this] { StkNivel3 = nivelStock(QStringLiteral("Stk_Nivel3")); });
    paso([this] { StkNivel4 = nivelStock(QStringLiteral("Stk_Nivel4")); });
    paso([this] {
        usaConsultaLike_ = ModGlobal::Cfg(QStringLiteral("UsaConsultaLike"))
                               .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
}

namespace {

bool igual(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
bool contiene(const QString& text, const char* what) {
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// The default builder asks the table for its columns by name; anything that is not a plain
// (possibly qualified or bracketed) name is not sent.
bool esNombreDeTabla(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.#\\[\\]]+$"));
    return re.match(name).hasMatch();
}

int limiteDeFilas(Utiles& util) {
    qint64 n = 0;
    // A setting that fails or reads as 0 leaves n at 0, which gives 1000 rows. A setting of "250"
    // gives SELECT TOP 250.
    paso([&] { n = util.TextoAEntero(ModGlobal::Cfg(QStringLiteral("TopConsArt"))); });
    return n == 0 ? 1000 : int(n);
}

} // namespace

Lib_ClsCons3::~Lib_ClsCons3() = default;

Utiles& Lib_ClsCons3::util() {
    if (!util_) util_ = std::make_unique<Utiles>();
    return *util_;
}

void Lib_ClsCons3::ConsultaSearch(const QString& sql, QStringList* devueltos, const QString& Clave,
                                  QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional,
                                  bool TreeView, const QString& ValoresDefault) {
    const std::optional<QString> sentencia = construirSentencia(sql, CampoBusqueda, Where, SentenciaOpcional);
    if (!sentencia) {
        paso([] {
            platform::msgBox(QStringLiteral("Debe configurar la consulta para esta tabla"),
                             platform::mb::OKOnly | platform::mb::Information,
                             QStringLiteral("Aviso al operador"));
        });
        // The refused lookup still resets the results and Checks, so a caller gets no choice from
        // an earlier lookup.
        ValorDevuelto = QString();
        Checks = false;
        finDeConsulta(devueltos);
        return;
    }
    if (TreeView)
        mostrarArbol(*sentencia);
    else
        mostrarLista(*sentencia, devueltos, Clave, CampoBusqueda, ValoresDefault);
    finDeConsulta(devueltos);
}

std::optional<QString> Lib_ClsCons3::construirSentencia(const QString& sql, QString& CampoBusqueda,
                                                        QString& Where, const QString& SentenciaOpcional) {
    const QString where = platform::trimBlanks(Where);
    // A single character is left as it is. A longer condition is put in parentheses unless it
    // already opens with one, so "a=1" becomes " (a=1) ".
    if (where.size() > 1 && !where.startsWith(QLatin1Char('(')))
        Where = QStringLiteral(" (") + Where + QStringLiteral(") ");
    const int n = limiteDeFilas(util());
    const QString top = QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ');

    // A whole statement is run without the row limit. Only the caller's condition is appended,
    // with WHERE added when it lacks the word.
    if (contiene(sql, "SELECT")) {
        QString sentencia = sql;
        if (contiene(sentencia, "V_MA_ARTICULOS"))
            sentencia = util().ReemplazaTexto(sentencia, QStringLiteral("V_MA_ARTICULOS"),
                                              QStringLiteral("VT_MA_ARTICULOS"));
        if (!platform::trimBlanks(Where).isEmpty()) {
            if (!contiene(Where, "WHERE")) Where = QStringLiteral(" WHERE ") + Where;
            sentencia += Where;
        }
        return sentencia;
    }
    if (!gUsarMascarasConsultas) return consultaPorDefecto(sql, CampoBusqueda, Where, n, SentenciaOpcional);

    // A missing or unreadable definitions file is taken as one without this table: the
    // default builder still gives a working statement.
    std::optional<RegConsulta> reg;
    paso([&] { reg = RegConsulta::buscar(gRutaMascaraConsultas, sql); });
    // Once a definition is found it is kept in reg_.
    if (!reg) return consultaPorDefecto(sql, CampoBusqueda, Where, n, SentenciaOpcional);
    reg_ = *reg;

    QString tabla = reg_.tablaLimpia();
    QString campos =
        platform::trimBlanks(util().Reemplaza(reg_.Campos, QStringLiteral("|"), QStringLiteral(",")));
    if (campos.startsWith(QLatin1Char(','))) campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(','))) campos.chop(1);
    if (campos.isEmpty()) campos = QStringLiteral("*");
    if (CampoBusqueda.isEmpty()) {
        const qsizetype coma = campos.indexOf(QLatin1Char(','));
        // A single field, or "*", has no comma, so no search column can be taken from it and the
        // lookup is refused.
        if (coma < 0) return std::nullopt;
        CampoBusqueda = campos.left(coma);
    }
    QString condicion = quitaRelleno(reg_.Condicion);
    // The definition's own condition wins over the caller's Where, which is used only when the
    // definition has none.
    if (condicion.isEmpty() && !platform::trimBlanks(Where).isEmpty()) condicion = Where;
    if (igual(tabla, QStringLiteral("VT_PROVEEDORES")) || igual(tabla, QStringLiteral("VT_CLIENTES"))) {
        if (condicion.isEmpty()) condicion = QStringLiteral("Dada_De_Baja = 0");
    } else if (igual(tabla, QStringLiteral("V_MA_ARTICULOS"))) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (condicion.isEmpty()) condicion = QStringLiteral("SUSPENDIDO = 0");
    }
    const QString w = platform::trimBlanks(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE ");
    if (!CampoBusqueda.isEmpty())
        return top + campos + QStringLiteral(" FROM ") + tabla + QStringLiteral("  with(nolock) ") + w +
               condicion + QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return top + campos + QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock) ") + w + condicion;
}

QString Lib_ClsCons3::consultaPorDefecto(const QString& sql, QString& CampoBusqueda, const QString& Where,
                                         int n, const QString& SentenciaOpcional) {
    // A caller's statement replaces everything built here; the row limit and Where are not added
    // to it.
    if (!SentenciaOpcional.isEmpty()) return SentenciaOpcional;
    QString campos;
    // The search column as the ORDER BY names it.
    QString orden;
    if (igual(sql, QStringLiteral("V_TA_Unidad"))) {
        campos = QStringLiteral("Descripcion,IdUnidad,");
        CampoBusqueda = QStringLiteral("IdUnidad");
    } else if (igual(sql, QStringLiteral("V_TA_DEPOSITO"))) {
        campos = QStringLiteral("Descripcion,Unidad,IdDeposito,");
        CampoBusqueda = QStringLiteral("IdDeposito");
    } else if (igual(sql, QStringLiteral("V_TA_STATUS"))) {
        campos = QStringLiteral("Descripcion,Tipo,CodigoEstado,");
        CampoBusqueda = QStringLiteral("CodigoEstado");
    } else if (esNombreDeTabla(platform::trimBlanks(sql))) {
        // These two views keep their key and timestamp columns in the list.
        const bool tomaClaves =
            igual(sql, QStringLiteral("v_mv_mutuales")) || igual(sql, QStringLiteral("V_MV_TROPA_STOCK"));
        Recordset rs;
        // The column list is built from the table's own names, so they go in brackets where they
        // are not plain words ("Fecha HASTA"); the search column keeps the plain name.
        bool ordenDeLaTabla = false;
        paso([&] {
            // Only one row is asked for, since only the column names and order are needed.
            ModGlobal::gDB.AbrirRecordset(QStringLiteral("select top 1 * from ") + sql, rs, nullptr, 0, 1);
            for (const platform::db::FieldInfo& info : rs.fieldInfos()) {
                const QString& nombre = info.name;
                const bool clave = igual(nombre, QStringLiteral("ID")) ||
                                   igual(nombre, QStringLiteral("FECHAHORA_MODIFICACION")) ||
                                   igual(nombre, QStringLiteral("FECHAHORA_GRABACION"));
                // Each column that passes this check is prepended with a trailing comma, so the
                // list ends in reverse order with one comma to chop.
                if (clave && !tomaClaves) continue;
                const bool descriptiva = igual(nombre, QStringLiteral("DESCRIPCION")) ||
                                         igual(nombre, QStringLiteral("NOMBRE")) ||
                                         igual(nombre, QStringLiteral("DETALLE"));
                // The first kept column always becomes the search column, and a later key or
                // descriptive one replaces it. With ID, Codigo, Descripcion, Precio, ID is
                // skipped, Codigo and then Descripcion are taken, and the columns are
                // "Precio,Descripcion,Codigo".
                if (clave || descriptiva || campos.isEmpty()) {
                    CampoBusqueda = nombre;
                    ordenDeLaTabla = true;
                }
                campos = SqlConsulta::nombreCampo(nombre) + QLatin1Char(',') + campos;
            }
        });
        paso([&] { ModGlobal::gDB.CierraRecordset(rs); });
        // Columns that failed to read leave the search column as the caller's, unbracketed.
        if (ordenDeLaTabla) orden = SqlConsulta::nombreCampo(CampoBusqueda);
    }
    if (platform::trimBlanks(campos).isEmpty())
        campos = QStringLiteral(" * ");
    else
        campos.chop(1);
    // Where comes here already put in parentheses by construirSentencia, so it needs only WHERE in
    // front of it.
    const QString condicion = QLatin1Char(' ') + Where;
    const QString w = platform::trimBlanks(condicion).isEmpty() ? QString() : QStringLiteral(" WHERE ");
    QString sentencia = QStringLiteral("SELECT TOP ") + QString::number(n) + QLatin1Char(' ') + campos +
                        QStringLiteral(" FROM ") + sql + w + condicion;
    // Without a search column an ORDER BY with nothing after it would not run.
    if (!platform::trimBlanks(CampoBusqueda).isEmpty())
        sentencia += QStringLiteral(" ORDER BY ") + (orden.isEmpty() ? CampoBusqueda : orden);
    return sentencia;
}

void Lib_ClsCons3::mostrarLista(const QString& sentencia, QStringList* devueltos, const QString& Clave,
                                const QString& CampoBusqueda, const QString& ValoresDefault) {
    std::unique_ptr<ConsultaDialogo> frm = crearConsultaDialogo();
    frm->StkNivel1 = StkNivel1;
    frm->StkNivel2 = StkNivel2;
    frm->StkNivel3 = StkNivel3;
    frm->StkNivel4 = StkNivel4;
    frm->MuestraStock = MuestraStock;
    frm->CfgUsaConsultaLIKE = usaConsultaLike_;
    // When the statement has no ORDER BY of its own, the dialog sorts the list itself.
    frm->OrdenarPorLwv = !contiene(sentencia, "ORDER BY");
    frm->FiltroInicial = Clave;
    frm->CampoBusqueda = CampoBusqueda;
    // The main connection's string is kept on this object, so later lookups reuse it.
    if (gConnString.isEmpty()) gConnString = ModGlobal::gDB.gConnString;
    frm->sql = sentencia;
    frm->gConnString = gConnString;
    frm->CampoDevuelto = CampoDevuelto;
    frm->CheckBoxes = Checks;
    frm->UsaCantidades = UsaCantidades;
    frm->ValoresDefault = ValoresDefault;
    // The results are emptied before the dialog shows, so a lookup that fails leaves them empty
    // rather than holding an earlier lookup's results.
    Valores.clear();
    Cantidades.clear();
    frm->CmpsDevueltos.reset();
    frm->Valores.reset();
    frm->Cantidades.reset();
    // The dialog gets its own copy of the caller's list; finDeConsulta empties the caller's list
    // afterwards.
    if (devueltos) frm->CmpsDevueltos = *devueltos;
    paso([&] { frm->mostrar(); });
    Checks = false;
    Valores = frm->Valores.value_or(QVariantList());
    Cantidades = frm->Cantidades.value_or(QVariantList());
    // Nothing chosen, or a dialog that failed, gives the empty text rather than an invalid value.
    ValorDevuelto = frm->ValorDevuelto.isValid() ? frm->ValorDevuelto : QVariant(QString());
    frm->CampoDevuelto.clear();
    frm->Valores.reset();
    frm->Cantidades.reset();
    paso([&] { frm->descargar(); });
}

void Lib_ClsCons3::mostrarArbol(const QString& sentencia) {
    std::unique_ptr<ConsultaArbolDialogo> frm = crearConsultaArbolDialogo();
    frm->sql = sentencia;
    frm->CampoDevuelto = CampoDevuelto;
    frm->CheckBoxes = Checks;
    Valores.clear();
    paso([&] { frm->mostrar(); });
    ValorDevuelto = frm->ValorDevuelto.isValid() ? frm->ValorDevuelto : QVariant(QString());
    // The tree returns texts; they are stored in Valores as variants.
    for (const QString& v : frm->Valores.value_or(QStringList()))
        Valores.append(v);
    Checks = false;
    paso([&] { frm->descargar(); });
}

void Lib_ClsCons3::finDeConsulta(QStringList* devueltos) {
    CampoDevuelto.clear();
    if (devueltos) devueltos->clear();
}

// ---------------------------------------------------------------- plain lists

namespace {

QStringList opciones(const QVariantList& Opc) {
    QVariantList items = Opc;
    // When the first element is itself a list, its elements are the options and the other elements
    // are ignored.
    if (!Opc.isEmpty() &&
        (Opc.first().typeId() == QMetaType::QVariantList || Opc.first().typeId() == QMetaType::QStringList))
        items = Opc.first().toList();
    QStringList out;
    for (const QVariant& v : items)
        out << v.toString();
    return out;
}

} // namespace

void Lib_ClsCons3::CheckOpciones(const QString& Titulo, const QVariant&, const QVariantList& Opc) {
    lista(Lista::Checks, Titulo, opciones(Opc));
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QVariantList& Opc) {
    return lista(Lista::Menu, Titulo, opciones(Opc));
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                           const QVariant&) {
    if (!ModGlobal::ExisteArchivo(QueArchivo)) {
        platform::msgBox(QStringLiteral("No existe el archivo ") + QueArchivo +
                             QStringLiteral(" que desea consultar consulta "),
                         platform::mb::OKOnly, QCoreApplication::applicationName());
        return QString();
    }
    QStringList lineas;
    paso([&] {
        QFile file(QueArchivo);
        if (!file.open(QIODevice::ReadOnly)) return;
        QString texto = platform::fromCp1252(file.readAll());
        // Windows and old Mac line ends both become '\n'. "a\r\nb\r\n" gives the lines "a" and
        // "b", and an empty file gives no lines.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // A final line end closes the last line; it does not open another.
        if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
        if (!texto.isEmpty()) lineas = texto.split(QLatin1Char('\n'));
    });
    return lista(Lista::Archivo, Titulo, lineas);
}

QString Lib_ClsCons3::lista(Lista tipo, const QString& Titulo, const QStringList& textos) {
    std::unique_ptr<ConsultaDialogo> frm = crearConsultaDialogo();
    const bool checks = tipo == Lista::Checks;
    frm->sql.clear();
    // A dialog that cannot load still gets the fields below and is shown.
    paso([&] { frm->cargar(); });
    frm->OrdenarPorLwv = true;
    frm->sql.clear();
    frm->gConnString.clear();
    frm->CampoDevuelto = Titulo;
    frm->CheckBoxes = checks;
    QList<FilaConsulta> filas;
    qsizetype ancho = Titulo.size();
    for (const QString& texto : textos) {
        if (checks)
            filas.append({texto.mid(1), texto.startsWith(QLatin1Char('1'))});
        else
            filas.append({texto, false});
        // The width counts whole texts, mark included, and takes the longest of them or the title.
        ancho = std::max(ancho, texto.size());
    }
    QString elegido;
    paso([&] {
        frm->llenarLista(Titulo, filas);
        // The width is 120 twips per character, so 30 characters give 3600, capped at the screen
        // width. The 64-bit product cannot overflow before that cap.
        const qint64 twips = qint64(ancho) * 120;
        const int pantalla = frm->anchoPantalla();
        frm->fijarAncho(twips < pantalla ? int(twips) : pantalla);
        frm->mostrar();
        if (checks)
            Valores = frm->Valores.value_or(QVariantList());
        else
            elegido = frm->ValorDevuelto.toString();
    });
    paso([&] { frm->descargar(); });
    return elegido;
}

namespace ModGlobal {

Lib_ClsCons3& gConsultas() {
    // Never destroyed, like the database instances: nothing is released before the end.
    static Lib_ClsCons3& instance = *new Lib_ClsCons3;
    return instance;
}

} // namespace ModGlobal
