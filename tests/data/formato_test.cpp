/*
 * Checks the text helpers of ModGlobal that format and read amounts, Booleans, hours and minutes,
 * dates, list entries, fields and file paths, each against a table of cases, several of them under
 * both the Argentine and the C regional settings. The regional settings and the globals
 * gCantidadDecimales and gTotalizador are process-wide state that the tests change, so the fixture
 * resets all three after every test. Amounts are written in the tables with "." and converted to
 * the active decimal symbol before the call. Only the hour separator test opens a database, and
 * only after checking what happens with no main connection.
 */
#include "data/db_dll.h"
#include "data/modglobal.h"

#include "platform/error.h"
#include "platform/regional.h"

#include "support/dbsandbox.h"
#include "support/scriptedoperator.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::RegionalSettings;

// The name doubles as a key: the amount test picks its expected column by comparing it with "C".
struct Locale {
    const char* name;
    RegionalSettings settings;
};
// Argentina comes first, so the loops end with the C settings in force; TearDown puts Argentina
// back.
const Locale kLocales[] = {{"Argentina", RegionalSettings::argentina()}, {"C", RegionalSettings::c()}};

// Restores the Argentine settings whatever a test left.
class Formato : public testsupport::DbSandbox {
protected:
    // The globals outlive the test, so a value left in gCantidadDecimales or gTotalizador would
    // change the next test's results. The sandbox teardown runs last.
    void TearDown() override {
        ModGlobal::gCantidadDecimales.clear();
        ModGlobal::gTotalizador.clear();
        platform::setRegional(RegionalSettings::argentina());
        DbSandbox::TearDown();
    }
    // A number written with "." as the workstation writes it.
    static QString regionalText(const QString& cText) {
        // Copied because replace works in place on its string. For example, "1234.5" becomes
        // "1234,5" under the Argentine settings and stays as it is under C.
        QString t = cText;
        return t.replace(QLatin1Char('.'), platform::regional().decimalSymbol);
    }
};

