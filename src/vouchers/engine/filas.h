#pragma once

// Rows of the voucher grids, as every voucher area reads them.

#include "platform/blanks.h"
#include "platform/grid/grid.h"

namespace cptes {

// A grid row is in use when its trimmed code (column 0) is not blank.
inline bool filaUsada(const platform::Grid& g, int fila) {
    return !platform::trimBlanks(g.textMatrix(fila, 0)).isEmpty();
}

} // namespace cptes
