#pragma once
// One localised text and the values it is filled with.
//
// A CText is a request for the text of one key: it points at the key's parsed
// alternatives in the text database (CConditionalTextFormat, textformat.h) and holds
// named values (numbers, strings, other texts) that the chosen alternative refers to
// by name ($NAME$, $NAME:%d$, $KEY#NAME$). GetString chooses the alternative that
// best fits a grammatical condition (STextFormatCondition) and fills it in.
//
// CCreateText is the functor through which every screen asks for a text by key; a
// key the database lacks is added with the key itself as its text, so it shows as
// itself, and is reported once.

#include <cstdint>

#include "engine/foundation/array.h"
#include "engine/foundation/hashtable.h"
#include "engine/foundation/string.h"

class CConditionalTextFormat;
class CText;
class CTextPart;

// The grammatical condition a look-up asks for, and the one an alternative applies to.
struct STextFormatCondition
{
    // Table column order; 0 ("CODE") matches any language when alternatives are chosen.
    // Fixed 32-bit types: a language number from the settings may lie outside the table.
    enum ELanguage : int32_t
    {
        CODE = 0,
        ENGLISH = 1,
        FRENCH = 2,
        GERMAN = 3,
        POLISH = 4,
        SPANISH = 5,
        ITALIAN = 6,
        SWEDISH = 7,
        CZECH = 8,
        HUNGARIAN = 9,
        DUTCH = 10,
        PORTUGESE = 11,
        RUSSIAN = 12,
        FINNISH = 13
    };
    enum ENumerus : int32_t
    {
        SINGULAR = 0,
        PLURAL = 1
    };
    enum EClause : int32_t
    {
        SUBJECT = 0,
        DIRECT_OBJECT = 1,
        INDIRECT_OBJECT = 2
    };
    enum EGender : int32_t
    {
        MASCULINE = 0,
        FEMININE = 1,
        NEUTER = 2
    };

    // Note the parameter order differs from the field order.
    STextFormatCondition(ENumerus numerus = SINGULAR, EClause clause = SUBJECT, EGender gender = MASCULINE,
                         ELanguage language = CODE);
    // All 0, then every "|"-separated word applied with SetFromString.
    explicit STextFormatCondition(CString const& words);

    // Sets the field a known word (SINGULAR, FEMININE, DIRECT_OBJECT, ...) names; other words change nothing.
    void SetFromString(CString const& word);

    static CString GetLanguageString(int language);
    static CString GetNumerusString(int numerus);
    static CString GetGenderString(int gender);
    static CString GetClauseString(int clause);

    // The words of numerus, gender and clause that are not 0, joined by "|"; no language.
    CString GetFormatString() const;

    bool operator==(STextFormatCondition const& other) const = default;

    ELanguage language;
    ENumerus numerus;
    EClause clause;
    EGender gender;
};

// The key traits of the text tables: as ClassicHashKeyTraits, but the key is read in place
// rather than copied for every entry a look-up passes.
template <class V>
struct CTextKeyTraits
{
    static CString const& GetKey(V const& object) { return object.GetKey(); }
    static uint32_t GetHashValue(CString const& key) { return key.GetHashValue(); }
    static bool IsEqual(CString const& a, CString const& b) { return a == b; }
};

// The named values of a text, newest first within a name.
using CTextValues = CHashTable<CString, CTextPart, CTextKeyTraits<CTextPart> >;

// One named value of a text.
class CTextPart
{
public:
    CTextPart(CText* owner, CString const& name);
    virtual ~CTextPart();

    virtual CTextPart* Clone() const = 0;
    // The condition this value imposes on a text that depends on it ($KEY#NAME$); all 0 here.
    virtual STextFormatCondition GetCondition(STextFormatCondition const& condition) const;
    virtual CString GetString(STextFormatCondition const& condition) const = 0;
    virtual int GetInt() const = 0;

    CString const& GetName() const { return m_Name; }
    CString const& GetKey() const { return m_Name; }

protected:
    CTextPart(CTextPart const&) = default;

    CText* m_pOwner; // the text it was set on; not owned
    CString m_Name;  // the value's name, its key in the text's table
};

class CIntTextPart : public CTextPart
{
public:
    CIntTextPart(CText* owner, CString const& name, int value);
    CTextPart* Clone() const override;
    // PLURAL unless the value is exactly 1.
    STextFormatCondition GetCondition(STextFormatCondition const& condition) const override;
    CString GetString(STextFormatCondition const& condition) const override;
    int GetInt() const override;

private:
    int m_nValue;
};

class CStringTextPart : public CTextPart
{
public:
    CStringTextPart(CText* owner, CString const& name, CString const& value);
    CTextPart* Clone() const override;
    CString GetString(STextFormatCondition const& condition) const override;
    int GetInt() const override; // the string's leading integer

private:
    CString m_Value;
};

class CTextTextPart;

class CText
{
public:
    // A text over the key's format without named values.
    explicit CText(CConditionalTextFormat& format);
    CText(CText const& other);
    // Replaces the values by clones of the other's; the format stays this text's own.
    CText& operator=(CText const& other);
    ~CText();

    // Adds a named value; nothing is replaced, the newest value of a name wins.
    void Set(CString const& name, int value);
    void Set(CString const& name, CString const& value);
    void Set(CString const& name, CText const& value);

    // The best alternative for the condition, filled from the values; "*" gives the empty text.
    CString GetString(STextFormatCondition condition) const;

    CConditionalTextFormat& GetFormat() const { return *m_pFormat; }
    // The values as the format parts read them (an empty table when none is set).
    CTextValues const& GetValues() const;

private:
    void Add(CTextPart* part);
    void CopyValues(CText const& other);
    void DeleteValues();

    CConditionalTextFormat* m_pFormat; // the key's entry in the database; not owned
    // Named values, made on the first Set: most texts never get one, and every text is
    // built where it is shown and dropped right away.
    CTextValues* m_pValues;
};

class CTextTextPart : public CTextPart
{
public:
    CTextTextPart(CText* owner, CString const& name, CText const& value);
    CTextPart* Clone() const override;
    // The condition of the inner text's chosen alternative (its gender, say).
    STextFormatCondition GetCondition(STextFormatCondition const& condition) const override;
    CString GetString(STextFormatCondition const& condition) const override;
    int GetInt() const override; // always 0

private:
    CText m_Value;
};

// Asks the text database for the text of a key, remembering where it was asked.
class CCreateText
{
public:
    CCreateText(CString const& sourceFile, int line);
    // The key's text; a missing key is added with itself as its text (logged once).
    CText operator()(CString const& key) const;

private:
    CString m_SourceFile; // the caller's, for the missing-key line only
    int m_nLine;
};
