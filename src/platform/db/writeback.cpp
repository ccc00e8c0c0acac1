#include "writeback.h"

#include "selectlist.h"

#include <QHash>

#include <map>
#include <optional>

namespace platform::db {

namespace {

// What one result column of a query reads: a column of a table, or why it reads none.
struct Base {
    ObjectName table;
    QString column; // empty: never written
    QString why;
    bool outer = false; // the table is read on the outer side of an outer join
};

Base none(const QString& why) {
    return Base{{}, {}, why, false};
}

QString expressionWhy() {
    return QStringLiteral("es una expresión, no una columna de una tabla");
}
QString unknownWhy() {
    return QStringLiteral("no se sabe qué columna de qué tabla lee");
}

// The columns a source gives, by name, and what each reads; names unknown for a derived
// table or a function.
struct SourceColumns {
    const SelectSource* source = nullptr;
    std::optional<QStringList> names;
    std::vector<Base> bases;
    QString why; // why its columns are never written, when they are not
};

int indexOf(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The source a qualifier names: its alias, or its table's name (and schema, when written) when
// it has no alias.
bool named(const SelectSource& s, const QStringList& qualifier) {
    if (qualifier.isEmpty()) return false;
    const QString& last = qualifier.last();
    if (!s.alias.isEmpty()) return qualifier.size() == 1 && s.alias.compare(last, Qt::CaseInsensitive) == 0;
    if (s.kind != SelectSource::Kind::Object || s.object.name.compare(last, Qt::CaseInsensitive) != 0)
        return false;
    if (qualifier.size() >= 2 && !s.object.schema.isEmpty() &&
        s.object.schema.compare(qualifier[qualifier.size() - 2], Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

class Resolver {
public:
    explicit Resolver(Engine& engine) : engine_(engine) {}

    // The result columns of `sql`, in order; nothing when how many cannot be told.
    // Names inside a view's query that leave out database or schema are the view's own.
    std::optional<std::vector<Base>> columnsOf(const QString& sql, int depth, const ObjectName& within = {}) {
        const std::optional<SelectList> select = readSelectList(sql);
        if (!select) return std::nullopt;
        std::vector<SourceColumns> sources;
        std::vector<SelectSource> inView = select->sources;
        for (SelectSource& s : inView) {
            if (s.kind != SelectSource::Kind::Object) continue;
            if (s.object.database.isEmpty()) s.object.database = within.database;
            if (s.object.schema.isEmpty()) s.object.schema = within.schema;
        }
        for (const SelectSource& s : inView)
            sources.push_back(sourceColumns(s, depth));
        QString why;
        if (select->grouped) why = QStringLiteral("la consulta agrupa filas");
        if (!select->sourcesRead) why = unknownWhy();
        std::vector<Base> out;
        for (const SelectItem& item : select->items) {
            if (item.kind == SelectItem::Kind::Expression) {
                out.push_back(none(expressionWhy()));
                continue;
            }
            if (!select->sourcesRead) {
                if (item.kind == SelectItem::Kind::Star) return std::nullopt;
                out.push_back(none(why));
                continue;
            }
            if (item.kind == SelectItem::Kind::Star) {
                bool any = false;
                for (const SourceColumns& s : sources) {
                    if (!item.qualifier.isEmpty() && !named(*s.source, item.qualifier)) continue;
                    if (!s.names) return std::nullopt;
                    out.insert(out.end(), s.bases.begin(), s.bases.end());
                    any = true;
                }
                if (!any) return std::nullopt;
                continue;
            }
            out.push_back(column(sources, item));
        }
        if (!why.isEmpty())
            for (Base& b : out)
                if (!b.column.isEmpty()) b = none(why);
        return out;
    }

    // What the catalogue says of a table or view, asked once per resolution.
    const CatalogObject& describe(const ObjectName& name) {
        const QString k = key(name);
        if (const auto it = catalog_.find(k); it != catalog_.end()) return it->second;
        return catalog_.emplace(k, engine_.describe(name)).first->second;
    }

    // How many times each base table is read, through views too.
    const QHash<QString, int>& reads() const { return reads_; }
    // One key for the names of one object ("T" and "dbo.T" on the embedded engine).
    QString key(const ObjectName& name) const { return engine_.objectSql(name).toLower(); }

private:
    // A plain column: found in the one source that has it (the one its qualifier names).
    static Base column(const std::vector<SourceColumns>& sources, const SelectItem& item) {
        const SourceColumns* found = nullptr;
        const SourceColumns* opaque = nullptr; // a source whose columns are not known
        int at = -1;
        for (const SourceColumns& s : sources) {
            if (!item.qualifier.isEmpty() && !named(*s.source, item.qualifier)) continue;
            if (!s.names) {
                opaque = &s;
                continue;
            }
            const int i = indexOf(*s.names, item.column);
            if (i < 0) continue;
            if (found) return none(unknownWhy()); // in two sources: SQL would not say which
            found = &s;
            at = i;
        }
        if (found && !opaque) return found->bases[size_t(at)];
        if (opaque && !found) return none(opaque->why.isEmpty() ? unknownWhy() : opaque->why);
        return none(unknownWhy());
    }

    SourceColumns sourceColumns(const SelectSource& s, int depth) {
        SourceColumns out;
        out.source = &s;
        if (s.kind == SelectSource::Kind::Derived) {
            out.why = QStringLiteral("viene de una consulta entre paréntesis");
            return out;
        }
        if (s.kind != SelectSource::Kind::Object) {
            out.why = QStringLiteral("viene de una función o de una variable, no de una tabla");
            return out;
        }
        const CatalogObject& object = describe(s.object);
        switch (object.kind) {
        case CatalogObject::Kind::Missing:
            out.why = QStringLiteral("no se encuentra la tabla o vista ") + s.object.text();
            return out;
        case CatalogObject::Kind::Table:
            out.names = object.columns;
            for (const QString& c : object.columns)
                out.bases.push_back(Base{s.object, c, {}, s.outer});
            ++reads_[key(s.object)];
            return out;
        case CatalogObject::Kind::View:
            break;
        }
        out.names = object.columns;
        const QString why = QStringLiteral("la vista ") + s.object.text() +
                            QStringLiteral(" no lo lee de una sola columna de una tabla");
        std::optional<std::vector<Base>> inner;
        // A view over itself, or views nested beyond reason, are not followed.
        if (const auto view = readViewDefinition(object.definition); view && depth < 16)
            inner = columnsOf(view->select, depth + 1, s.object);
        if (inner && inner->size() == size_t(object.columns.size())) {
            out.bases = std::move(*inner);
            for (Base& b : out.bases) {
                if (b.column.isEmpty()) b.why = why;
                b.outer = b.outer || s.outer;
            }
        } else {
            for (qsizetype i = 0; i < object.columns.size(); ++i)
                out.bases.push_back(none(why));
        }
        return out;
    }

private:
    Engine& engine_;
    std::map<QString, CatalogObject> catalog_; // references stay good as it grows
    QHash<QString, int> reads_;
};

} // namespace

WriteTargets resolveWriteTargets(Engine& engine, const QString& sql, const QList<FieldInfo>& fields) {
    WriteTargets out;
    out.fields.resize(size_t(fields.size()));
    Resolver resolver(engine);
    const std::optional<std::vector<Base>> bases = resolver.columnsOf(sql, 0);
    if (!bases || bases->size() != size_t(fields.size())) {
        const QString why = readSelectList(sql)
                                ? unknownWhy()
                                : QStringLiteral("la sentencia no es una sola consulta de tablas");
        for (FieldTarget& f : out.fields)
            f.why = why;
        return out;
    }
    for (size_t i = 0; i < bases->size(); ++i) {
        const Base& b = (*bases)[i];
        FieldTarget& f = out.fields[i];
        if (b.column.isEmpty()) {
            f.why = b.why;
            continue;
        }
        if (resolver.reads().value(resolver.key(b.table)) > 1) {
            f.why = QStringLiteral("la tabla ") + b.table.text() + QStringLiteral(" se lee más de una vez");
            continue;
        }
        int t = 0;
        while (t < int(out.tables.size()) && !(out.tables[size_t(t)].name == b.table))
            ++t;
        if (t == int(out.tables.size()))
            out.tables.push_back(TargetTable{b.table, resolver.describe(b.table), b.outer});
        f.table = t;
        f.column = b.column;
        f.quoted = engine.quoteIdentifier(b.column);
        f.key = out.tables[size_t(t)].catalog.key.contains(b.column, Qt::CaseInsensitive);
        for (size_t j = 0; j < i && !f.twin; ++j)
            f.twin =
                out.fields[j].table == t && out.fields[j].column.compare(f.column, Qt::CaseInsensitive) == 0;
        out.twins = out.twins || f.twin;
    }
    return out;
}

} // namespace platform::db
