#pragma once

#include <QString>

namespace testsupport {

// A file system of its own, a few KB big (a tmpfs mounted on a fresh folder), that a test fills
// up to see what a full disk does to the program's files. Mounting needs the right to mount
// (root in the test container); without it montado() is false and the test is skipped.
class DiscoChico {
public:
    explicit DiscoChico(const QString& carpeta, int kb = 16);
    // Turns it read-only, as a program folder the user may not write to.
    void soloLectura();
    ~DiscoChico();
    DiscoChico(const DiscoChico&) = delete;
    DiscoChico& operator=(const DiscoChico&) = delete;

    bool montado() const { return montado_; }
    const QString& ruta() const { return ruta_; }
    // Takes every free block with a filler file; what is left is the slack in the last block of
    // the files already there.
    void llenar();

private:
    QString ruta_;
    bool montado_ = false;
};

} // namespace testsupport

// Skips the running test when the small file system could not be mounted.
#define SALTAR_SIN_DISCO_CHICO(disco)                                                                        \
    if (!(disco).montado())                                                                                  \
    GTEST_SKIP() << "a small file system cannot be mounted here (needs the right to mount a tmpfs)"
