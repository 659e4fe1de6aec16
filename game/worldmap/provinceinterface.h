#pragma once
// CProvinceInterface is the drawn map's companion of one province: its template, its province
// object (the parent of whatever stands on the province), the two map-mode colours the colour
// rules write, and the objects standing on the province: the owner's banner, the city, the
// trade goods, the harbour with its blockade marker, the capital and centre-of-trade markers,
// the manufactory, the siege camp with its smoke and fire, the looting smoke and the floating
// texts. It also decides which of the province's unit and construction figures show. The
// province manager keeps one per province id and updates it every frame the player knows it.

#include <list>
#include <utility>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"

class CAnimatedMapText;
class CAnimatedMapTextType;
class CFlagObject;
class CGraphicalObject;
class CGraphics;
class IConstructionFigure;
class CGraphicsSet;
class CParticleObject;
class CProvince;
class CProvinceCollisionObject;
class CProvinceTemplate;
class CQRVGraphicalMap;
class CTextBlock;
class CUnit;

// The rules the objects are chosen by, free of the drawing.
namespace ProvinceLooks
{
// 3 above 20,000 people, 2 above 5,000, else 1.
int CitySizeClass(CFixedPoint size);
// 3 from fort level 5, 2 from 3, else 1.
int FortClass(int fortLevel);
// culture + "_city_" + size + "_" + fort, or culture + "_colony_1" for a colony.
CString CityModel(CString const& culture, int sizeClass, int fortClass, bool colony);
// The siege fire's shown share for a siege result: 0.1 x result + 0.2, at most 1.
float SiegeFireShare(int result);
// No owner to show: the empty tag or "XXX".
bool IsNobody(CCountryTag const& tag);
// "harbour" or "harbour_shipyard", + "_ships" when ships lie in the port and it is seen.
CString PortModel(bool shipyard, bool shipsInPort, bool fogOfWar);

// Which of a province's units show their figure. A unit takes the first free one of four
// slots (attacker, defender, moving, standing); later units of a taken slot stay hidden.
enum EUnitSlot
{
  SLOT_ATTACKER,
  SLOT_DEFENDER,
  SLOT_MOVING,
  SLOT_STANDING,
  SLOT_COUNT
};
struct SUnitLook
{
  bool army = true, atSea = false, moving = false, inCombat = false, attacking = false, hasShips = false;
};
// Whether the unit's figure shows; slotsTaken is updated.
bool ShowsFigure(SUnitLook const& unit, bool fogOfWar, bool zoomedOut, bool (&slotsTaken)[SLOT_COUNT]);
// Of a province's constructions in list order (whether each is a recruitment, its figure or
// null), only the first recruitment shows its figure and bar; the other works are left alone.
void ShowFirstRecruitment(std::vector<std::pair<bool, IConstructionFigure*>> const& constructions);
} // namespace ProvinceLooks

class CProvinceInterface
{
public:
  CProvinceInterface(CProvinceTemplate* provinceTemplate, CProvinceCollisionObject* object);
  ~CProvinceInterface();
  CProvinceInterface(CProvinceInterface const&) = delete;
  CProvinceInterface& operator=(CProvinceInterface const&) = delete;

  CProvinceTemplate* GetTemplate() const { return _pTemplate; }
  CProvinceCollisionObject* GetProvinceObject() const { return _pProvinceObject; }

  // 0xAARRGGBB; the manager starts both at the province's definition colour.
  unsigned int GetPrimaryColor() const { return _nPrimaryColor; }
  void SetPrimaryColor(unsigned int color) { _nPrimaryColor = color; }
  unsigned int GetSecondaryColor() const { return _nSecondaryColor; }
  void SetSecondaryColor(unsigned int color) { _nSecondaryColor = color; }

  // The frame's work of a province the player knows: texts, which figures show, the banner's
  // ripple, looting smoke and siege camp, and the owner's objects (rebuilt every 150th frame of
  // the province, or every frame while the nudge tool runs).
  void Update(CGraphics&, CGraphicsSet& set, CQRVGraphicalMap& map, bool zoomedOut);
  // City, centre-of-trade, capital, siege camp and manufactory models.
  void UpdateCitySprite(CProvince const* province, CQRVGraphicalMap& map);
  // Harbour and blockade marker.
  void UpdatePortSprite(CProvince const* province, CQRVGraphicalMap& map);
  // The trade-goods model, made once (the map modes show and hide it).
  void UpdateTradeGoodsSprite(CProvince const* province, CQRVGraphicalMap& map);
  // The owner's banner ("StandardFlag") in the map's object set, at the city position on the
  // ground with the city nudge added; the old banner is deleted.
  void SetFlag(CCountryTag const& tag, CQRVGraphicalMap& map);
  // A floating text rising from the province; a queued one waits until the one before it has
  // risen all the way.
  CAnimatedMapText* AddText(CAnimatedMapTextType* type, CQRVGraphicalMap& map, bool queued, CTextBlock const& block);

