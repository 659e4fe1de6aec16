#pragma once
// The view of a province's town in 3D beside its panel. It draws nothing yet: the graphics
// object makes it with the running game, loads its views once and keeps it hidden until a
// province's panel shows it.

class CGraphics;

class CCityView
{
public:
  explicit CCityView(CGraphics* graphics);
  virtual ~CCityView();
  CCityView(CCityView const&) = delete;
  CCityView& operator=(CCityView const&) = delete;

  // Reads what the view draws from the interface files.
  void LoadViews();
  void Show() { m_bShown = true; }
  void Hide() { m_bShown = false; }
  bool IsShown() const { return m_bShown; }
  CGraphics* GetGraphics() const { return m_pGraphics; }

private:
  CGraphics* m_pGraphics;
  bool m_bShown = true;
};
