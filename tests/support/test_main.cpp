// Every test binary runs inside a QApplication on the offscreen platform.
#include "platform/regional.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Listing the tests (the build's test discovery) runs none, so it makes no application: Qt's
    // start would only print its notices (a missing XDG_RUNTIME_DIR) into the build's output.
    bool soloLista = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) soloLista = true;
    std::optional<QApplication> app;
    if (!soloLista) {
        app.emplace(argc, argv);
        QApplication::setApplicationName(QStringLiteral("cotizaciones"));
    }
    platform::setRegional(platform::RegionalSettings::argentina());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
