// Compiled once per build for the test binaries and their support: the widget set, GoogleTest
// and Qt's test functions (key events).
#include "widgets.h"

#include <QTest>
#include <gtest/gtest.h>
