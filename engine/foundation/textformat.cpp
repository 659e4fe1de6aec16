/*
 * Parses localisation text into rows of parts and builds the strings shown to the player. A table
 * cell is cut into alternatives, and ParseFromString turns the text of an alternative into parts
 * that the format owns. To produce a string, CConditionalTextFormat scores its alternatives
 * against the wanted condition and has the winner join the output of its parts. A dependent part
 * goes back to the database for another key and so enters the same path again, which is why
 * file-level counters limit that recursion. Conditions travel both ways: down from the caller to
 * the parts, and up from a single-part format to whoever asks for its condition.
 */
#include "engine/foundation/textformat.h"

#include <ostream>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/textdatabase.h"

namespace
{
// Dollar and at sign open and close the regions that "~" and "\xA3" do not cut.
CString const& Brackets()
{
    static CString const brackets("$@");
    return brackets;
}

// The text of a static part: a backslash makes the next character literal and is dropped.
CString Unescape(std::string const& text, std::size_t from, std::size_t to)
{
    // Takes the half-open range from..to, with from not above to, since the difference is
    // unsigned. The five characters a\$b come out as a$b, and a backslash that is the last
    // character of the range vanishes, as there is nothing left for it to protect.
    std::string out;
    out.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
    {
        if (text[i] == '\\')
        {
            ++i;
            if (i >= to)
                break;
        }
        out.push_back(text[i]);
    }
    return CString(out.data(), static_cast<int>(out.size()));
}

// Cuts out from..to with its backslashes kept. Names, formats and condition words are used in this
// raw form; attributed text goes through Unescape later, when its part is made.
CString Piece(std::string const& text, std::size_t from, std::size_t to)
{
    return CString(text.data() + from, static_cast<int>(to - from));
}

// Both logs the missing name and returns a visible marker to stand in the text. The dependent part
// calls it for the log line alone and drops the marker.
CString MissingValue(CString const& name)
{
    Log(__FILE__, __LINE__, LogCategory::KERNEL_DEBUG) << "Failed to find text key " << name << std::endl;
    return CString("NO_TEXT_FOR_KEY ") + name;
}

// A dependent part can name a key whose text depends on the first key again; a mod
// can write such a cycle, so the depth of nested dependent look-ups is bounded.
// A text that names itself twice doubles its work at every level, so the number of dependent
// look-ups one outermost look-up may make is bounded too; real texts make a handful.
constexpr int nMaxDependentDepth = 32;
// The depth limit does not replace this one: a text naming itself twice could still cause about
// 2^32 look-ups within 32 levels.
constexpr int nMaxDependentLookups = 1024;
// Number of dependent look-ups now running inside one another. Zero marks the next one as
// outermost, whereas s_nDependentLookups grows through the whole outermost look-up and is not
// lowered on return.
int s_nDependentDepth = 0;
int s_nDependentLookups = 0;
bool s_bDependentLimitLogged = false;
} // namespace

//
// Parts
//

CTextFormatPart::~CTextFormatPart() = default;

STextFormatCondition CTextFormatPart::GetCondition() const
{
    return STextFormatCondition();
}

CArray<CString> CTextFormatPart::GetKeyNames() const
{
    return CArray<CString>();
}

// The caller owns the new part. Only the first character is checked here, so "%5d" still becomes a
// classic part, which then reports "Unknown format: %5d" as its output.
CTextFormatPart* CTextFormatPart::Create(CString const& name, CString const& format)
{
    if (format.GetSize() > 0 && format[0] == '%')
        return new CClassicTextFormatPart(name, format);
    return new CStaticTextFormatPart("UNKNOWN TEXT FORMAT");
}

CStaticTextFormatPart::CStaticTextFormatPart(CString const& text) : m_Text(text)
{
}

CTextFormatPart* CStaticTextFormatPart::Clone() const
{
    return new CStaticTextFormatPart(*this);
}

CString CStaticTextFormatPart::GetString(CTextValues const&, STextFormatCondition const&) const
{
    return m_Text;
}

CString CStaticTextFormatPart::GetFormatString() const
{
    return m_Text;
}

CAttributedStaticTextFormatPart::CAttributedStaticTextFormatPart(CString const& text,
                                                                 STextFormatCondition const& condition)
    : CStaticTextFormatPart(text), m_Condition(condition)
{
}

CTextFormatPart* CAttributedStaticTextFormatPart::Clone() const
{
    return new CAttributedStaticTextFormatPart(*this);
}

