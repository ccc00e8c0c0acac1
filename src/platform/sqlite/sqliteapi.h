#pragma once

// The SQLite API as the function sources call it: linked directly into the program, or through
// the table SQLite hands a loadable extension (COTIZ_SQLITE_EXTENSION).
#ifdef COTIZ_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
