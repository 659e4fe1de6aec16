#pragma once
// The gallery's focus probe: a plain rectangle-sized widget placed at a position record's
// point, for the interface's own rules before any widget of the engine accepts typing. It can
// take the focus, takes a left press on it (and asks for the focus), and while it holds the
// focus takes every typed character, telling the gallery "typed <c>". It draws nothing; the
// graphics owner still picks it by its rectangle.
#include <functional>
#include <string>

#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"

class C2dObject;
class CGraphics;
class CGui;

class CGalleryProbe : public CGuiObject
{
public:
  static constexpr int WIDTH = 80, HEIGHT = 24;  // pixels

  // notify: one line of what the probe did.
  CGalleryProbe(CGui& gui, CGraphics& graphics, CString const& name, CPoint<int> position,
                std::function<void(std::string const&)> notify);
  ~CGalleryProbe() override;

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse*) override {}
  void Show() override;
  void Hide() override;
  CString GetName() const override { return m_Name; }
  CVector2<short> GetPosition() override;
  CVector2<short> GetPositionAtScreen() override { return GetPosition(); }
  bool CanTakeFocus() override { return true; }
  void GiveFocus() override { m_bFocused = true; }
  void RemoveFocus() override { m_bFocused = false; }

private:
  CGraphics& m_Graphics;
  CString m_Name;
  CPoint<int> m_Position;  // top left, screen pixels
  C2dObject* m_pObject;    // owned; the rectangle the mouse is tested against
  bool m_bFocused = false;
  std::function<void(std::string const&)> m_Notify;
};
