#pragma once
// CGuiType is the base of every record read from an interface layout file (.gui): a named
// definition from which the interface object makes widgets, or a named value a screen reads
// (positions, layouts). The interface object's registry holds every record by its name; a
// record reads its own keys (the base reads `name` and passes over keys nobody knows), and
// once every layout file is read it is completed by InitPostRead(registry), so that it can
// find the records it names.
//
// Records with a `parent` key take each key they leave unset from the named record, then from
// that record's parent, and so on. GetParentChain is the one walk every such record uses: it
// visits each record once, so a cycle of parents ends it, as does a name that no record has;
// either is logged once.

#include <vector>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"

class CReader;
class CWriter;

// The keyword of the statement the reader stands at. The text form reads a word that begins
// with a digit as a number, so the layout keywords "3dButtonType", "3dposition" and
// "3dIconType" reach a record as number keys; this gives them their keyword ids back (any
// letter case), and any other token as it is.
int LayoutKeyword(CReader& reader, int token);

// A key no layout record reads, and a value of a kind its key does not take: a warning with
// the file and the line, the value skipped, the record kept.
void SkipUnknownKey(CReader& reader);
void SkipUnknownValue(CReader& reader);

class CGuiType : public CPersistent
{
public:
  using Registry = CTernary<CGuiType*>;

  CGuiType() = default;
  ~CGuiType() override = default;
  CGuiType(CGuiType const&) = delete;
  CGuiType& operator=(CGuiType const&) = delete;

  // Records are read, never written.
  void Write(CWriter&) override {}
  // `name`; every other key is passed over without a message.
  void ReadMember(CReader& reader, int token) override;

  CString const& GetName() const { return m_Name; }
  void SetName(CString const& name) { m_Name = name; }

  // Run once by the interface object after every layout file is read, with its registry.
  virtual void InitPostRead(Registry* registry) = 0;
  using CPersistent::InitPostRead;
  // The name of the record this one inherits from, as read; empty when it names none.
  virtual CString GetParent() = 0;

  // The records this one inherits from, nearest first. The walk ends at a record without a
  // parent; a parent name that no record has, or a record met a second time, ends it too,
  // with one log line naming this record.
  // Parent names are looked up in the registry given, then in the registries of the blocks
  // around it: a record nested in a window may inherit from a top-level record.
  std::vector<CGuiType*> GetParentChain(Registry& registry);

  // While it lives, the parent walk of records nested deeper also searches this registry
  // (the one around the block whose nested records are being completed).
  class CEnclosingRegistry
  {
  public:
    explicit CEnclosingRegistry(Registry* registry);
    ~CEnclosingRegistry();
    CEnclosingRegistry(CEnclosingRegistry const&) = delete;
    CEnclosingRegistry& operator=(CEnclosingRegistry const&) = delete;

  private:
    bool m_bPushed;
  };

private:
  CString m_Name;  // the record's name in the registry; the widget's GetName()
};
