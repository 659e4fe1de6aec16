#pragma once
// The model operations that effects hand to classes of their own: native uprisings, pirates,
// rebel armies, sieges, colonists, centres of trade, the electors of the empire, inheritance,
// released countries and vassals and a new tag. Each effect calls exactly one of these
// functions with what the class needs. The default set does the work through those classes;
// native uprisings, pirates and the exchange of tags still do nothing, their classes are still
// to come. Tests install a recorder.

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"

class CCountry;
class CProvince;

class CEffectOperations
{
public:
  virtual ~CEffectOperations() = default;

  // An army of the province's natives ("NAT") rises, its strength growing with the province's
  // native size and the factor.
  virtual void CreateNativeUprising(CProvince& province, int strength);
  // The hosting machine posts the order that gives the pirates a ship next to the province.
  virtual void CreatePirate(CProvince& province);
  // A rebel army ("REB") of that many regiments rises in the province; never fewer than one.
  virtual void CreateRevolt(CProvince& province, int regiments);
  // The siege of a besieged province moves on by the change, its progress kept within 0..14.
  virtual void ChangeSiege(CProvince& province, int change);
  // One colonist of the country, coming from its capital and marked to succeed, completed at
  // once in the colony (its completion draws from the synchronised generator); no message.
  virtual void CompleteColonist(CCountry& country, CProvince& colony);
  // A centre of trade founded in (or removed from) the province, with its history entry.
  virtual void AddCenterOfTrade(CProvince& province);
  virtual void RemoveCenterOfTrade(CProvince& province);
  // The country appended to (or removed from) the empire's electors, with its history entry.
  virtual void AddElector(CCountry& country);
  virtual void RemoveElector(CCountry& country);
  // The heir takes the target over: its provinces, units and titles.
  virtual void Inherit(CCountry& heir, CCountryTag const& target);
  // The target becomes an independent country holding the provinces (never none).
  virtual void ReleaseCountry(CCountryTag const& target, CList<int> const& provinces);
  // The possible vassal gets the country's owned and controlled provinces of its cores but the
  // capital (badboy falls by one each unless its religion may be annexed), becomes independent
  // and the country's vassal, opinion +500, a religious government when it has one, and a ruler.
  virtual void ReleaseVassal(CCountry& country, CCountryTag const& vassal);
  // The country continues under the tag: the two exchange their tags.
  virtual void ChangeTag(CCountry& country, CCountryTag const& tag);

  // The set in use: the installed one, else the default.
  static CEffectOperations& Access();
  // Null puts the default set back; the caller keeps the set and removes it before deleting it.
  static void Install(CEffectOperations* operations);
};
