// SQL Server through ODBC (FreeTDS). The system's SQL goes to the server unchanged.
#include "connstring.h"
#include "engine.h"

#include "platform/currency.h"
#include "platform/fieldtypes.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace platform::db {

// The provider's error number for an ODBC diagnostic, by its SQL state and native error, as
// the OLE DB provider for SQL Server reports them.
ErrorItem odbcErrorItem(const QString& state, int native, const QString& message) {
    using namespace code;
    ErrorItem it;
    it.source = QString::fromLatin1(kProviderSource);
    it.description = message;
    it.sqlState = state;
    it.nativeError = native;
    // FreeTDS's own numbers for a link that broke under a statement.
    const bool linkLost = state == QLatin1String("08S01") || state == QLatin1String("08003") || native == 20004 ||
                          native == 20006 || native == 20047;
    if (linkLost) {
        it.number = GeneralFailure;
        it.nativeError = NativeLostConnection;
    } else if (state.startsWith(QLatin1String("08"))) {
        it.number = GeneralFailure;
        if (native == 0 || native >= 20000) it.nativeError = NativeServerNotFound;
    } else if (state == QLatin1String("23000") || native == NativeDuplicateKey || native == NativeForeignKey ||
               native == NativeNotNull) {
        it.number = IntegrityViolation;
    } else if (state == QLatin1String("22001") || native == NativeTruncation) {
        it.number = DataOverflow;
    } else if (state == QLatin1String("42S02") || native == NativeInvalidObject) {
        it.number = TableNotFound;
    } else if (state.startsWith(QLatin1String("42")) || state.startsWith(QLatin1String("37"))) {
        it.number = CommandTextError;
    } else if (state.startsWith(QLatin1String("22"))) {
        it.number = -2147217913; // 80040E07: a value of the wrong type
    } else if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01")) {
        it.number = Timeout;
    } else {
        it.number = GeneralFailure;
    }
    return it;
}


namespace {

// Every diagnostic record of an ODBC handle, in order: the first is the one that counts, as in
// the provider's error collection ("The statement has been terminated." comes after 2627).
QList<ErrorItem> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    QList<ErrorItem> out;
    if (!handle) return out;
    for (SQLSMALLINT i = 1; i < 50; ++i) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[2048] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, message, SQLSMALLINT(sizeof message), &length);
        if (!SQL_SUCCEEDED(r)) break;
        out << odbcErrorItem(QString::fromLatin1(reinterpret_cast<const char*>(state), 5), int(native),
                       QString::fromUtf8(reinterpret_cast<const char*>(message)));
    }
    return out;
}

SQLHANDLE statementHandle(const QSqlQuery& q) {
    const QSqlResult* r = q.result();
    if (!r) return nullptr;
    const QVariant h = r->handle();
    return h.isValid() ? *static_cast<SQLHANDLE const*>(h.constData()) : nullptr;
}

// The failure of a query: the statement's own diagnostics, else what Qt reported.
DbFailure failureOf(const QSqlQuery& q) {
    QList<ErrorItem> items = diagnostics(SQL_HANDLE_STMT, statementHandle(q));
    if (items.isEmpty()) {
        const QSqlError e = q.lastError();
        items << odbcErrorItem(QString(), e.nativeErrorCode().toInt(), e.databaseText().isEmpty() ? e.text() : e.databaseText());
    }
    return DbFailure{items};
}

int typeFromMeta(QMetaType::Type t) {
    using namespace platform::adtype;
    switch (t) {
    case QMetaType::Bool: return Boolean;
    case QMetaType::Int:
    case QMetaType::UInt: return Integer;
    case QMetaType::Short:
    case QMetaType::UShort: return SmallInt;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return BigInt;
    case QMetaType::Double:
    case QMetaType::Float: return Double;
    case QMetaType::QDate: return DBDate;
    case QMetaType::QTime: return DBTime;
    case QMetaType::QDateTime: return DBTimeStamp;
    case QMetaType::QByteArray: return LongVarBinary;
    default: return VarWChar;
    }
}

ResultSet collect(QSqlQuery& q) {
    ResultSet rs;
    const QSqlRecord rec = q.record();
    for (int c = 0; c < rec.count(); ++c) {
        const QSqlField f = rec.field(c);
        FieldInfo fi;
        fi.name = f.name();
        fi.type = typeFromMeta(QMetaType::Type(f.metaType().id()));
        fi.definedSize = f.length() > 0 ? f.length() : 0;
        fi.baseTable = f.tableName();
        fi.baseColumn = f.name();
        rs.fields.append(fi);
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int c = 0; c < rec.count(); ++c) row.append(q.value(c));
        rs.rows.append(std::move(row));
    }
    return rs;
}

QVariant odbcBindable(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<platform::Currency>()) return v.value<platform::Currency>().toDouble();
    return v;
}

