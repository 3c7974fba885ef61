#pragma once

#include <array>
#include <string>

namespace zv {

// The process's regional settings (pt-BR by default).
struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string CurrencyString = "R$";
    // Placement of the currency symbol as the original numbers it (2: "R$ 1", 9: "-R$ 1").
    int CurrencyFormat = 2;
    int NegCurrFormat = 9;
    int CurrencyDecimals = 2;
    // A two-digit year is read within this many years around the current year.
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                                "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> LongMonthNames{"janeiro",  "fevereiro", "março",    "abril",
                                               "maio",     "junho",     "julho",    "agosto",
                                               "setembro", "outubro",   "novembro", "dezembro"};
    std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::array<std::string, 7> LongDayNames{"domingo",      "segunda-feira", "terça-feira",
                                            "quarta-feira", "quinta-feira",  "sexta-feira",
                                            "sábado"};

    static TFormatSettings ptBR() { return {}; }
};

// The process-wide settings every routine without an explicit settings argument reads.
extern TFormatSettings FormatSettings;

}  // namespace zv
