// Compiled once per build and included first in every file of a target that links no widgets:
// the standard and QtCore headers most of our files include, directly or through our own headers.
// Single-class headers only: an umbrella header (<QtCore>) makes the compiled form too big to
// load quickly.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QChar>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
