#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

// Every test that touches files or settings runs in a sandbox: the program folder, TEMP and
// the credential key live in a fresh temporary folder; the regional settings are Argentine
// and the clock stands at a fixed moment.
class Sandbox : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return dir_.path(); } // the program folder
    QString temp() const { return dir_.path() + QStringLiteral("/tmp"); }
    QString path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)); }
    // The lines of the global module's error log (TEMP/QXERR.LOG) that name `rutina`.
    QStringList lineasLog(const QString& rutina) const;

private:
    QTemporaryDir dir_;
};

// Reads a whole file as bytes (empty when missing).
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// A script of the project's db/ folder ("company.sql", "demo.sql", ...) as text.
QString scriptDb(const char* archivo);

} // namespace testsupport
