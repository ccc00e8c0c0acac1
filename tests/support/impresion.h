#pragma once

#include <QString>

#include <ostream>

// Texts in test failures as text, not as the bytes of the object.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
