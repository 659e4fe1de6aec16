#pragma once
// Native types are the peoples of the provinces no country has settled. "natives.txt" lists
// each people with the provinces it lives in, the regiment type its uprisings raise and the
// graphical culture its forces are drawn with. Reading the file writes each type into the
// province templates of the current map, so the types are reached through a province's
// template, never by name. Index 0 is the null type "noNativeType", which every template
// holds until a type claims it.
//
// The file comes from a mod: a province id outside the map is skipped, an unknown unit or
// graphics name keeps the null default, an unknown key is ignored.

#include <memory>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CGraphicalCultureType;
class CReader;
class CSubUnitDefinition;

class CNativeType : public CPersistent
{
public:
  // Registers the name as a keyword; the display name is the localised text of the name.
  CNativeType(CString const& name, int index);
  ~CNativeType() override = default;

  // provinces (appending), unit, graphics; anything else is ignored.
  void ReadMember(CReader& reader, int token) override;
  virtual bool IsValid() const { return true; }

  CSubUnitDefinition* GetUnit() const { return m_pUnit; }
  CGraphicalCultureType* GetGraphicsType() const { return m_pGraphics; }
  CString const& GetKey() const { return m_Name; }
  CString const& GetName() const { return m_Name; }
  CString const& GetDisplayName() const { return m_DisplayName; }
  int GetIndex() const { return m_nIndex; }
  int GetToken() const { return m_nToken; }
  CList<int> const& GetProvinces() const { return m_Provinces; }

private:
  int m_nToken;
  CString m_Name;
  CString m_DisplayName;
  int m_nIndex;
  CGraphicalCultureType* m_pGraphics; // not owned
  CSubUnitDefinition* m_pUnit;        // not owned
  CList<int> m_Provinces;             // file order
};

class CNullNativeType : public CNativeType
{
public:
  bool IsValid() const override { return false; }
  // Made on first use; lives for the process.
  static CNullNativeType* GetNullNativeType();

private:
  CNullNativeType();
  static std::unique_ptr<CNullNativeType> _pNullNativeType;
  friend struct std::default_delete<CNullNativeType>;
};

class CNativeTypeDataBase
{
public:
  static CNativeTypeDataBase* AccessInstance();
  static void UninitialiseInstance();
  ~CNativeTypeDataBase();

  // Reads the types of the file (the caller keeps the reader) and sets the native type of
  // every province template they list: the later type wins a province listed twice. A second
  // reading replaces the first; every template goes back to the null type first.
  void InitFromFile(CReader* reader);

  // By index: the null type at 0, the file's types from 1; null outside.
  CNativeType* GetNativeType(int index) const;
  int GetSize() const { return m_Types.GetSize(); }

private:
  CNativeTypeDataBase() = default;

  CArray<CNativeType*> m_Types;                    // the null type at 0
  std::vector<std::unique_ptr<CNativeType>> m_Owned;

  static CNativeTypeDataBase* _pInstance;
};
