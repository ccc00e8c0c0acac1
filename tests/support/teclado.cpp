/*
 * Types a text character by character: ASCII through QTest::keyClick, any other as a press and a
 * release whose key is its upper-case code point and whose text is the character.
 */
#include "teclado.h"

#include <QTest>
#include <QWidget>

namespace testsupport {

void teclear(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        const auto tecla = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, tecla, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, tecla, QString(c), Qt::NoModifier);
    }
}

} // namespace testsupport
