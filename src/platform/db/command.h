#pragma once

#include "engine.h"
#include "recordset.h"

#include <QList>
#include <QString>

namespace platform::db {

class Connection;

namespace cmdtype {
constexpr int Text = 1, Table = 2, StoredProc = 4;
}

// A command with stored-procedure parameters.
class Command {
public:
    Connection* ActiveConnection = nullptr;
    QString CommandText;
    int CommandType = cmdtype::Text;
    int CommandTimeout = 30;

    Parameter CreateParameter(const QString& name, int type, int direction, int size,
                              const QVariant& value = QVariant()) const {
        return Parameter{name, type, direction, size, value};
    }
    void Append(const Parameter& p) { params_.append(p); }
    QList<Parameter>& Parameters() { return params_; }
    Parameter& Parameters(int index);         // error 3265 out of range
    Parameter& Parameters(const QString& name); // without regard to case; error 3265 when none

    // Runs the command; outputs land in the parameters. Errors as the connection raises them.
    Recordset Execute(long* recordsAffected = nullptr);

private:
    QList<Parameter> params_;
};

} // namespace platform::db
