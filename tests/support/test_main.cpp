// Every test binary runs inside a QApplication on the offscreen platform.
#include "platform/regional.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cotizaciones"));
    platform::setRegional(platform::RegionalSettings::argentina());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
