#pragma once

#include <QString>

namespace platform::db {

// A table or view as a statement names it, up to database.schema.name, each part without its
// brackets or quotes (empty when not written). Parts compare without regard to case, as names
// do on both engines.
struct ObjectName {
    QString database;
    QString schema;
    QString name;

    bool operator==(const ObjectName& o) const {
        return database.compare(o.database, Qt::CaseInsensitive) == 0 &&
               schema.compare(o.schema, Qt::CaseInsensitive) == 0 &&
               name.compare(o.name, Qt::CaseInsensitive) == 0;
    }
    // The parts written, joined by ".", for messages.
    QString text() const {
        QString out = database.isEmpty() ? QString() : database + QLatin1Char('.');
        if (!schema.isEmpty() || !database.isEmpty()) out += schema + QLatin1Char('.');
        return out + name;
    }
};

} // namespace platform::db
