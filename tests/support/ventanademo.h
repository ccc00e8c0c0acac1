#pragma once
// The command line of the programs that show a window of the suite on the demo company, to look
// at it: the window's name, one of a list (the first when none is given). "--help" prints the
// usage; a name the program does not know is said, with the usage, and the program ends with 2.
// Read from argv before any application exists, so that "--help" needs no display.

#include <QString>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

struct VentanaDemo {
    const char* nombre;
    const char* que; // what it shows
};

// The window to show, or the exit code when the program ends here.
inline std::pair<QString, std::optional<int>> eligeVentana(int argc, char** argv, const char* programa,
                                                           const char* descripcion,
                                                           const std::vector<VentanaDemo>& ventanas) {
    const auto uso = [&](FILE* a) {
        QTextStream s(a);
        s << "usage: " << programa << " [WINDOW]\n"
          << descripcion << "\nWINDOW is one of (" << ventanas.front().nombre << " when none is given):\n";
        for (const VentanaDemo& v : ventanas)
            s << "  " << QString::fromUtf8(v.nombre).leftJustified(14) << v.que << '\n';
    };
    if (argc > 2) {
        QTextStream(stderr) << programa << ": one window at a time\n";
        uso(stderr);
        return {QString(), 2};
    }
    if (argc < 2) return {QString::fromUtf8(ventanas.front().nombre), std::nullopt};
    const QString pedido = QString::fromLocal8Bit(argv[1]);
    if (pedido == QLatin1String("--help") || pedido == QLatin1String("-h")) {
        uso(stdout);
        return {QString(), 0};
    }
    for (const VentanaDemo& v : ventanas)
        if (pedido == QLatin1String(v.nombre)) return {pedido, std::nullopt};
    QTextStream(stderr) << programa << ": no window named \"" << pedido << "\"\n";
    uso(stderr);
    return {QString(), 2};
}

} // namespace testsupport
