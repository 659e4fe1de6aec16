#pragma once
// The interface part of the user's settings: the `gui` block of "settings.txt". It holds
// the text-format condition every text look-up passes; only its language is a setting
// (numerus, clause and gender stay 0). The language travels as one of thirteen language
// keywords; a keyword that is no language leaves the language as it was.

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/text.h"

class CReader;
class CWriter;

class CGUISettings : public CPersistent {
public:
    CGUISettings();
    ~CGUISettings() override;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;

    // The condition text look-ups pass; the interface object keeps a reference to it.
    STextFormatCondition& GetTextFormatCondition() { return _Condition; }
    STextFormatCondition const& GetTextFormatCondition() const { return _Condition; }
    // The language number: 1 english ... 13 finnish.
    int GetLanguage() const;
    void SetLanguage(int language);

    // The keyword id of a language number (0 when it is none), and the reverse (0 when the
    // keyword names no language).
    static int GetLanguageToken(int language);
    static int GetLanguageFromToken(int token);

private:
    STextFormatCondition _Condition;
};
