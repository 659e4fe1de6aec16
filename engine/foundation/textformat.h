#pragma once
// The language inside a localisation cell, parsed once at load time.
//
// A cell holds alternatives separated by "~" (outside $...$ and @...@); each may end
// in "\xA3" and "|"-separated condition words (PLURAL|FEMININE). An alternative is
// parsed into a CTextFormat, a row of parts:
//   plain text                 CStaticTextFormatPart ("\" makes the next character literal)
//   @text|WORDS@               CAttributedStaticTextFormatPart: text that carries a condition
//   $NAME$                     CTextTextFormatPart: the named value's string
//   $NAME:%d...$, $NAME:%s...$ CClassicTextFormatPart: the value in decimal or as a string
//   $KEY#NAME$                 CDependentTextFormatPart: KEY's text in the condition of NAME
// CConditionalTextFormat keeps a key's alternatives with their conditions and picks
// the best one for the condition a caller asks for.

#include "engine/foundation/array.h"
#include "engine/foundation/string.h"
#include "engine/foundation/text.h"

class CTextDatabase;

class CTextFormatPart
{
public:
    virtual ~CTextFormatPart();
    virtual CTextFormatPart* Clone() const = 0;
    // The part's output for the values and condition.
    virtual CString GetString(CTextValues const& values, STextFormatCondition const& condition) const = 0;
    // The condition a single-part alternative passes on; all 0 here.
    virtual STextFormatCondition GetCondition() const;
    // The part written back in the cell syntax (backslashes are not written back).
    virtual CString GetFormatString() const = 0;
    // The names of the values the part reads.
    virtual CArray<CString> GetKeyNames() const;

    // A classic part when the format begins with "%", else the static text "UNKNOWN TEXT FORMAT".
    static CTextFormatPart* Create(CString const& name, CString const& format);
};

class CStaticTextFormatPart : public CTextFormatPart
{
public:
    explicit CStaticTextFormatPart(CString const& text);
    CTextFormatPart* Clone() const override;
    CString GetString(CTextValues const& values, STextFormatCondition const& condition) const override;
    CString GetFormatString() const override;

protected:
    CString m_Text; // already without its escaping backslashes
};

class CAttributedStaticTextFormatPart : public CStaticTextFormatPart
{
public:
    CAttributedStaticTextFormatPart(CString const& text, STextFormatCondition const& condition);
    CTextFormatPart* Clone() const override;
    STextFormatCondition GetCondition() const override;
    CString GetFormatString() const override;

private:
    STextFormatCondition m_Condition;
};

class CTextTextFormatPart : public CTextFormatPart
{
public:
    explicit CTextTextFormatPart(CString const& name);
    CTextFormatPart* Clone() const override;
    CString GetString(CTextValues const& values, STextFormatCondition const& condition) const override;
    CString GetFormatString() const override;
    CArray<CString> GetKeyNames() const override;

private:
    CString m_Name;
};

// "%d" or "%s" followed by plain text, as a modder writes it. The format is never
// handed to printf: the conversion is done here and the rest copied ("%%" gives "%").
class CClassicTextFormatPart : public CTextFormatPart
{
public:
    CClassicTextFormatPart(CString const& name, CString const& format);
    CTextFormatPart* Clone() const override;
    CString GetString(CTextValues const& values, STextFormatCondition const& condition) const override;
    CString GetFormatString() const override;
    CArray<CString> GetKeyNames() const override;

    // Longest output, in characters, as the table texts were written for.
    static constexpr int nMaxOutput = 4095;

private:
    CString m_Name;
    CString m_Format;
};

class CDependentTextFormatPart : public CTextFormatPart
{
public:
    CDependentTextFormatPart(CTextDatabase& database, CString const& key, CString const& name);
    CTextFormatPart* Clone() const override;
    CString GetString(CTextValues const& values, STextFormatCondition const& condition) const override;
    CString GetFormatString() const override;

private:
    CTextDatabase& m_Database;
    CString m_Key;  // the text chosen by the value's condition
    CString m_Name; // the value whose condition is taken
};

// One parsed alternative.
class CTextFormat
{
public:
    CTextFormat(CTextDatabase& database, CString const& text);
    CTextFormat(CTextFormat const& other);
    CTextFormat& operator=(CTextFormat const& other);
    ~CTextFormat();

    // Appends the parts of the text.
    void ParseFromString(CString const& text);
    // The outputs of all parts, joined in order.
    CString GetString(CTextValues const& values, STextFormatCondition const& condition) const;
    // The only part's condition; all 0 when the format has no part or several.
    STextFormatCondition GetCondition() const;

    int GetNoOfParts() const;
    CTextFormatPart const& GetPart(int index) const;

private:
    void AddPart(CTextFormatPart* part);
    void Clear();

    CTextDatabase* m_pDatabase;
    CArray<CTextFormatPart*> m_Parts;                   // owned, in text order
    CArray<CDependentTextFormatPart*> m_DependentParts; // the dependent ones among them once more
};

// The stored form of one key: its alternatives, each with its condition.
class CConditionalTextFormat
{
public:
    struct SConditionalFormat
    {
        STextFormatCondition condition;
        CTextFormat format;
    };

    // The text and condition add nothing: callers pass the empty text and 0.
    CConditionalTextFormat(CTextDatabase& database, CString const& text = CString(),
                           STextFormatCondition condition = STextFormatCondition());
    CConditionalTextFormat(CConditionalTextFormat const& other);
    CConditionalTextFormat& operator=(CConditionalTextFormat const&) = delete;
    ~CConditionalTextFormat();

    void AddAlternative(CString const& text, STextFormatCondition const& condition);
    // Splits a table cell into alternatives ("~", then "\xA3" and condition words).
    void AddLanguageAlternative(CString const& cell, STextFormatCondition::ELanguage language);

    int GetMaxLanguage() const;
    int GetNoOfAlternatives() const;
    CTextFormat const& CalculateBestFormat(STextFormatCondition const& condition) const;
    STextFormatCondition GetCondition(STextFormatCondition const& condition) const;
    CString GetString(CTextValues const& values, STextFormatCondition condition) const;

    CTextDatabase& GetDatabase() const { return m_Database; }

private:
    SConditionalFormat const* CalculateBest(STextFormatCondition const& condition) const;

    CTextDatabase& m_Database;
    CArray<SConditionalFormat*> m_Alternatives; // owned, in the order added
};
