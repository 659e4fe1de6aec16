// Localisation tables come from mods: any bytes must load, and every text must render,
// without a crash, whatever values its names are given.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/foundation/localisationtable.h"
#include "engine/foundation/log.h"
#include "engine/foundation/textdatabase.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    int const language = data[0] % 15;
    std::string const table(reinterpret_cast<char const*>(data + 1), size - 1);
    CTextDatabase* database = new CTextDatabase(CTable(table, language), language);
    CTextDatabase::SetInstance(database);
    CTable const keys(table, 0);
    STextFormatCondition condition;
    condition.language = static_cast<STextFormatCondition::ELanguage>(language % 14);
    for (int row = 0; row < keys.GetNoOfRows() && row < 64; ++row)
    {
        CText text = database->CreateText(keys.Get(0, row));
        // Every name a row could use, as a number, a string and a nested text.
        text.Set(keys.Get(0, row), row);
        text.Set("N", CString("7"));
        text.Set("T", database->CreateText(keys.Get(0, (row + 1) % keys.GetNoOfRows())));
        condition.numerus = row % 2 ? STextFormatCondition::PLURAL : STextFormatCondition::SINGULAR;
        (void)text.GetString(condition);
        (void)CCreateText("fuzz.cpp", row)(keys.Get(0, row)).GetString(condition);
    }
    CTextDatabase::SetInstance(nullptr);
    return 0;
}
