#pragma once

namespace ModGlobal {

// Appends the eleven standard lookup definitions to the file named by
// gConsultas().gRutaMascaraConsultas, after its last whole record (the file is created when
// missing). Errors reach the caller; records already written stay.
void CrearMascaraConsultas();

} // namespace ModGlobal
