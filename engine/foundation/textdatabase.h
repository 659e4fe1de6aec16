#pragma once
// The process-wide store of every text the player reads.
//
// Start-up joins the localisation tables into one blob and builds the database from
// the key column and the chosen language's column: every key becomes a
// CConditionalTextFormat of parsed alternatives. Keys are never removed; a key
// asked for but missing is added on the spot (see CCreateText), so the table only
// grows. Texts (CText) point into it and must not outlive it.

#include "engine/foundation/hashtable.h"
#include "engine/foundation/string.h"
#include "engine/foundation/textformat.h"

class CBlob;
class CTable;

class CTextDatabase
{
public:
    struct SKeyFormatPair
    {
        SKeyFormatPair(CString const& key, CConditionalTextFormat const& format);
        CString const& GetKey() const { return key; }
        CString const& GetName() const { return key; }

        CString key;
        CConditionalTextFormat format;
    };
    using CFormatTable = CHashTable<CString, SKeyFormatPair, CTextKeyTraits<SKeyFormatPair> >;

    // The installed database; an empty one is installed first when there is none.
    static CTextDatabase* AccessInstance();
    // Installs the database (owned), deleting the previous one; null uninstalls.
    static void SetInstance(CTextDatabase* database);
    // Builds and installs the database from the joined tables for a language (1 to 13).
    static void InitFromBlob(CBlob& tables, int language);

    CTextDatabase();
    CTextDatabase(CTable const& table, int language);
    ~CTextDatabase();
    CTextDatabase(CTextDatabase const&) = delete;
    CTextDatabase& operator=(CTextDatabase const&) = delete;

    // True exactly when the (non-empty) key is held.
    bool GetFormat(CString const& key) const;
    // The key's format; a key not held is added without alternatives. The empty key
    // gives the shared empty format.
    CConditionalTextFormat& AccessFormat(CString const& key);
    // Stores a copy under the key without looking for an existing entry.
    void AddFormat(CString const& key, CConditionalTextFormat const& format);
    CText CreateText(CString const& key);

    // Yields the empty text; for keys without any alternative.
    CTextFormat const& GetEmptyFormat() const { return m_EmptyFormat; }
    // Changes with every key or alternative added, and differs between any two databases of
    // the process: what was made from the texts may be kept while it stands.
    uint64_t GetRevision() const { return m_nRevision; }
    void NoteChange();
    int GetNoOfKeys() const;
    // Comment rows (keys beginning with "#"), each as key and text; nothing reads them.
    CArray<CArray<CString> > const& GetComments() const { return m_Comments; }

    // Buckets of the key table. The game's tables hold tens of thousands of keys; with
    // 511 buckets a look-up walked chains of dozens. Nothing depends on the order inside
    // the table, so the count changes no result.
    static constexpr unsigned int nFormatBuckets = 8191;

private:
    CConditionalTextFormat* Find(CString const& key) const;

    CTextFormat m_EmptyFormat;
    CConditionalTextFormat m_EmptyConditionalFormat; // what the empty key maps to
    CArray<CArray<CString> > m_Comments;
    CFormatTable m_Formats; // owns its pairs
    int m_nKeys;            // entries of m_Formats
    uint64_t m_nRevision = 0;

    static CTextDatabase* _pInstance;
};
