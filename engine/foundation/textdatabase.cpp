/*
 * Builds, installs and serves the table from text keys to parsed formats. InitFromBlob turns the
 * joined tables into a CTable and constructs a database from its rows; SetInstance then makes it
 * the current one and deletes its predecessor. Look-ups go through Find, and both loading and
 * later requests add keys through AccessFormat, so each new key updates the count and the
 * revision. The empty key stays outside the table and has a shared format of its own.
 */
#include "engine/foundation/textdatabase.h"

#include <atomic>
#include <ostream>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/localisationtable.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"

namespace
{
// The text database's own category for its load report and missing keys.
CLogCategory TextWarnings(LogCategory::TEXT_WARNINGS, "Text warnings");

// Longest text of a cell after "\n" became line feeds, as the tables were written for.
constexpr std::size_t nMaxCellText = 2047;

// "\" followed by "n" is a line break; every other byte, a lone backslash included, stays.
CString ConvertLineBreaks(CString const& cell)
{
    std::string const in = cell.GetString();
    std::string out;
    out.reserve(in.size());
    // The limit counts bytes written, not read: a backslash and "n" together use up one of the
    // 2047, and whatever follows the last one is dropped.
    for (std::size_t i = 0; i < in.size() && out.size() < nMaxCellText; ++i)
    {
        // The bounds test keeps a backslash at the very end of the cell as an ordinary character.
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == 'n')
        {
            out.push_back('\n');
            ++i;
        }
        else
            out.push_back(in[i]);
    }
    return CString(out.data(), static_cast<int>(out.size()));
}

// Exists for its destructor alone, which uninstalls and thereby deletes the database when static
// objects are destroyed.
struct SDeletingInstance
{
    ~SDeletingInstance() { CTextDatabase::SetInstance(nullptr); }
};
} // namespace

CTextDatabase* CTextDatabase::_pInstance = nullptr;

CTextDatabase::SKeyFormatPair::SKeyFormatPair(CString const& key_, CConditionalTextFormat const& format_)
    : key(key_), format(format_)
{
}

CTextDatabase* CTextDatabase::AccessInstance()
{
    if (_pInstance == nullptr)
        SetInstance(new CTextDatabase());
    return _pInstance;
}

void CTextDatabase::SetInstance(CTextDatabase* database)
{
    // Deletes the installed database at process exit.
    static SDeletingInstance s_AtExit;
    // Installing the current database again must do nothing, since the code below would delete the
    // very object it had just installed.
    if (database == _pInstance)
        return;
    CTextDatabase* previous = _pInstance;
    _pInstance = database;
    delete previous;
}

void CTextDatabase::InitFromBlob(CBlob& tables, int language)
{
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Create table" << std::endl;
    // The tables' bytes up to the blob's end or its first zero byte.
    char const* bytes = tables.GetSize() > 0 ? tables.GetData() : "";
    // The bytes need not end in a zero, so the scan is bounded by the blob's size as well.
    std::size_t length = 0;
    std::size_t const size = tables.GetSize();
    while (length < size && bytes[length] != '\0')
        ++length;
    CTable const table(CString(bytes, static_cast<int>(length)), language);
    Log(__FILE__, __LINE__, LogCategory::KERNEL_RELEASE) << "Create text database" << std::endl;
    // The new database is complete before SetInstance runs, so the old one stays installed during
    // the whole load.
    SetInstance(new CTextDatabase(table, language));
}

CTextDatabase::CTextDatabase()
    : m_EmptyFormat(*this, CString()), m_EmptyConditionalFormat(*this), m_Formats(nFormatBuckets), m_nKeys(0)
{
    NoteChange();
}

void CTextDatabase::NoteChange()
{
    // One counter for every database: a new one never takes an old one's revision.
    static std::atomic<uint64_t> revisions{0};
    // The increment comes first, so the first revision is 1 and no constructed database keeps the
    // initial 0.
    m_nRevision = ++revisions;
}

// The delegated constructor runs first, so the empty formats and the key table are ready when the
// rows arrive. Column 0 holds the key, column 1 the text in the chosen language.
CTextDatabase::CTextDatabase(CTable const& table, int language) : CTextDatabase()
{
    Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS)
        << "Text-log for language: " << STextFormatCondition::GetLanguageString(language) << "\n\n";
    int const rows = table.GetNoOfRows();
    for (int row = 0; row < rows; ++row)
    {
        CString const& key = table.Get(0, row);
        CString const& text = table.Get(1, row);
        if (!key.IsEmpty() && key[0] == '#')
        {
            m_Comments.Add(table.GetRow(row));
            continue;
        }
        CConditionalTextFormat& format = AccessFormat(key);
        // A language above 0 means an earlier row already filled this key, so the first row wins
        // and later ones are only logged.
        if (format.GetMaxLanguage() > 0)
        {
            Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS) << "Duplicate text-key \"" << key << "\"." << std::endl;
            continue;
        }
        CString const converted = ConvertLineBreaks(text);
        if (!converted.IsEmpty())
            format.AddLanguageAlternative(converted, static_cast<STextFormatCondition::ELanguage>(language));
        // A key without text gets itself as its text, so the gap is visible on screen. With the
        // key empty too, nothing is added and the shared empty format is left alone.
        if (text.IsEmpty())
        {
            Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS) << "Empty key \"" << key << "\" found." << std::endl;
            if (!key.IsEmpty())
                format.AddLanguageAlternative(key, static_cast<STextFormatCondition::ELanguage>(language));
        }
    }
    Log(__FILE__, __LINE__, LogCategory::TEXT_WARNINGS)
        << "\n\n" << std::string(59, '*') << "\n\n\n";
}

CTextDatabase::~CTextDatabase()
{
    m_Formats.DeleteAll();
}

// The pointer leads into a separately allocated pair, so it stays valid while other keys are
// added, until the database is deleted.
CConditionalTextFormat* CTextDatabase::Find(CString const& key) const
{
    SKeyFormatPair* pair = m_Formats.Find(key);
    return pair != nullptr ? &pair->format : nullptr;
}

bool CTextDatabase::GetFormat(CString const& key) const
{
    return !key.IsEmpty() && Find(key) != nullptr;
}

CConditionalTextFormat& CTextDatabase::AccessFormat(CString const& key)
{
    if (key.IsEmpty())
        return m_EmptyConditionalFormat;
    if (CConditionalTextFormat* format = Find(key))
        return *format;
    AddFormat(key, CConditionalTextFormat(*this));
    // AddFormat stores a copy of the temporary, so the key is looked up again to return the stored
    // format.
    return *Find(key);
}

// Callers must know the key is absent, as AccessFormat does by calling Find first; a second entry
// would also be counted twice.
void CTextDatabase::AddFormat(CString const& key, CConditionalTextFormat const& format)
{
    m_Formats.Add(new SKeyFormatPair(key, format));
    ++m_nKeys;
    NoteChange();
}

// A missing key is added silently and without alternatives, which is why CCreateText asks
// GetFormat beforehand.
CText CTextDatabase::CreateText(CString const& key)
{
    return CText(AccessFormat(key));
}

// Comment rows and the empty key are not counted, as neither goes through AddFormat.
int CTextDatabase::GetNoOfKeys() const
{
    return m_nKeys;
}
