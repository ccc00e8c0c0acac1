#pragma once

#include <QString>

class QWidget;

namespace testsupport {

// Types `texto` into `w` key by key, as a person does: letters outside ASCII ("ñ", "é") arrive
// as key presses with their own key and text, which QTest::keyClicks cannot send.
void teclear(QWidget* w, const QString& texto);

} // namespace testsupport
