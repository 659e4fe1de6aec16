/*
 * Carries a request for one localised text from its key to the finished string. CCreateText finds
 * or adds the key's format in the text database and wraps it in a CText, Set hangs named values on
 * that text, and GetString passes values and condition to the format, which does the choosing and
 * filling. The format belongs to the database and is shared by copies of a text, while the values
 * belong to one text and are cloned with it. Conditions convert to and from words through name
 * tables indexed by enum value.
 */
#include "engine/foundation/text.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textformat.h"

namespace
{
// Buckets of a text's named values. A text holds a handful of values at most, so a
// small table does; the bucket count changes nothing a caller can see.
constexpr unsigned int nValueBuckets = 31;

// The index is the enum value, so the order must follow ELanguage, and likewise for the three
// tables below.
char const* const s_LanguageNames[] = {"CODE",  "ENGLISH",   "FRENCH", "GERMAN",    "POLISH",  "SPANISH", "ITALIAN",
                                       "SWEDISH", "CZECH", "HUNGARIAN", "DUTCH", "PORTUGESE", "RUSSIAN", "FINNISH"};
char const* const s_NumerusNames[] = {"SINGULAR", "PLURAL"};
char const* const s_ClauseNames[] = {"SUBJECT", "DIRECT_OBJECT", "INDIRECT_OBJECT"};
char const* const s_GenderNames[] = {"MASCULINE", "FEMININE", "NEUTER"};

template <std::size_t N>
CString NameOf(char const* const (&names)[N], int value)
{
    // The value may come from outside the enum: a language of -1 or 14 gives the empty string
    // instead of a read past the table.
    if (value < 0 || value >= static_cast<int>(N))
        return CString();
    return CString(names[value]);
}

// Stands in for the table of a text without values, so that GetValues can return a reference
// without allocating one per text. It is shared by such texts and const, hence one bucket is
// enough.
CTextValues const& EmptyValues()
{
    static CTextValues const empty(1);
    return empty;
}

bool EndsWith(CString const& text, char const* suffix)
{
    // The size is compared first, so a text shorter than the suffix never produces a negative
    // start position.
    CString const end(suffix);
    int const size = text.GetSize();
    return size >= end.GetSize() && text.GetSubstring(size - end.GetSize(), size) == end;
}
} // namespace

//
// STextFormatCondition
//

STextFormatCondition::STextFormatCondition(ENumerus numerus_, EClause clause_, EGender gender_, ELanguage language_)
    : language(language_), numerus(numerus_), clause(clause_), gender(gender_)
{
}

// Words apply from left to right and the last one for a field wins: "SINGULAR|PLURAL" ends as
// PLURAL. No word sets the language, which stays CODE.
STextFormatCondition::STextFormatCondition(CString const& words)
    : language(CODE), numerus(SINGULAR), clause(SUBJECT), gender(MASCULINE)
{
    CArray<CString> const pieces = words.Split('|');
    for (CString const& word : pieces)
        SetFromString(word);
}

// The three tables share no word, so one call changes at most one field. The loop limits must
// match the table sizes.
void STextFormatCondition::SetFromString(CString const& word)
{
    for (int i = 0; i < 2; ++i)
        if (word == CString(s_NumerusNames[i]))
            numerus = static_cast<ENumerus>(i);
    for (int i = 0; i < 3; ++i)
        if (word == CString(s_GenderNames[i]))
            gender = static_cast<EGender>(i);
    for (int i = 0; i < 3; ++i)
        if (word == CString(s_ClauseNames[i]))
            clause = static_cast<EClause>(i);
}

CString STextFormatCondition::GetLanguageString(int value)
{
    return NameOf(s_LanguageNames, value);
}

CString STextFormatCondition::GetNumerusString(int value)
{
    return NameOf(s_NumerusNames, value);
}

CString STextFormatCondition::GetGenderString(int value)
{
    return NameOf(s_GenderNames, value);
}

CString STextFormatCondition::GetClauseString(int value)
{
    return NameOf(s_ClauseNames, value);
}

// Inverse of the constructor from words, apart from the language: PLURAL with FEMININE gives
// "PLURAL|FEMININE", and a condition with all three fields at 0 gives the empty string, which
// reads back as all 0.
CString STextFormatCondition::GetFormatString() const
{
    CString words;
    auto add = [&words](CString const& word) {
        if (!words.IsEmpty())
            words += CString("|");
        words += word;
    };
    if (numerus != SINGULAR)
        add(GetNumerusString(numerus));
    if (gender != MASCULINE)
        add(GetGenderString(gender));
    if (clause != SUBJECT)
        add(GetClauseString(clause));
    return words;
}

//
// Named values
//

CTextPart::CTextPart(CText* owner, CString const& name) : m_pOwner(owner), m_Name(name)
{
}

CTextPart::~CTextPart() = default;

STextFormatCondition CTextPart::GetCondition(STextFormatCondition const&) const
{
    return STextFormatCondition();
}

CIntTextPart::CIntTextPart(CText* owner, CString const& name, int value) : CTextPart(owner, name), m_nValue(value)
{
}

CTextPart* CIntTextPart::Clone() const
{
    return new CIntTextPart(*this);
}

STextFormatCondition CIntTextPart::GetCondition(STextFormatCondition const&) const
{
    STextFormatCondition condition;
    // The rule is the same for every language: 0, 2 and -1 all count as PLURAL.
    condition.numerus = m_nValue == 1 ? STextFormatCondition::SINGULAR : STextFormatCondition::PLURAL;
    return condition;
}