TEST_F(Formato, FmtMonedaUnderEachLocale) {
    // The decimals codes, as the table shows them: a positive count is used as given, 0 takes the
    // locale's currency decimals, -1 reads gCantidadDecimales, -2 rounds to a whole number with
    // ties to even, and -3, checked below, returns the text untouched.
    struct Case {
        QString value; // written with "." for decimals
        // A QVariant because a count written as text, such as "4", is accepted too.
        QVariant decimals;
        bool thousands;
        QString configured; // gCantidadDecimales
        QString argentina;
        QString c;
    };
    // A null string, meaning no setting at all.
    const QString none;
    const Case cases[] = {
        {QStringLiteral("1234.5"), 2, false, none, QStringLiteral("1234,50"), QStringLiteral("1234.50")},
        {QStringLiteral("1234567.891"), 2, true, none, QStringLiteral("1.234.567,89"),
         QStringLiteral("1,234,567.89")},
        {QStringLiteral("123456.5"), 0, true, none, QStringLiteral("123.456,50"),
         QStringLiteral("123,456.50")},
        {QStringLiteral("999.5"), -2, true, none, QStringLiteral("1.000"), QStringLiteral("1,000")},
        // Ties go to the even digit.
        {QStringLiteral("0.125"), 2, false, none, QStringLiteral("0,12"), QStringLiteral("0.12")},
        {QStringLiteral("0.375"), 2, false, none, QStringLiteral("0,38"), QStringLiteral("0.38")},
        {QStringLiteral("-0.125"), 2, false, none, QStringLiteral("-0,12"), QStringLiteral("-0.12")},
        {QStringLiteral("2.5"), -2, false, none, QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("3.5"), -2, false, none, QStringLiteral("4"), QStringLiteral("4")},
        {QStringLiteral("1.2345"), -1, false, QStringLiteral("3"), QStringLiteral("1,234"),
         QStringLiteral("1.234")},
        // No negative zero.
        {QStringLiteral("-0.001"), 2, false, none, QStringLiteral("0,00"), QStringLiteral("0.00")},
        // Configured "0", a missing setting and a blank all mean the locale's currency decimals.
        {QStringLiteral("-7"), -1, false, QStringLiteral("0"), QStringLiteral("-7,00"),
         QStringLiteral("-7.00")},
        {QStringLiteral("-7"), -1, false, QStringLiteral(" "), QStringLiteral("-7,00"),
         QStringLiteral("-7.00")},
        {QStringLiteral("-7"), -1, false, none, QStringLiteral("-7,00"), QStringLiteral("-7.00")},
        {QStringLiteral("-7"), -1, false, QStringLiteral("-2"), QStringLiteral("-7"), QStringLiteral("-7")},
        // More decimals than an amount holds are zeros.
        {QStringLiteral("12.3456"), 6, false, none, QStringLiteral("12,345600"), QStringLiteral("12.345600")},
        {QStringLiteral("12.3456"), QStringLiteral("4"), false, none, QStringLiteral("12,3456"),
         QStringLiteral("12.3456")},
        // Text that is no number is 0.
        {QStringLiteral("abc"), 2, false, none, QStringLiteral("0,00"), QStringLiteral("0.00")},
        {QString(), -2, false, none, QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("922337203685477.5807"), 4, true, none, QStringLiteral("922.337.203.685.477,5807"),
         QStringLiteral("922,337,203,685,477.5807")},
    };
    for (const auto& locale : kLocales) {
        platform::setRegional(locale.settings);
        for (const auto& c : cases) {
            // Set before every call, since cases with decimals -1 read it and the others must not
            // depend on the case before.
            ModGlobal::gCantidadDecimales = c.configured;
            const QString expected = QLatin1String(locale.name) == QLatin1String("C") ? c.c : c.argentina;
            // For instance, "999.5" with -2 and thousands rounds to 1000 and is grouped as "1.000"
            // or "1,000".
            EXPECT_EQ(ModGlobal::FmtMoneda(regionalText(c.value), c.decimals, c.thousands), expected)
                << locale.name << ": " << c.value.toStdString() << " with "
                << c.decimals.toString().toStdString();
        }
        // -3 gives the text back as it came, number or not.
        for (const QString& text : {QStringLiteral("1.234,5"), QStringLiteral("abc"), QStringLiteral(" 7 ")})
            EXPECT_EQ(ModGlobal::FmtMoneda(text, -3, true), text) << locale.name;
    }
}

TEST_F(Formato, FmtMonedaWidthAndBadDecimals) {
    // width is passed by reference. 30 comes back as 25, with the amount padded with blanks to 25
    // characters; 8 pads to 8 and stays 8; -1 leaves the amount unpadded.
    short width = 30;
    const QString wide = ModGlobal::FmtMoneda(QStringLiteral("12,5"), 2, false, width);
    EXPECT_EQ(width, 25);
    EXPECT_EQ(wide.size(), 25);
    EXPECT_EQ(wide.trimmed(), QStringLiteral("12,50"));
    width = 8;
    EXPECT_EQ(ModGlobal::FmtMoneda(QStringLiteral("12,5"), 2, false, width).size(), 8);
    EXPECT_EQ(width, 8);
    width = -1;
    EXPECT_EQ(ModGlobal::FmtMoneda(QStringLiteral("12,5"), 2, false, width), QStringLiteral("12,50"));
    // An amount wider than the field comes back whole, never cut into another amount.
    width = 8;
    EXPECT_EQ(ModGlobal::FmtMoneda(QStringLiteral("1234567,89"), 2, true, width), QStringLiteral("1.234.567,89"));
    // Zero decimals take the locale's currency decimals.
    auto noCents = platform::RegionalSettings::argentina();
    // With currency digits 0, decimals 0 yields a whole number, and 12.5 becomes 12 by the
    // round-to-even rule of the table above.
    noCents.currencyDigits = 0;
    platform::setRegional(noCents);
    EXPECT_EQ(ModGlobal::FmtMoneda(QStringLiteral("12,5"), 0), QStringLiteral("12"));
    platform::setRegional(platform::RegionalSettings::argentina());
    EXPECT_EQ(ModGlobal::FmtMoneda(QStringLiteral("12,5"), 0), QStringLiteral("12,50"));

    // Decimals that are not a number, or Null, raise a type mismatch; a code below -3 is an
    // invalid call.
    const std::pair<QVariant, int> bad[] = {
        {QStringLiteral("dos"), platform::err::TypeMismatch},
        {QVariant(), platform::err::TypeMismatch},
        {-4, platform::err::InvalidCall},
        {-100, platform::err::InvalidCall},
    };
    for (const auto& [decimals, number] : bad) {
        try {
            ModGlobal::FmtMoneda(QStringLiteral("1"), decimals);
            // ADD_FAILURE rather than FAIL, so the loop goes on to the remaining codes.
            ADD_FAILURE() << "no error for " << decimals.toString().toStdString();
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), number) << decimals.toString().toStdString();
        }
    }
}

