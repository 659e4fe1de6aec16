#pragma once
// The rows of the peace window's term lists, one kind per tab: a province to cede, a core
// claim to give up, a vassal to set free, a nation to release. Each row's check box shows
// whether its subject is among the terms; a click flips it in or out of them and the window
// recolours its map. Building a row never changes the terms.

#include "engine/gui/checkbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"

class CInGameIdler;
class CPeaceView;
class CProvince;

class CPeaceTermItem : public CStandardlistboxItem
{
public:
  ~CPeaceTermItem() override;
  // The click: the subject leaves the terms when it is in them, else joins them; the map follows.
  void Select() override;

protected:
  // The row of the layout named, "text" showing the name; its box ticked, without notice,
  // when the terms hold the subject.
  CPeaceTermItem(CInGameIdler& idler, char const* layout, CPeaceView* view, CString const& name);
  // The row's box set from the terms, once the subject is stored.
  void ShowTicked();
  void WriteNumber(char const* box, CString const& text);
  void SetShield(CCountryTag const& country);
  virtual bool IsInTerms() const = 0;
  virtual void Toggle() = 0;

  CPeaceView* m_pView;

private:
  CCheckBox* SelectBox() const;

  CCheckBoxObserverGlue<CPeaceTermItem> m_Glue;
};

class CSecedeProvinceItem : public CPeaceTermItem
{
public:
  // "score": the province's share of the price, twice its war value, doubled unoccupied.
  CSecedeProvinceItem(CInGameIdler& idler, CProvince* province, CPeaceView* view);
  static int Share(int warValue, bool occupied);

private:
  bool IsInTerms() const override;
  void Toggle() override;
  CProvince* m_pProvince;
};

class CRenounceCoreItem : public CPeaceTermItem
{
public:
  // "score": half the war value, rounded toward zero.
  CRenounceCoreItem(CInGameIdler& idler, CProvince* province, CPeaceView* view);
  static int Share(int warValue);

private:
  bool IsInTerms() const override;
  void Toggle() override;
  CProvince* m_pProvince;
};

class CCancelVassalItem : public CPeaceTermItem
{
public:
  CCancelVassalItem(CInGameIdler& idler, CCountryTag const& country, CPeaceView* view);

private:
  bool IsInTerms() const override;
  void Toggle() override;
  CCountryTag m_Country;
};

class CReleaseCountryItem : public CPeaceTermItem
{
public:
  // "desc": what releasing the country costs the first giver of the terms.
  CReleaseCountryItem(CInGameIdler& idler, CCountryTag const& country, CPeaceView* view);

private:
  bool IsInTerms() const override;
  void Toggle() override;
  CCountryTag m_Country;
};
