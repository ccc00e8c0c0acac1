// GETDATE, YEAR, MONTH, DAY, DATEPART, DATEADD and DATEDIFF.
#include "sqlitefixture.h"

namespace {

using testsupport::ExpressionTest;
using testsupport::ValueCase;

class DateFunctions : public ExpressionTest {};
TEST_P(DateFunctions, GiveSqlServersResult) {
    expectValue();
}

INSTANTIATE_TEST_SUITE_P(
    Values, DateFunctions,
    ::testing::Values(
        ValueCase{"Getdate", "GETDATE()", "2026-12-14 10:30:15"},
        ValueCase{"YearMonthDay", "YEAR('14/12/26') * 10000 + MONTH('14/12/26') * 100 + DAY('14/12/26')",
                  "20261214"},
        ValueCase{"DatepartHour", "DATEPART(hh, GETDATE())", "10"},
        ValueCase{"AddMonthEndOfMonth", "DATEADD(month, 1, '31/01/2026')", "2026-02-28 00:00:00"},
        ValueCase{"AddYearLeapDay", "DATEADD(yy, 1, '29/02/2024')", "2025-02-28 00:00:00"},
        ValueCase{"AddDays", "DATEADD(day, -14, GETDATE())", "2026-11-30 10:30:15"},
        ValueCase{"AddHoursPastMidnight", "DATEADD(hour, 14, GETDATE())", "2026-12-15 00:30:15"},
        ValueCase{"AddMinutesBack", "DATEADD(minute, -631, GETDATE())", "2026-12-13 23:59:15"},
        ValueCase{"DiffDayBoundary", "DATEDIFF(day, '31/12/2025 23:59', '01/01/2026 00:01')", "1"},
        ValueCase{"DiffYearBoundary", "DATEDIFF(year, '31/12/2025', '01/01/2026')", "1"},
        ValueCase{"DiffSameMonth", "DATEDIFF(month, '01/01/2026', '31/01/2026')", "0"},
        // Saturday to Sunday crosses a week
        ValueCase{"DiffWeekCrossed", "DATEDIFF(week, '12/12/2026', '13/12/2026')", "1"},
        ValueCase{"DiffWeekInside", "DATEDIFF(week, '13/12/2026', '19/12/2026')", "0"},
        ValueCase{"DiffDaysBack", "DATEDIFF(dd, GETDATE(), '01/12/2026')", "-13"},
        ValueCase{"DiffSeconds", "DATEDIFF(second, '14/12/2026 10:30', GETDATE())", "15"},
        // NULL in, NULL out
        ValueCase{"YearNull", "YEAR(NULL)", "NULL"},
        ValueCase{"AddNullCount", "DATEADD(day, NULL, GETDATE())", "NULL"},
        ValueCase{"AddNullDate", "DATEADD(day, 1, NULL)", "NULL"},
        ValueCase{"DiffNull", "DATEDIFF(day, NULL, GETDATE())", "NULL"},
        ValueCase{"DatepartNull", "DATEPART(year, NULL)", "NULL"}),
    testsupport::valueCaseName);

class DateFunctionsRefuse : public ExpressionTest {};
TEST_P(DateFunctionsRefuse, AsSqlServerDoes) {
    expectRefused();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DateFunctionsRefuse,
    ::testing::Values(ValueCase{"NoDate", "YEAR('someday')", "Conversion failed when converting date"},
                      ValueCase{"UnknownPart", "DATEADD(fortnight, 1, GETDATE())",
                                "'fortnight' is not a recognized dateadd option."},
                      ValueCase{"Weekday", "DATEPART(weekday, GETDATE())", "DATEPART week and weekday"}),
    testsupport::valueCaseName);

} // namespace