// As the table shows, an empty text gives false and is rewritten to "0", and recognized words and
// -1 decide by themselves. Any other text returns reading, including known words with a blank
// around them such as " SI" or "NO ". A Null reading counts as false.
TEST_F(Formato, ValorLogico) {
    struct Case {
        QString text;
        QVariant reading;
        bool result;
        QString after;
    };
    const Case cases[] = {
        {QString(), true, false, QStringLiteral("0")},
        {QString(), false, false, QStringLiteral("0")},
        {QStringLiteral(" "), true, true, QStringLiteral(" ")},
        {QStringLiteral(" "), false, false, QStringLiteral(" ")},
        {QStringLiteral("si"), false, true, QStringLiteral("si")},
        {QStringLiteral(" SI"), false, false, QStringLiteral(" SI")},
        {QStringLiteral("Verdadero"), false, true, QStringLiteral("Verdadero")},
        {QStringLiteral("-1"), false, true, QStringLiteral("-1")},
        {QStringLiteral("2"), false, false, QStringLiteral("2")},
        {QStringLiteral("no"), true, false, QStringLiteral("no")},
        {QStringLiteral("Falso"), true, false, QStringLiteral("Falso")},
        {QStringLiteral("n"), true, false, QStringLiteral("n")},
        {QStringLiteral("NO "), true, true, QStringLiteral("NO ")},
        {QStringLiteral("cualquiera"), true, true, QStringLiteral("cualquiera")},
        {QStringLiteral("S"), QVariant(), true, QStringLiteral("S")}, // Null reads false
        {QStringLiteral("x"), QVariant(), false, QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        // A copy, because ValorLogico takes the text by reference and can change it.
        QString text = c.text;
        EXPECT_EQ(ModGlobal::ValorLogico(text, c.reading), c.result)
            << "[" << c.text.toStdString() << "] reading " << c.reading.toString().toStdString();
        EXPECT_EQ(text, c.after);
    }
}

// One reader of stored Booleans for every caller; the callers differ only in a text that is
// neither a number nor a known word.
TEST_F(Formato, LogicoGuardado) {
    // Unlike ValorLogico, text is trimmed first, so " 0 ", " verdadero" and "N " read as their
    // words. A text number in the regional form such as "0,5" counts as true, like any nonzero
    // number. "SI", "s" and "X" alike take the value chosen by OtroTexto.
    struct Case {
        const char* name;
        QVariant valor;
        bool otroFalso;     // as the article and voucher-list flags read it
        bool otroVerdadero; // as the numbering ranges and the posting's cells read it
    };
    const Case cases[] = {
        {"Null", QVariant(), false, false},
        {"BoolTrue", QVariant(true), true, true},
        {"BoolFalse", QVariant(false), false, false},
        {"BitOne", QVariant(1), true, true},
        {"BitZero", QVariant(0), false, false},
        {"MinusOne", QVariant(qint64(-1)), true, true},
        {"HalfDouble", QVariant(0.5), true, true},
        {"Blank", QStringLiteral(""), false, false},
        {"Spaces", QStringLiteral("   "), false, false},
        {"TextZero", QStringLiteral(" 0 "), false, false},
        {"TextMinusOne", QStringLiteral("-1"), true, true},
        {"TextTwo", QStringLiteral("2"), true, true},
        {"RegionalHalf", QStringLiteral("0,5"), true, true},
        {"True", QStringLiteral("True"), true, true},
        {"Verdadero", QStringLiteral(" verdadero"), true, true},
        {"False", QStringLiteral("FALSE"), false, false},
        {"Falso", QStringLiteral("Falso"), false, false},
        {"No", QStringLiteral("no"), false, false},
        {"N", QStringLiteral("N "), false, false},
        {"Si", QStringLiteral("SI"), false, true},
        {"S", QStringLiteral("s"), false, true},
        {"Other", QStringLiteral("X"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ModGlobal::LogicoGuardado(c.valor, ModGlobal::OtroTexto::Falso), c.otroFalso);
        EXPECT_EQ(ModGlobal::LogicoGuardado(c.valor, ModGlobal::OtroTexto::Verdadero), c.otroVerdadero);
    }
}

TEST_F(Formato, HoraAMinutosUnderEachLocale) {
    struct Case {
        QString hora;
        QString horas;
        QString minutos;
        bool directo;
        double minutes;
    };
    // Texts that are no number, so in those cases the hora text alone decides.
    const QString hh = QStringLiteral("HHHH"), mm = QStringLiteral("MM");
    // With directo true, "25:00" gives 1500 with no cap on hours, "1.5" gives 90 and blanks around
    // the parts are allowed. With directo false, seconds are dropped, a date alone gives 0, "1:75"
    // gives 60 plus 75, and a blank hora falls back to the horas and minutos texts, which the
    // placeholders make 0.
    const Case cases[] = {
        {QStringLiteral("1:30"), hh, mm, true, 90},
        {QStringLiteral("25:00"), hh, mm, true, 1500},
        {QString(), hh, mm, true, 0},
        {QStringLiteral("1.5"), hh, mm, true, 90},
        {QStringLiteral("2"), hh, mm, true, 120},
        {QStringLiteral(" 1 : 0.5"), hh, mm, true, 60.5},
        {QStringLiteral("abc"), hh, mm, true, 0},
        {QStringLiteral("14:05"), hh, mm, false, 845},
        {QStringLiteral("14:05:59"), hh, mm, false, 845},
        {QStringLiteral("12/11/2026 10:30"), hh, mm, false, 630},
        {QStringLiteral("12/11/2026"), hh, mm, false, 0},
        {QStringLiteral("25:00"), hh, mm, false, 1500}, // no valid time, split
        {QStringLiteral("1.5"), hh, mm, false, 90},
        {QStringLiteral("1:75"), hh, mm, false, 135},
        {QString(), QStringLiteral("2"), QStringLiteral("15"), false, 135},
        {QStringLiteral("   "), QStringLiteral("0"), QStringLiteral("45"), false, 45},
        {QString(), hh, mm, false, 0},
    };
    for (const auto& locale : kLocales) {
        // The same expectations hold under both locales: "1.5" reads as one and a half hours even
        // where "," is the decimal symbol.
        platform::setRegional(locale.settings);
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(ModGlobal::HoraAMinutos(c.hora, c.horas, c.minutos, c.directo), c.minutes)
                << locale.name << ": [" << c.hora.toStdString() << "] directo " << c.directo;
    }
}

TEST_F(Formato, MinutosAHoraWithTheConfiguredSeparator) {
    struct Case {
        QVariant minutes;
        QString colon; // separator ":" (no setting)
        QString point; // separator "."
        int hours;
        int rest;
    };
    // With ":" minutes are rounded to whole ones with ties to even, so 90.5 gives 01:30 and 91.5
    // gives 01:32. Hours and minutes also come back through h and m, both negative for negative
    // input. With "." the text is decimal hours: 95 gives 1.58 and 0 gives ".00", with no leading
    // zero.
    const Case cases[] = {
        {95, QStringLiteral("01:35"), QStringLiteral("1.58"), 1, 35},
        {0, QStringLiteral("00:00"), QStringLiteral(".00"), 0, 0},
        {30, QStringLiteral("00:30"), QStringLiteral(".50"), 0, 30},
        {90.5, QStringLiteral("01:30"), QStringLiteral("1.51"), 1, 30},
        {91.5, QStringLiteral("01:32"), QStringLiteral("1.53"), 1, 32},
        {6000, QStringLiteral("100:00"), QStringLiteral("100.00"), 100, 0},
        {-95, QStringLiteral("-01:-35"), QStringLiteral("-1.58"), -1, -35},
        {QStringLiteral("95"), QStringLiteral("01:35"), QStringLiteral("1.58"), 1, 35},
    };
    // Main connection closed: the setting reads empty, and ":" stands in.
    for (const auto& locale : kLocales) {
        platform::setRegional(locale.settings);
        for (const auto& c : cases) {
            // 99 is a value none of the cases yields, so an output left untouched shows.
            qint32 h = 99, m = 99;
            EXPECT_EQ(ModGlobal::MinutosAHora(c.minutes, h, m, false), c.colon)
                << c.minutes.toString().toStdString();
            EXPECT_EQ(h, c.hours);
            EXPECT_EQ(m, c.rest);
        }
    }

    // From here a company database supplies TA_CONFIGURACION, where the separator is read.
    createDbFromFiles(QStringLiteral("empresa"), {QStringLiteral("company.sql")});
    openMain(QStringLiteral("empresa"));
    // Deleting first keeps a single SEPARADORHORA row. An ASSERT failing here returns only from
    // the lambda, so the test keeps going.
    const auto setSeparator = [&](const QString& value) {
        QString sql = QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'SEPARADORHORA'");
        ModGlobal::gDB.EjecutaConsultaSQL(sql);
        sql = QStringLiteral(
                  "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('SEPARADORHORA', 'DATOS', ") +
              DB_Dll::SQLValue(value) + QLatin1Char(')');
        ModGlobal::gDB.EjecutaConsultaSQL(sql);
        ASSERT_TRUE(ModGlobal::gDB.gCnn().errors().isEmpty());
    };
    setSeparator(QStringLiteral("."));
    for (const auto& locale : kLocales) {
        platform::setRegional(locale.settings);
        for (const auto& c : cases) {
            qint32 h = 99, m = 99;
            EXPECT_EQ(ModGlobal::MinutosAHora(c.minutes, h, m, false), c.point)
                << locale.name << ": " << c.minutes.toString().toStdString();
            EXPECT_EQ(h, 99); // untouched with "."
            EXPECT_EQ(m, 99);
            EXPECT_EQ(ModGlobal::MinutosAHora(c.minutes, true), c.colon); // DosPuntos wins
        }
    }
    setSeparator(QStringLiteral("h"));
    EXPECT_EQ(ModGlobal::MinutosAHora(95), QStringLiteral("01h35"));
    // A blank separator falls back to ":".
    setSeparator(QStringLiteral("  "));
    EXPECT_EQ(ModGlobal::MinutosAHora(95), QStringLiteral("01:35"));
}

// The three patterns give day, month and two-digit year, and a 24-hour time with no seconds.
TEST_F(Formato, DatePatternsWriteDayMonthTwoDigitYear) {
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 5, 59));
    EXPECT_EQ(when.toString(ModGlobal::FormatoFechaHora()), QStringLiteral("04/03/26 09:05"));
    EXPECT_EQ(when.toString(ModGlobal::FormatoFecha()), QStringLiteral("04/03/26"));
    EXPECT_EQ(when.toString(ModGlobal::FormatoHora()), QStringLiteral("09:05"));
    EXPECT_EQ(QDateTime(QDate(2026, 3, 4), QTime(21, 0)).toString(ModGlobal::FormatoHora()),
              QStringLiteral("21:00"));
}

