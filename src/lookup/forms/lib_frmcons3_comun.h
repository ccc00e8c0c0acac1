#pragma once

// What the files of the lookup list dialog share: its twips, its colours and how its handlers
// treat their errors.

#include "data/pasos.h"
#include "platform/pasos.h"

#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace frmcons3 {

constexpr int kTwips = 15;

inline QRect twips(int x, int y, int w, int h) {
    return QRect(x / kTwips, y / kTwips, w / kTwips, h / kTwips);
}
inline int px(int t) {
    return std::max(0, int(std::lround(double(t) / kTwips)));
}

// Layout, scrolling and searching pass over their errors.
template <typename F> void ignorarErrores(F&& f) {
    platform::pasosSinAviso()(std::forward<F>(f));
}

// Handlers whose errors go to the operator; true when the handler ran to its end or the
// operator chose to go on.
template <typename F> bool conAviso(const QString& rutina, F&& f) {
    return pasosAviso(rutina).sigue(std::forward<F>(f));
}

// "&H0080C0FF" and the like, 0x00BBGGRR, as a style colour.
inline QString colorEstilo(qint32 c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

} // namespace frmcons3