STextFormatCondition CAttributedStaticTextFormatPart::GetCondition() const
{
    return m_Condition;
}

CString CAttributedStaticTextFormatPart::GetFormatString() const
{
    CString const words = m_Condition.GetFormatString();
    // Without condition words the region signs are left out too, so such a part is written back as
    // plain text.
    if (words.IsEmpty())
        return m_Text;
    return CString("@") + m_Text + CString("|") + words + CString("@");
}

CTextTextFormatPart::CTextTextFormatPart(CString const& name) : m_Name(name)
{
}

CTextFormatPart* CTextTextFormatPart::Clone() const
{
    return new CTextTextFormatPart(*this);
}

CString CTextTextFormatPart::GetString(CTextValues const& values, STextFormatCondition const& condition) const
{
    CTextPart const* value = values.Find(m_Name);
    if (value == nullptr)
        return MissingValue(m_Name);
    return value->GetString(condition);
}

CString CTextTextFormatPart::GetFormatString() const
{
    return CString("$") + m_Name + CString("$");
}

CArray<CString> CTextTextFormatPart::GetKeyNames() const
{
    CArray<CString> names;
    names.Add(m_Name);
    return names;
}

CClassicTextFormatPart::CClassicTextFormatPart(CString const& name, CString const& format)
    : m_Name(name), m_Format(format)
{
}

CTextFormatPart* CClassicTextFormatPart::Clone() const
{
    return new CClassicTextFormatPart(*this);
}

// Only the character right after the first "%" selects the conversion. With the value 12, "%d%%
// done" gives "12% done": the number replaces the first two characters, the pair "%%" is stepped
// over to leave one sign, and the rest is copied. "%d/%d" gives "12/%d", as a second conversion
// reads no value.
CString CClassicTextFormatPart::GetString(CTextValues const& values, STextFormatCondition const& condition) const
{
    std::string const format = m_Format.GetString();
    char const conversion = format.size() > 1 ? format[1] : '\0';
    std::string out;
    if (conversion == 'd' || conversion == 's')
    {
        CTextPart const* value = values.Find(m_Name);
        if (value == nullptr)
            return MissingValue(m_Name);
        if (conversion == 'd')
            out = std::to_string(value->GetInt());
        else
            out = value->GetString(condition).GetString();
        // The rest of the format is plain text; "%%" is one per-cent sign as printf
        // would write it, and any further conversion is shown as written.
        for (std::size_t i = 2; i < format.size(); ++i)
        {
            if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%')
                ++i;
            out.push_back(format[i]);
        }
    }
    else
    {
        out = "Unknown format: " + format;
    }
    // The limit covers the "Unknown format" message as well, but not the marker for a missing
    // value, which has already been returned above.
    if (out.size() > static_cast<std::size_t>(nMaxOutput))
        out.resize(static_cast<std::size_t>(nMaxOutput));
    return CString(out.data(), static_cast<int>(out.size()));
}

CString CClassicTextFormatPart::GetFormatString() const
{
    return CString("$") + m_Name + CString(":") + m_Format + CString("$");
}

CArray<CString> CClassicTextFormatPart::GetKeyNames() const
{
    CArray<CString> names;
    names.Add(m_Name);
    return names;
}

// The part keeps a reference, so the database must outlive it and its clones. The key is looked up
// at each GetString and not here, so a text may be parsed before the key it names exists.
CDependentTextFormatPart::CDependentTextFormatPart(CTextDatabase& database, CString const& key,
                                                   CString const& name)
    : m_Database(database), m_Key(key), m_Name(name)
{
}

CTextFormatPart* CDependentTextFormatPart::Clone() const
{
    return new CDependentTextFormatPart(*this);
}