class OdbcEngine final : public Engine {
public:
    explicit OdbcEngine(const ConnectionTarget& target) {
        static QAtomicInt counter;
        name_ = QStringLiteral("cotiz-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DbFailure{{ErrorItem{code::GeneralFailure, 0,
                                       QStringLiteral("No está instalado el controlador ODBC de Qt (libqt6sql6-odbc)."),
                                       QStringLiteral("IM002"), QString::fromLatin1(kProviderSource)}}};
        }
        db.setDatabaseName(odbcConnectionString(target));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
        if (!db.open()) {
            const QSqlError e = db.lastError();
            ErrorItem it = odbcErrorItem(QStringLiteral("08001"), e.nativeErrorCode().toInt(),
                                   e.databaseText().isEmpty() ? e.text() : e.databaseText());
            it.description = QStringLiteral("No se pudo conectar con el servidor \"") + target.server +
                             QStringLiteral("\": ") + it.description;
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            name_.clear();
            throw DbFailure{{it}};
        }
    }
    ~OdbcEngine() override {
        if (name_.isEmpty()) return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }

    void execute(const QString& text, std::optional<ResultSet>* rows, long* affected) override {
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (!q.exec(text)) throw failureOf(q);
        long total = 0;
        do {
            if (q.isSelect()) {
                if (rows && !rows->has_value()) *rows = collect(q);
            } else if (q.numRowsAffected() > 0) {
                total += q.numRowsAffected();
            }
        } while (q.nextResult());
        if (affected) *affected = total;
        // A later statement of the batch that failed shows only here.
        if (q.lastError().isValid()) throw failureOf(q);
    }

    long executeBound(const QString& sql, const QVariantList& values) override {
        QSqlQuery q(db());
        if (!q.prepare(sql)) throw failureOf(q);
        for (const auto& v : values) q.addBindValue(odbcBindable(v));
        if (!q.exec()) throw failureOf(q);
        return q.numRowsAffected();
    }

    void callProcedure(const QString& name, QList<Parameter>& params, std::optional<ResultSet>* rows) override {
        QStringList marks;
        for (int i = 0; i < params.size(); ++i)
            if (params[i].Direction != direction::ReturnValue) marks << QStringLiteral("?");
        const bool hasReturn = std::any_of(params.begin(), params.end(),
                                           [](const Parameter& p) { return p.Direction == direction::ReturnValue; });
        QSqlQuery q(db());
        const QString call = QStringLiteral("{") + (hasReturn ? QStringLiteral("? = ") : QString()) +
                             QStringLiteral("CALL ") + name + QLatin1Char('(') + marks.join(QLatin1Char(',')) +
                             QStringLiteral(")}");
        if (!q.prepare(call)) throw failureOf(q);
        int index = 0;
        for (const auto& p : params) {
            const QSql::ParamType type = p.Direction == direction::Input         ? QSql::In
                                         : p.Direction == direction::InputOutput ? QSql::InOut
                                                                                 : QSql::Out;
            QVariant v = p.Direction == direction::Input || p.Direction == direction::InputOutput
                             ? odbcBindable(p.Value)
                             : QVariant(QMetaType(QMetaType::Double));
            q.bindValue(index++, v, type);
        }
        if (!q.exec()) throw failureOf(q);
        if (q.isSelect() && rows) *rows = collect(q);
        index = 0;
        for (auto& p : params) {
            if (p.Direction != direction::Input) p.Value = q.boundValue(index);
            ++index;
        }
    }

    void begin() override { execute(QStringLiteral("BEGIN TRANSACTION"), nullptr, nullptr); }
    void commit() override { execute(QStringLiteral("COMMIT TRANSACTION"), nullptr, nullptr); }
    void rollback() override { execute(QStringLiteral("ROLLBACK TRANSACTION"), nullptr, nullptr); }

    QStringList tableNames(bool views) override {
        QStringList out = db().tables(QSql::Tables);
        if (views) out += db().tables(QSql::Views);
        return out;
    }
    QList<FieldInfo> columns(const QString& table) override {
        QList<FieldInfo> out;
        const QSqlRecord rec = db().record(table);
        for (int c = 0; c < rec.count(); ++c) {
            const QSqlField f = rec.field(c);
            FieldInfo fi;
            fi.name = f.name();
            fi.type = typeFromMeta(QMetaType::Type(f.metaType().id()));
            fi.definedSize = f.length();
            fi.baseTable = table;
            fi.baseColumn = f.name();
            out << fi;
        }
        return out;
    }
    QStringList primaryKey(const QString& table) override {
        QStringList out;
        const auto idx = db().primaryIndex(table);
        for (int i = 0; i < idx.count(); ++i) out << idx.fieldName(i);
        return out;
    }
    void setDefaultDatabase(const QString& database) override {
        execute(QStringLiteral("USE ") + quoteIdentifier(database), nullptr, nullptr);
    }
    void setTimeout(int) override {}
    QString quoteIdentifier(const QString& name) const override {
        return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
    }

private:
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    QString name_;
};

} // namespace

std::unique_ptr<Engine> openOdbc(const ConnectionTarget& target) { return std::make_unique<OdbcEngine>(target); }

} // namespace platform::db
