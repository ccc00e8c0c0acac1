#pragma once

#include <QString>

// The on-line gross-income withholding and perception module: what the totals engine reads
// of it.
namespace ModIIBBRetPercOnLine {

// A rate that replaces the gross-income perception rate of the table; empty: none. Nothing in
// this program sets it; a program that embeds the voucher components may.
extern QString gAlicuotaPercepcionIB;

} // namespace ModIIBBRetPercOnLine
