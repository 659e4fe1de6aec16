#pragma once
// The relation lists of the country screen and the diplomacy panel: the records they collect
// and sort (a country with the observer's relation value), the order they sort them in, and the
// row each record becomes, "@TAG" and the name with the value coloured from red (hostile) to
// green (friendly). A row's texts are fixed when it is made.

#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CGuiObject;
class CInGameIdler;

struct CRelationSort
{
  CCountryTag country;
  float value = 0.0f;
  friend bool operator==(CRelationSort const& a, CRelationSort const& b)
  {
    return a.country.GetIndex() == b.country.GetIndex();
  }
};

// The comparison CList::InsertSorted takes: by value, highest first while direction is true;
// by name (the names' bytes), Z to A while direction is true. Equal values keep the order the
// records came in.
struct CRelationCompare
{
  bool direction = true;
  bool byName = false;
  bool operator()(CRelationSort const& listed, CRelationSort const& added) const;
};

class CRelationEntry : public CStandardlistboxItem
{
public:
  // The row of the country with the observer's relation to it.
  CRelationEntry(CInGameIdler* idler, CCountryTag const& country, CCountryTag const& observer);
  ~CRelationEntry() override;

  // The observer's change of the relation in a year, green when rising, red when falling.
  CToolTip GetToolTip() const;
  // The same text for any two countries.
  static CToolTip ChangeToolTip(CCountryTag const& observer, CCountryTag const& country);
  // Whether the widget is the row's "name" or "value" text.
  bool HasGuiObject(CGuiObject* widget) const;
  CCountryTag const& GetCountry() const { return m_Country; }

  // The value's colour: -200 (1, 0, 0.5), 0 (0.5, 0.5, 0), 200 (0, 1, 0.5).
  static void Colour(int value, float rgb[3]);

private:
  CCountryTag m_Country;
  CCountryTag m_Observer;
};
