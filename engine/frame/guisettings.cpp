/*
 * Saves and restores the language inside the text-format condition as a keyword, with one table
 * serving both directions. Writing turns the stored number into its keyword id; reading compares
 * the value token with the same table and stores the index that matches. The order of the table is
 * therefore the language numbering.
 */
#include "engine/frame/guisettings.h"

#include "engine/foundation/reader.h"
#include "engine/foundation/token.h"
#include "engine/foundation/writer.h"

namespace {

constexpr int TOKEN_LANGUAGE = 184;

// Keyword id of each language, by language number (index 0 is no language).
constexpr int LANGUAGE_TOKENS[] = {0, 185, 186, 187, 300, 299, 298, 188, 364, 365, 366, 367, 368, 369};
// Counts slot 0 too, so valid language numbers run from 1 to 13.
constexpr int LANGUAGES = static_cast<int>(sizeof(LANGUAGE_TOKENS) / sizeof(LANGUAGE_TOKENS[0]));

}  // namespace

CGUISettings::CGUISettings()
    : _Condition(STextFormatCondition::SINGULAR, STextFormatCondition::SUBJECT, STextFormatCondition::MASCULINE,
                 STextFormatCondition::ENGLISH)
{
}

CGUISettings::~CGUISettings() = default;

int CGUISettings::GetLanguage() const { return static_cast<int>(_Condition.language); }

void CGUISettings::SetLanguage(int language)
{
    // Any number is stored as it comes; one outside 1 to 13 has no keyword, and WriteMembers then
    // writes nothing.
    _Condition.language = static_cast<STextFormatCondition::ELanguage>(language);
}

int CGUISettings::GetLanguageToken(int language)
{
    if (language < 1 || language >= LANGUAGES)
        return 0;
    return LANGUAGE_TOKENS[language];
}

int CGUISettings::GetLanguageFromToken(int token)
{
    // Starts at 1 so that slot 0 cannot match; token 300 gives language 4.
    for (int language = 1; language < LANGUAGES; ++language)
        if (LANGUAGE_TOKENS[language] == token)
            return language;
    return 0;
}

void CGUISettings::WriteMembers(CWriter& writer)
{
    int const token = GetLanguageToken(GetLanguage());
    if (token != 0)
        writer.WriteTokenValue(TOKEN_LANGUAGE, token);
}

void CGUISettings::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_LANGUAGE) {
        CPersistent::ReadMember(reader, token);
        return;
    }
    CToken const* value = reader.GetLast();
    for (int language = 1; language < LANGUAGES; ++language) {
        if (value->Match(LANGUAGE_TOKENS[language])) {
            SetLanguage(language);
            return;
        }
    }
    // Not a language: keep the language, and step over a block should one stand here.
    reader.SkipToken();
}
