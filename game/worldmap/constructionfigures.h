#pragma once
// The constructions' figures on the drawn map: the graphical map installs one
// CMapConstructionFigures as the constructions' figures while it exists. A figure is a small
// animated model of the work with a progress bar ("construction_bar") beside it, both hung on
// the province; a walking colonist is a moving figure that remembers no construction. The map
// takes every figure's objects down before its sets are emptied; the constructions keep inert
// figures until they go.
#include <set>

#include "game/country/construction.h"

class CGraphicalObject;
class CQRVGraphicalMap;
class CMapConstructionFigures;

class CMapConstructionFigure : public IConstructionFigure
{
public:
  CMapConstructionFigure(CMapConstructionFigures& owner, CGraphicalObject* avatar, CGraphicalObject* bar);
  ~CMapConstructionFigure() override;
  void SetProgress(uint16_t progress) override;
  void Show(bool shown) override;
  bool IsShown() const override;
  CGraphicalObject* GetAvatar() const { return m_pAvatar; }
  CGraphicalObject* GetBar() const { return m_pBar; }
  // Deletes the objects; the figure shows nothing from now on.
  void TakeDown();
  void ForgetOwner() { m_pOwner = nullptr; }

private:
  CMapConstructionFigures* m_pOwner;
  CGraphicalObject* m_pAvatar;  // in the map's object set
  CGraphicalObject* m_pBar;     // in the map's object set; null without the bar's type
};

class CMapColonistFigure : public IColonistFigure
{
public:
  CMapColonistFigure(CMapConstructionFigures& owner, CGraphicalObject* avatar, int province);
  ~CMapColonistFigure() override;
  void Place(int province, CPixel const& origin, CPixel const& start, CPixel const& target, float fraction,
             bool walking) override;
  void TakeDown();
  void ForgetOwner() { m_pOwner = nullptr; }

private:
  CMapConstructionFigures* m_pOwner;
  CGraphicalObject* m_pAvatar;  // a moving small avatar in the map's object set
  int m_nProvince;              // whose moving figures list it
};

class CMapConstructionFigures : public IConstructionFigures
{
public:
  explicit CMapConstructionFigures(CQRVGraphicalMap& map) : m_Map(map) {}
  ~CMapConstructionFigures() override;
  CMapConstructionFigures(CMapConstructionFigures const&) = delete;
  CMapConstructionFigures& operator=(CMapConstructionFigures const&) = delete;

  std::unique_ptr<IConstructionFigure> Create(CString const& name, int province, CVector3<float> const& figure,
                                              CVector3<float> const& bar) override;
  std::unique_ptr<IColonistFigure> CreateWalker(CString const& name, int province) override;

  // Takes every figure's objects down.
  void DeleteAll();
  std::size_t GetNumberOfFigures() const { return m_Figures.size(); }
  CQRVGraphicalMap& GetMap() { return m_Map; }
  void Forget(CMapConstructionFigure* figure) { m_Figures.erase(figure); }
  void Forget(CMapColonistFigure* walker) { m_Walkers.erase(walker); }

private:
  CQRVGraphicalMap& m_Map;
  std::set<CMapConstructionFigure*> m_Figures;
  std::set<CMapColonistFigure*> m_Walkers;
};