CString CDependentTextFormatPart::GetString(CTextValues const& values, STextFormatCondition const& condition) const
{
    // Only the outermost look-up starts a new budget. Resetting at a deeper level would let a
    // cycle renew its allowance for ever.
    if (s_nDependentDepth == 0)
    {
        s_nDependentLookups = 0;
        s_bDependentLimitLogged = false;
    }
    // Checked before anything is counted or looked up, so 32 nested levels and 1024 look-ups are
    // still served and the next one is refused. A refused look-up gives an empty string, and the
    // text around it is still built.
    if (s_nDependentDepth >= nMaxDependentDepth || s_nDependentLookups >= nMaxDependentLookups)
    {
        if (!s_bDependentLimitLogged)  // one line per outermost look-up
            Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS)
                << "TEXT ERROR: dependent texts nested too deep at " << m_Key << "#" << m_Name << std::endl;
        s_bDependentLimitLogged = true;
        return CString();
    }
    ++s_nDependentLookups;
    // The reference is used until the nested GetString returns, so the stored format has to stay
    // in place for that long.
    CConditionalTextFormat const& format = m_Database.AccessFormat(m_Key);
    // Stays at its defaults when the value is missing; the key's text is then still produced,
    // chosen by the language and those defaults.
    STextFormatCondition valueCondition;
    CTextPart const* value = values.Find(m_Name);
    if (value != nullptr)
        valueCondition = value->GetCondition(condition);
    else
        MissingValue(m_Name);
    // Number, clause and gender come from the value, but the language stays the caller's. A
    // feminine plural value asked for in language 2 thus selects the feminine plural form of the
    // key in language 2, whatever language the value's own condition names.
    STextFormatCondition const dependent(valueCondition.numerus, valueCondition.clause, valueCondition.gender,
                                         condition.language);
    // Raised only around the nested call and lowered straight after it. The two must balance,
    // because a depth of zero is what identifies an outermost look-up.
    ++s_nDependentDepth;
    CString const result = format.GetString(values, dependent);
    --s_nDependentDepth;
    return result;
}

CString CDependentTextFormatPart::GetFormatString() const
{
    return CString("$") + m_Key + CString("#") + m_Name + CString("$");
}

//
// CTextFormat
//

CTextFormat::CTextFormat(CTextDatabase& database, CString const& text) : m_pDatabase(&database)
{
    ParseFromString(text);
}

// Clones the parts instead of copying the pointers, since each format deletes its own. Going
// through AddPart also fills m_DependentParts with the new clones and not with parts of the other
// format.
CTextFormat::CTextFormat(CTextFormat const& other) : m_pDatabase(other.m_pDatabase)
{
    for (CTextFormatPart* part : other.m_Parts)
        AddPart(part->Clone());
}

CTextFormat& CTextFormat::operator=(CTextFormat const& other)
{
    // On self-assignment Clear would delete the very parts that are about to be cloned.
    if (this != &other)
    {
        Clear();
        m_pDatabase = other.m_pDatabase;
        for (CTextFormatPart* part : other.m_Parts)
            AddPart(part->Clone());
    }
    return *this;
}

CTextFormat::~CTextFormat()
{
    Clear();
}

// Deletes through m_Parts alone. m_DependentParts points at some of the same objects, so deleting
// through it as well would free them twice.
void CTextFormat::Clear()
{
    for (CTextFormatPart* part : m_Parts)
        delete part;
    m_Parts.RemoveAll();
    m_DependentParts.RemoveAll();
}

// Takes ownership of the part.
void CTextFormat::AddPart(CTextFormatPart* part)
{
    m_Parts.Add(part);
    if (CDependentTextFormatPart* dependent = dynamic_cast<CDependentTextFormatPart*>(part))
        m_DependentParts.Add(dependent);
}

