#pragma once
// The drawn side of a province template, behind an interface so that the simulation runs with
// no window. A template places the shields of the units standing in it (TStackShield) and reads
// the terrain height under its unit stacks; both come from the installed TTemplateGraphics. The
// graphics layer installs its own when the drawn map exists: shields on the map's flag set and
// the graphical map's exact topology. Until then the headless graphics stand in: their shields
// keep what the template sets and draw nothing, and the terrain is flat (height 0).

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

class CProvinceTemplate;
class TStackUnit;

// The shield of one unit on the map.
class TStackShield
{
public:
  virtual ~TStackShield() = default;

  // Map position (x, height, y).
  virtual void SetTranslation(CVector3<float> const& position) = 0;
  // 1 normal, 2 retreating.
  virtual void SetSuperState(int state) = 0;
  virtual void Deactivate() = 0;
};

class TTemplateGraphics
{
public:
  virtual ~TTemplateGraphics() = default;

  // A new shield for the unit, shown on the province: made with the unit's country tag, active
  // and attached to the province's objects. Owned by the caller, given back to DeleteShield.
  virtual TStackShield* CreateShield(CProvinceTemplate& province, TStackUnit& unit) = 0;
  // Takes the shield off the map and deletes it.
  virtual void DeleteShield(TStackShield* shield) = 0;
  // The terrain height at a map point.
  virtual float GetExactTopology(float x, float y) const = 0;

  // The installed graphics, the headless ones when none is installed; never null.
  static TTemplateGraphics* AccessInstance();
  // Installs the graphics (not owned); null returns to the headless ones.
  static void SetInstance(TTemplateGraphics* graphics) { _pInstance = graphics; }

private:
  static TTemplateGraphics* _pInstance;
};

// A shield that only remembers what it was told.
class CHeadlessShield : public TStackShield
{
public:
  // Keeps the first three letters.
  explicit CHeadlessShield(char const* countryLetters);

  void SetTranslation(CVector3<float> const& position) override { m_Translation = position; }
  void SetSuperState(int state) override { m_nSuperState = state; }
  void Deactivate() override { m_bActive = false; }

  CVector3<float> const& GetTranslation() const { return m_Translation; }
  int GetSuperState() const { return m_nSuperState; }
  bool IsActive() const { return m_bActive; }
  CString GetCountryTag() const { return CString(m_CountryLetters); }

private:
  CVector3<float> m_Translation;
  int m_nSuperState = 1;
  bool m_bActive = true;
  char m_CountryLetters[4] = {};
};

class CHeadlessTemplateGraphics : public TTemplateGraphics
{
public:
  TStackShield* CreateShield(CProvinceTemplate& province, TStackUnit& unit) override;
  void DeleteShield(TStackShield* shield) override { delete shield; }
  float GetExactTopology(float, float) const override { return 0.0f; }
};