TEST_F(Formato, SearchesAndFieldCleaning) {
    const QChar ff(0xFF), nul(0);
    // The second key has leading blanks and trailing 0xFF and NUL characters, yet "LOTE 7 " finds
    // it: the comparison ignores case, surrounding blanks and that padding, and the first match
    // wins over the third entry. A prefix such as "ART" does not match, and an empty list gives
    // -1.
    ModGlobal::gTotalizador = {{QStringLiteral("ART1"), QStringLiteral("3")},
                               {QStringLiteral("  Lote 7") + ff + ff + nul, QStringLiteral("2")},
                               {QStringLiteral("lote 7"), QStringLiteral("9")}};
    EXPECT_EQ(ModGlobal::IndiceEntrada(QStringLiteral("LOTE 7 ")), 1);
    EXPECT_EQ(ModGlobal::IndiceEntrada(QStringLiteral("art1")), 0);
    EXPECT_EQ(ModGlobal::IndiceEntrada(QStringLiteral("ART")), -1);
    ModGlobal::gTotalizador.clear();
    EXPECT_EQ(ModGlobal::IndiceEntrada(QStringLiteral("ART1")), -1);

    // NUL, 0xFF, the line feed and the spaces are all gone from the result. A leading tab and a
    // trailing carriage return stay, as the last check shows.
    EXPECT_EQ(
        ModGlobal::ExtraeCampo(QString(QStringLiteral("  SERIE") + nul + ff + QStringLiteral("\n1 ") + ff)),
        QStringLiteral("SERIE1"));
    EXPECT_EQ(ModGlobal::ExtraeCampo(QVariant()), QString());
    // A value that is not text comes back as its text.
    EXPECT_EQ(ModGlobal::ExtraeCampo(12), QStringLiteral("12"));
    EXPECT_EQ(ModGlobal::ExtraeCampo(QStringLiteral("\tA\r")), QStringLiteral("\tA\r")); // blanks only

    const QStringList list = {QStringLiteral("uno"), QStringLiteral("Dos"), QStringLiteral("tres"),
                              QStringLiteral("DOS"), QStringLiteral("dos ")};
    // Case is ignored but blanks are not, so "dos " is never found. The start index is included in
    // the search, and a start of 2 skips the match at 1.
    EXPECT_EQ(ModGlobal::BuscaEnArreglo(list, QStringLiteral("dos")), 1);
    EXPECT_EQ(ModGlobal::BuscaEnArreglo(list, QStringLiteral("dos"), 2), 3);
    EXPECT_EQ(ModGlobal::BuscaEnArreglo(list, QStringLiteral("cuatro"), 4), -1);
    // Valid starts run from 0 to the last index, 4 here; -1 and 5 raise subscript out of range.
    for (int start : {-1, 5}) {
        try {
            ModGlobal::BuscaEnArreglo(list, QStringLiteral("dos"), start);
            ADD_FAILURE() << "no error for start " << start;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::err::SubscriptOutOfRange);
        }
    }
}

