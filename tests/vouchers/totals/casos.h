#pragma once

// The demo vouchers of the totals engine's tests as data: their lines, the voucher's context and
// the results worked out by hand.
#include "lineas.h"

#include <ostream>
#include <utility>
#include <vector>

namespace pruebas {

// The results a silent run leaves, as a person writes them.
struct Esperado {
    const char* total;
    const char* servicios; // tasks net
    const char* repuestos; // articles net
    const char* otros;     // other-concepts net
    const char* alicIva;   // first VAT rate met
    const char* netoGravado;
    const char* netoNoGravado;
    const char* ivaInsumos;
    const char* ivaOtros;
    const char* bultos;
    const char* porcRetIva = "0";
    const char* porcRetIb = "0";
};

// What the totals dialog shows and gives back for the voucher, beyond the silent results: its
// rate slots (rate text, net and VAT; slots 1 and 2 worked out again on their nets), the
// surcharge VAT, the perceptions and the subtotal.
struct PorDialogo {
    const char* alicuotas[3];
    const char* netos[3];
    const char* ivas[3];
    const char* subtotal;
    const char* alicRecargo = "0";
    const char* ivaRecargo = "0";
    const char* percIva = "0";
    const char* percIb = "0";
};

struct Caso {
    const char* nombre;
    const char* letra;
    std::vector<Tarea> tareas = {};
    std::vector<Articulo> articulos = {};
    std::vector<Otro> otros = {};
    Esperado esperado;
    std::vector<std::pair<const char*, const char*>> ajustes = {};
    const char* condicionIva = "1";
    const char* idPercIva = "";
    const char* idPercIb = "";
    bool exArticulos = false;
    bool compra = false;
    PorDialogo dialogo = {};
};

inline void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

inline const std::vector<Caso>& casos() {
    static const std::vector<Caso> c = {
        {.nombre = "FacturaATresAlicuotas",
         .letra = "A",
         .articulos = {{"1001", "2", "100", "100", "21"},
                       {"1002", "1", "50", "50", "10,5"},
                       {"1003", "3", "10", "10", "27"}},
         // 200 + 50 + 30 taxed; VAT 42 + 5,25 + 8,10
         .esperado = {"335,35", "0", "280", "0", "21,00", "280", "0", "55,35", "0", "6"},
         .dialogo = {{"21,00", "10,50", "27,00"}, {"200", "50", "30"}, {"42", "5,25", "8,1"}, "280"}},
        {.nombre = "FacturaBNetoDesdeElPrecioMostrado",
         .letra = "B",
         // 99,99 + 20,9979 misses the 121 shown by 0,0121: the line becomes 100 + 21
         .articulos = {{"1001", "1", "99,99", "121", "21"}, {"1002", "2", "10", "12,1", "21"}},
         .esperado = {"145,2", "0", "119,99", "0", "21,00", "120", "0", "25,1979", "0", "3"},
         .dialogo = {{"21,00", "0,00", "0,00"}, {"120", "0", "0"}, {"25,2", "0", "0"}, "119,99"}},
        {.nombre = "FacturaCConExentos",
         .letra = "C",
         .tareas = {{"CORT", "1:30", "40", "", true}},
         .articulos = {{"1001", "1", "80", "80", "21", "", true}, {"1002", "2", "50", "50", "21"}},
         .otros = {{"Flete", "30", "", "", "-1"}},
         // untaxed 60 + 80 + 30, taxed 100 with VAT 21
         .esperado = {"291", "60", "180", "30", "21,00", "100", "170", "21", "0", "3"},
         .dialogo = {{"21,00", "0,00", "0,00"}, {"100", "0", "0"}, {"21", "0", "0"}, "270"}},
        {.nombre = "TareasPorHora",
         .letra = "A",
         // 1:30 at 100 (VAT 31,5); "2,5" hours at 40 and 27 % (VAT 27); "0.25" at 60 (VAT 3,15);
         // no time, no VAT
         .tareas = {{"CORT", "1:30", "100"},
                    {"COST", "2,5", "40", "27"},
                    {"CORT", "0.25", "60"},
                    {"COST", "0", "50"}},
         .esperado = {"326,65", "265", "0", "0", "21,00", "265", "0", "0", "0", "0"},
         .dialogo = {{"21,00", "27,00", "0,00"}, {"165", "100", "0"}, {"34,65", "27", "0"}, "265"}},
        {.nombre = "OtrosConceptosConTasaPropia",
         .letra = "A",
         // Flete at its own 10,5 %; Seguro and the card surcharge at 21 %; perceptions typed by hand
         .otros = {{"Flete", "100", "", "", "10,5"},
                   {"Seguro", "50"},
                   {"Percepcion IIBB", "20", "", "RB"},
                   {"Percepcion IVA", "15", "", "ri"},
                   {"Recargo tarjeta", "7", "43101"}},
         .esperado = {"214,47", "0", "0", "157", "10,50", "157", "0", "0", "22,47", "0"},
         .dialogo = {{"10,50", "21,00", "0,00"},
                     {"100", "57", "0"},
                     {"10,5", "11,97", "0"},
                     "157",
                     "0",
                     "0",
                     "15",
                     "20"}},
        {.nombre = "DescuentoYRedondeosDeLinea",
         .letra = "A",
         // 10 % off 100 x 2; adjustments +0,01 and -0,03 reach the nets as they reach the partial
         .articulos = {{"1001", "2", "100", "100", "21", "10"},
                       {"1002", "1", "10", "10", "21", "", false, "", "", "0,01"},
                       {"1003", "1", "20", "20", "21", "", false, "", "", "-0,03"}},
         .esperado = {"254,08", "0", "209,98", "0", "21,00", "209,98", "0", "44,1", "0", "4"},
         .dialogo = {{"21,00", "0,00", "0,00"}, {"210", "0", "0"}, {"44,1", "0", "0"}, "209,98"}},
        {.nombre = "PercepcionesBuenosAires",
         .letra = "A",
         // VAT perception 3 % of 1500 (above its minimum of 1000), gross income 2,5 % (above 500)
         .articulos = {{"1001", "10", "150", "150", "21"}},
         .esperado = {"1897,5", "0", "1500", "0", "21,00", "1500", "0", "315", "0", "10", "3", "2,5"},
         .ajustes = {{"AGENTEDERETENCION", "SI"}},
         .idPercIva = "1",
         .idPercIb = "2",
         .dialogo = {{"21,00", "0,00", "0,00"},
                     {"1500", "0", "0"},
                     {"315", "0", "0"},
                     "1500",
                     "0",
                     "0",
                     "45",
                     "37,5"}},
        {.nombre = "PercepcionesCordobaBajoElMinimo",
         .letra = "A",
         // 900 is not above the VAT perception's minimum; Córdoba's 3 % has none
         .articulos = {{"1001", "6", "150", "150", "21"}},
         .esperado = {"1116", "0", "900", "0", "21,00", "900", "0", "189", "0", "6", "0", "3"},
         .ajustes = {{"AGENTEDERETENCION", "SI"}},
         .idPercIva = "1",
         .idPercIb = "3",
         .dialogo =
             {{"21,00", "0,00", "0,00"}, {"900", "0", "0"}, {"189", "0", "0"}, "900", "0", "0", "0", "27"}},
        {.nombre = "PreciosFinalesConPercepcionYExento",
         .letra = "B",
         // 124 shown holds net 100, VAT 21 and the 3 % perception; the exempt 50 stays apart
         .articulos = {{"1001", "1", "100", "124", "21"}, {"1002", "1", "50", "50", "21", "", true}},
         .esperado = {"174", "0", "150", "0", "21,00", "100", "50", "21", "0", "2", "3"},
         .ajustes = {{"AGENTEDERETENCION", "SI"}, {"PRECIOSFINALES", "SI"}},
         .idPercIva = "5",
         .dialogo = {{"21,00", "0,00", "0,00"}, {"100", "0", "0"}, {"21", "0", "0"}, "150", "0", "0", "3"}},
        {.nombre = "RecargoAlNoInscripto",
         .letra = "A",
         // VAT 21 + 21 + 2,1; surcharge VAT 10,5 % of the task (half its rate), the article and the
         // concept
         .tareas = {{"CORT", "1", "100"}},
         .articulos = {{"1001", "1", "100", "100", "21"}},
         .otros = {{"Flete", "10"}},
         .esperado = {"276,15", "100", "100", "10", "21,00", "210", "0", "21", "2,1", "1"},
         .condicionIva = "2",
         .dialogo =
             {{"21,00", "0,00", "0,00"}, {"210", "0", "0"}, {"44,1", "0", "0"}, "210", "10,5", "22,05"}},
        {.nombre = "ClienteExentoEnArticulos",
         .letra = "A",
         .articulos = {{"1001", "2", "100", "100", "21"}},
         .esperado = {"200", "0", "200", "0", "0,00", "0", "200", "0", "0", "2"},
         .exArticulos = true,
         .dialogo = {{"21,00", "0,00", "0,00"}, {"0", "0", "0"}, {"0", "0", "0"}, "200"}},
        {.nombre = "TasaCuyasLineasSeAnulanNoLlevaIva",
         .letra = "A",
         // the 200 % discount cancels the other 10,5 % line: that rate's net is 0 and so is its
         // VAT; the voucher's net is not taxed at 10,5 % once more
         .articulos = {{"1001", "1", "100", "100", "21"},
                       {"1002", "1", "100", "100", "10,5"},
                       {"1003", "1", "100", "100", "10,5", "200"}},
         .esperado = {"121", "0", "100", "0", "21,00", "100", "0", "21", "0", "3"},
         .dialogo = {{"21,00", "10,50", "0,00"}, {"100", "0", "0"}, {"21", "0", "0"}, "100"}},
        {.nombre = "LineaALaTasaGeneralConNetoNegativo",
         .letra = "A",
         // a 150 % discount leaves the second line at -50 with -10,5 of VAT at the general rate,
         // filed with it: net 50, VAT 10,5
         .articulos = {{"1001", "1", "100", "100", "21"}, {"1002", "1", "100", "100", "", "150"}},
         .esperado = {"60,5", "0", "50", "0", "21,00", "50", "0", "10,5", "0", "2"},
         .dialogo = {{"21,00", "0,00", "0,00"}, {"50", "0", "0"}, {"10,5", "0", "0"}, "50"}},
        {.nombre = "NotaDeCreditoConCantidadNegativa",
         .letra = "A",
         // a delivery note loaded as a credit note: -2 x 100 at 21 %
         .articulos = {{"1001", "-2", "100", "100", "21"}},
         .esperado = {"-242", "0", "-200", "0", "21,00", "-200", "0", "-42", "0", "-2"},
         .dialogo = {{"21,00", "0,00", "0,00"}, {"-200", "0", "0"}, {"-42", "0", "0"}, "-200"}},
        {.nombre = "PrecioMostradoVacioFueraDeLaLetraB",
         .letra = "A",
         // letter A never reads the price shown
         .articulos = {{"1001", "2", "100", "", "21"}},
         .esperado = {"242", "0", "200", "0", "21,00", "200", "0", "42", "0", "2"},
         .dialogo = {{"21,00", "0,00", "0,00"}, {"200", "0", "0"}, {"42", "0", "0"}, "200"}},
        {.nombre = "CompraSinPercepcionesNiRedondeo",
         .letra = "a",
         // a purchase keeps its typed perception unrounded; only the total is rounded
         .articulos = {{"1001", "1", "100", "100", "21"}},
         .otros = {{"Percepcion IVA", "1,2345", "", "RI"}},
         .esperado = {"122,23", "0", "100", "0", "21,00", "100", "0", "21", "0", "1"},
         .ajustes = {{"AGENTEDERETENCION", "SI"}},
         .idPercIva = "1",
         .compra = true,
         .dialogo = {{"21", "0,00", "0,00"}, {"100", "0", "0"}, {"21", "0", "0"}, "100", "0", "0", "1,23"}},
    };
    return c;
}

} // namespace pruebas