CString CIntTextPart::GetString(STextFormatCondition const&) const
{
    // The same decimal text as CString(int), without a string stream per value.
    return CString(std::to_string(m_nValue));
}

int CIntTextPart::GetInt() const
{
    return m_nValue;
}

CStringTextPart::CStringTextPart(CText* owner, CString const& name, CString const& value)
    : CTextPart(owner, name), m_Value(value)
{
}

CTextPart* CStringTextPart::Clone() const
{
    return new CStringTextPart(*this);
}

CString CStringTextPart::GetString(STextFormatCondition const&) const
{
    return m_Value;
}

int CStringTextPart::GetInt() const
{
    return m_Value.GetInt();
}

// Keeps its own copy of the text, values included, so later Set calls on the caller's text don't
// show here.
CTextTextPart::CTextTextPart(CText* owner, CString const& name, CText const& value)
    : CTextPart(owner, name), m_Value(value)
{
}

// The copy goes through CText's copy constructor, which clones the inner values in turn, so nested
// texts are copied to their full depth.
CTextPart* CTextTextPart::Clone() const
{
    return new CTextTextPart(*this);
}

STextFormatCondition CTextTextPart::GetCondition(STextFormatCondition const& condition) const
{
    return m_Value.GetFormat().GetCondition(condition);
}

// The inner text is filled only now, under the condition handed in, so one value can read
// differently in different places.
CString CTextTextPart::GetString(STextFormatCondition const& condition) const
{
    return m_Value.GetString(condition);
}

int CTextTextPart::GetInt() const
{
    return 0;
}

//
// CText
//

CText::CText(CConditionalTextFormat& format) : m_pFormat(&format), m_pValues(nullptr)
{
}

// The value pointer has to start as null, because Add creates a table only when it finds none.
CText::CText(CText const& other) : m_pFormat(other.m_pFormat), m_pValues(nullptr)
{
    CopyValues(other);
}

CText& CText::operator=(CText const& other)
{
    // Without this test a self-assignment would delete the values before copying them.
    if (this != &other)
    {
        DeleteValues();
        CopyValues(other);
    }
    return *this;
}

CText::~CText()
{
    DeleteValues();
}

// Frees the parts first, then their table. The pointer is reset because operator= goes on to
// CopyValues, whose Add must see null to build a new table.
void CText::DeleteValues()
{
    if (m_pValues == nullptr)
        return;
    m_pValues->DeleteAll();
    delete m_pValues;
    m_pValues = nullptr;
}

void CText::CopyValues(CText const& other)
{
    if (other.m_pValues == nullptr)
        return;
    // A walk visits each bucket newest first; adding in reverse keeps the newest value
    // of every name in front of the older ones.
    std::vector<CTextPart const*> parts;
    // With A set to 1 and then to 2, the walk yields 2, 1. Adding in reverse order, 1 and then 2,
    // puts 2 in front again.
    other.m_pValues->ForEach([&parts](CTextPart const* part) { parts.push_back(part); });
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
    {
        CTextPart* clone = (*it)->Clone();
        Add(clone);
    }
}

// Takes ownership of the part, which lives until DeleteValues.
void CText::Add(CTextPart* part)
{
    if (m_pValues == nullptr)
        m_pValues = new CTextValues(nValueBuckets);
    m_pValues->Add(part);
}

void CText::Set(CString const& name, int value)
{
    Add(new CIntTextPart(this, name, value));
}

void CText::Set(CString const& name, CString const& value)
{
    Add(new CStringTextPart(this, name, value));
}

void CText::Set(CString const& name, CText const& value)
{
    Add(new CTextTextPart(this, name, value));
}

CTextValues const& CText::GetValues() const
{
    return m_pValues != nullptr ? *m_pValues : EmptyValues();
}

CString CText::GetString(STextFormatCondition condition) const
{
    CString result = m_pFormat->GetString(GetValues(), condition);
    // The test runs on the filled result, so a lone "*" that came from a value also gives the
    // empty text, while "**" or "* " stays as it is.
    if (result.GetSize() == 1 && result[0] == '*')
        return CString();
    return result;
}

//
// CCreateText
//

CCreateText::CCreateText(CString const& sourceFile, int line) : m_SourceFile(sourceFile), m_nLine(line)
{
}

// A held key takes the short way out with no logging. A missing one is logged only when the last
// file's name has one of three endings, but is added in either case, so the next request finds it
// through GetFormat.
CText CCreateText::operator()(CString const& key) const
{
    CTextDatabase* database = CTextDatabase::AccessInstance();
    if (database->GetFormat(key))
        return database->CreateText(key);
    // The empty key is never missing: it maps to the shared empty format, which must
    // not gather one more alternative each time it is asked for.
    if (key.IsEmpty())
        return database->CreateText(key);

    CString const& lastFile = s_LastFile;
    if (EndsWith(lastFile, ".gui") || EndsWith(lastFile, ".cpp") || EndsWith(lastFile, ".txt"))
        Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS)
            << "Missing text-key \"" << key << "\" added to database [last file: " << lastFile
            << ", sourcefile: " << m_SourceFile << "(" << m_nLine << ")]." << std::endl;

    // Held from now on, showing itself: logged once.
    CConditionalTextFormat& format = database->AccessFormat(key);
    // The default condition has language CODE, which matches any language, so the key shows as its
    // own text whichever language is asked for.
    format.AddAlternative(key, STextFormatCondition());
    return CText(format);
}