// Walks the text once as a state machine. The pending piece runs from start up to i, and a sign
// that ends it moves start just behind itself. For "Hi $NAME$!" the first dollar at 3 yields the
// static part "Hi " and sets start to 4, the second at 8 yields the value part NAME and sets start
// to 9, and the "!" left over is added after the loop. Existing parts are kept, so a second call
// appends.
void CTextFormat::ParseFromString(CString const& source)
{
    enum EMode
    {
        PLAIN,      // plain text
        ATTRIBUTED, // after "@"
        WORDS,      // condition words after "@text|"
        NAME,       // after "$"
        FORMAT      // after "$name:"
    };
    std::string const text = source.GetString();
    std::size_t const size = text.size();
    EMode mode = PLAIN;
    std::size_t start = 0;
    bool dependent = false; // a "#" was met inside the dollar construct
    CString name;
    CString attributed;
    STextFormatCondition condition;

    std::size_t i = 0;
    while (i < size)
    {
        char const c = text[i];
        bool taken = false; // the piece up to c was taken; the next begins behind c
        CString piece;
        auto take = [&]() {
            piece = Piece(text, start, i);
            taken = true;
        };
        switch (mode)
        {
        case PLAIN:
            if (c == '\\')
            {
                // If the backslash is the last character, i passes the end and the loop stops;
                // Unescape later drops it.
                i += 2; // the backslash and the character it makes literal stay pending
                continue;
            }
            if (c == '@' || c == '$')
            {
                // No empty static part may be added here. "@text|PLURAL@" has to give exactly one
                // part, because GetCondition passes on a condition only from a format with a
                // single part.
                if (i > start)
                    AddPart(new CStaticTextFormatPart(Unescape(text, start, i)));
                taken = true;
                mode = c == '@' ? ATTRIBUTED : NAME;
            }
            break;
        case ATTRIBUTED:
            if (c == '@')
            {
                take();
                if (!piece.IsEmpty())
                {
                    attributed = piece;
                    AddPart(new CAttributedStaticTextFormatPart(Unescape(attributed.GetString(), 0,
                                                                         attributed.GetSize()),
                                                                condition));
                }
                condition = STextFormatCondition();
                mode = PLAIN;
            }
            else if (c == '|')
            {
                take();
                if (!piece.IsEmpty())
                    attributed = piece;
                mode = WORDS;
            }
            break;
        case WORDS:
            if (c == '|')
            {
                take();
                // Words are fed one by one into the same condition: for "@text|PLURAL|FEMININE@"
                // PLURAL arrives at the second bar and FEMININE at the closing at sign.
                if (!piece.IsEmpty())
                    condition.SetFromString(piece);
            }
            else if (c == '@')
            {
                take();
                if (!piece.IsEmpty())
                {
                    condition.SetFromString(piece);
                    AddPart(new CAttributedStaticTextFormatPart(Unescape(attributed.GetString(), 0,
                                                                         attributed.GetSize()),
                                                                condition));
                }
                // Cleared so that the words of this region do not leak into the next one.
                condition = STextFormatCondition();
                mode = PLAIN;
            }
            break;
        case NAME:
        case FORMAT:
            // Only the first colon ends the name. A later one belongs to the format, so "$N:%d:
            // x$" has the format "%d: x".
            if (c == ':' && !dependent && mode == NAME)
            {
                take();
                name = piece;
                mode = FORMAT;
            }
            else if (c == '#')
            {
                take();
                if (mode == NAME)
                    name = piece; // the key of a dependent part
                dependent = true;
            }
            else if (c == '$')
            {
                take();
                if (!piece.IsEmpty())
                {
                    // Tested before the mode, because "#" leaves the mode at NAME. By now name
                    // holds the key from before the "#" and piece the value's name from behind it.
                    if (dependent)
                        AddPart(new CDependentTextFormatPart(*m_pDatabase, name, piece));
                    else if (mode == NAME)
                    {
                        name = piece;
                        AddPart(new CTextTextFormatPart(name));
                    }
                    else
                        AddPart(CTextFormatPart::Create(name, piece));
                }
                dependent = false;
                mode = PLAIN;
            }
            break;
        }
        if (taken)
            start = i + 1;
        ++i;
    }

    // Plain text at the end is the normal case. A region that was never closed is kept as plain
    // text and logged: "Hi $NAME" gives "Hi " and "NAME".
    if (start < size)
    {
        CString const pending = Piece(text, start, size);
        AddPart(new CStaticTextFormatPart(Unescape(text, start, size)));
        if (mode != PLAIN)
            Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS) << "TEXT ERROR: " << pending << std::endl;
    }
}

CString CTextFormat::GetString(CTextValues const& values, STextFormatCondition const& condition) const
{
    if (m_Parts.GetSize() == 1)
        return m_Parts[0]->GetString(values, condition);
    CString result;
    for (CTextFormatPart const* part : m_Parts)
        result += part->GetString(values, condition);
    return result;
}

STextFormatCondition CTextFormat::GetCondition() const
{
    if (m_Parts.GetSize() == 1)
        return m_Parts[0]->GetCondition();
    return STextFormatCondition();
}

int CTextFormat::GetNoOfParts() const
{
    return m_Parts.GetSize();
}

CTextFormatPart const& CTextFormat::GetPart(int index) const
{
    // The index must lie within 0 and GetNoOfParts() - 1. The reference ends with the format's
    // parts, so assigning to the format invalidates it.
    return *m_Parts[index];
}

//
// CConditionalTextFormat
//

CConditionalTextFormat::CConditionalTextFormat(CTextDatabase& database, CString const&, STextFormatCondition)
    : m_Database(database)
{
}

// The alternatives are copied in depth, as copying an SConditionalFormat clones the parts of its
// format; the database is shared.
CConditionalTextFormat::CConditionalTextFormat(CConditionalTextFormat const& other) : m_Database(other.m_Database)
{
    for (SConditionalFormat const* alternative : other.m_Alternatives)
        m_Alternatives.Add(new SConditionalFormat(*alternative));
}