TEST_F(Formato, ExisteArchivoAndAbrirDocumento) {
    const QString file = path(QStringLiteral("con blancos.txt"));
    testsupport::writeBytes(file, "x");
    EXPECT_TRUE(ModGlobal::ExisteArchivo(file));
    // A path wrapped in double quotes is found too. A directory, a missing file and an empty path
    // all give false.
    EXPECT_TRUE(ModGlobal::ExisteArchivo(QLatin1Char('"') + file + QLatin1Char('"')));
    EXPECT_FALSE(ModGlobal::ExisteArchivo(home()));
    EXPECT_FALSE(ModGlobal::ExisteArchivo(path(QStringLiteral("no-existe.txt"))));
    EXPECT_FALSE(ModGlobal::ExisteArchivo(QString()));

    testsupport::ScriptedOperator op;
    // The scripted operator records each document instead of opening it. Quotes are stripped, and
    // a URL goes through with its blank as written, whichever the second argument.
    ModGlobal::AbrirDocumento(file, true);
    ModGlobal::AbrirDocumento(QLatin1Char('"') + file + QLatin1Char('"'), false);
    ModGlobal::AbrirDocumento(QStringLiteral("https://example.com/a b"), true);
    EXPECT_EQ(op.documentsOpened, (QStringList{file, file, QStringLiteral("https://example.com/a b")}));
}

} // namespace