  CFlagObject* GetFlag() const { return _pFlag; }
  CCountryTag const& GetOwnerTag() const { return _OwnerTag; }
  // The city and trade-goods models the map modes show and hide; null while there is none.
  CGraphicalObject* GetCity() const { return _pCity; }
  CGraphicalObject* GetTradeGoods() const { return _pTradeGoods; }
  CGraphicalObject* GetPort() const { return _pPort; }
  CGraphicalObject* GetBlockade() const { return _pBlockade; }
  CGraphicalObject* GetCapital() const { return _pCapital; }
  CGraphicalObject* GetCenterOfTrade() const { return _pCenterOfTrade; }
  CGraphicalObject* GetSiege() const { return _pSiege; }
  CGraphicalObject* GetManufactory() const { return _pManufactory; }
  CParticleObject* GetSiegeSmoke() const { return _pSiegeSmoke; }
  CParticleObject* GetSiegeFire() const { return _pSiegeFire; }
  CParticleObject* GetLootSmoke() const { return _pLootSmoke; }
  CString const& GetCityModel() const { return _CityModel; }
  CString const& GetPortModel() const { return _PortModel; }
  std::list<CAnimatedMapText*> const& GetActiveTexts() const { return _ActiveTexts; }
  std::list<CAnimatedMapText*> const& GetQueuedTexts() const { return _QueuedTexts; }
  int GetRefreshCounter() const { return _nRefreshCounter; }

  static int GetNumInstances() { return _nNumInstances; }

private:
  void UpdateTexts(CGraphicsSet& set, CGraphics& graphics);
  void UpdateFigures(CProvince const& province, bool zoomedOut);
  void UpdateSiege(CProvince const& province, CQRVGraphicalMap& map);
  void DeleteOwnersObjects(CQRVGraphicalMap& map);
  // A model of the named type in the object set at the point (offset from the province's
  // centre), on the ground, its height raised by the nudge; null when no type has the name.
  CGraphicalObject* Place(CString const& model, float x, float y, float nudge, CQRVGraphicalMap& map);
  CParticleObject* Smoke(char const* type, CGraphicsSet& set, int count, int effect, CQRVGraphicalMap& map);

  unsigned int _nPrimaryColor = 0;
  unsigned int _nSecondaryColor = 0;
  CProvinceTemplate* _pTemplate;                // not owned
  CProvinceCollisionObject* _pProvinceObject;   // belongs to its graphics set
  std::list<CAnimatedMapText*> _ActiveTexts;    // the texts belong to the object set
  std::list<CAnimatedMapText*> _QueuedTexts;
  // The objects belong to the graphics sets; the interface deletes them through the graphics.
  CFlagObject* _pFlag = nullptr;
  CGraphicalObject* _pCity = nullptr;
  CGraphicalObject* _pTradeGoods = nullptr;
  CGraphicalObject* _pPort = nullptr;
  CGraphicalObject* _pCapital = nullptr;
  CGraphicalObject* _pCenterOfTrade = nullptr;
  CGraphicalObject* _pBlockade = nullptr;
  CGraphicalObject* _pSiege = nullptr;
  CParticleObject* _pLootSmoke = nullptr;
  CParticleObject* _pSiegeSmoke = nullptr;
  CParticleObject* _pSiegeFire = nullptr;
  CCountryTag _OwnerTag;                        // whose banner is shown; index 0 for none
  CString _CityModel, _TradeGoodsModel, _PortModel;
  CGraphicalObject* _pManufactory = nullptr;
  CString _ManufactoryModel;
  int _nCitySize = -1, _nFortLevel = -1, _nCulture = -1, _nManufactory = -1;
  int _nRefreshCounter;

  static int _nNumInstances;
};

// Set by the map-object nudge tool: every province rebuilds its models every frame.
extern bool bNudgeNudge;