CConditionalTextFormat::~CConditionalTextFormat()
{
    for (SConditionalFormat* alternative : m_Alternatives)
        delete alternative;
}

// The text is parsed right here, and the database is told only once the alternative is in place.
void CConditionalTextFormat::AddAlternative(CString const& text, STextFormatCondition const& condition)
{
    m_Alternatives.Add(new SConditionalFormat{condition, CTextFormat(m_Database, text)});
    m_Database.NoteChange();
}

// A cell "army~armies\xA3PLURAL" adds two alternatives: "army" with a default condition, and
// "armies" with the condition read from PLURAL. Both receive the given language.
void CConditionalTextFormat::AddLanguageAlternative(CString const& cell, STextFormatCondition::ELanguage language)
{
    // An empty cell adds no alternative at all. An empty one would match its language and could
    // win with no text, whereas now the scoring falls back on what other languages offer.
    if (cell.IsEmpty())
        return;
    CArray<CString> const pieces = cell.SplitTopLevel('~', Brackets(), Brackets());
    for (CString const& piece : pieces)
    {
        int const pound = piece.FindTopLevel('\xA3', 0, Brackets(), Brackets());
        CString text = piece;
        STextFormatCondition condition;
        if (pound >= 0)
        {
            text = piece.GetSubstring(0, pound);
            condition = STextFormatCondition(piece.GetSubstring(pound + 1, piece.GetSize()));
        }
        // Set last, since the branch above replaces the whole condition.
        condition.language = language;
        AddAlternative(text, condition);
    }
}

int CConditionalTextFormat::GetMaxLanguage() const
{
    // Also the result when there are no alternatives.
    int highest = 0;
    for (SConditionalFormat const* alternative : m_Alternatives)
        if (alternative->condition.language > highest)
            highest = alternative->condition.language;
    return highest;
}

int CConditionalTextFormat::GetNoOfAlternatives() const
{
    return m_Alternatives.GetSize();
}

// Adds up weights so that each trait outranks all the lesser ones together: number 100 against
// clause and gender 12, and a matching language 1000 against the 112 of all three. Returns null
// only when there are no alternatives; a lone alternative is returned unscored, even if its
// language differs.
CConditionalTextFormat::SConditionalFormat const*
CConditionalTextFormat::CalculateBest(STextFormatCondition const& condition) const
{
    int const count = m_Alternatives.GetSize();
    if (count == 0)
        return nullptr;
    if (count == 1)
        return m_Alternatives[0];
    SConditionalFormat const* best = m_Alternatives[0];
    int bestScore = -1;
    for (SConditionalFormat const* alternative : m_Alternatives)
    {
        STextFormatCondition const& own = alternative->condition;
        int score = 0;
        // CODE on either side counts almost as much as an equal language, so the other traits can
        // tip the balance. An alternative in the wanted language with the wrong number reaches
        // 1000 + 10 + 2 = 1012, while a CODE alternative matching all three traits reaches 999 +
        // 112 = 1111 and wins.
        if (condition.language == STextFormatCondition::CODE || own.language == STextFormatCondition::CODE)
            score += 999;
        if (condition.language == own.language)
            score += 1000;
        if (condition.numerus == own.numerus)
            score += 100;
        if (condition.clause == own.clause)
            score += 10;
        if (condition.gender == own.gender)
            score += 2;
        // Strictly greater, so on a tie the alternative added first is kept; the order of the
        // pieces in a cell matters.
        if (score > bestScore)
        {
            best = alternative;
            bestScore = score;
        }
    }
    return best;
}

// The result is a reference into this object or to the database's empty format, so callers need no
// null check. Alternatives are allocated one by one, so adding more does not move a format already
// handed out.
CTextFormat const& CConditionalTextFormat::CalculateBestFormat(STextFormatCondition const& condition) const
{
    SConditionalFormat const* best = CalculateBest(condition);
    if (best == nullptr)
        return m_Database.GetEmptyFormat();
    return best->format;
}

// The argument only selects the alternative; the result is the condition that the chosen text
// itself carries and may differ from what was asked.
STextFormatCondition CConditionalTextFormat::GetCondition(STextFormatCondition const& condition) const
{
    return CalculateBestFormat(condition).GetCondition();
}

CString CConditionalTextFormat::GetString(CTextValues const& values, STextFormatCondition condition) const
{
    // The same condition picks the alternative and is handed to its parts, so values inside the
    // text are asked for in the form the caller wanted.
    return CalculateBestFormat(condition).GetString(values, condition);
}
