#pragma once
// The shader effect both progress bars draw through: it splits a quad between two colours at
// the fill fraction "CurrentState" along the fill coordinate u. A bar is ready only when its
// effect compiled and has the technique "tec0" and every parameter the bar sets; a bar that is
// not ready draws nothing and names its effect file in the log once.

#include "engine/foundation/color.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/string.h"
#include "engine/graphics/spritevertex.h"

namespace Windows {
struct ID3DXEffect;
}  // namespace Windows

class CGraphics;


class CProgressbarEffect
{
public:
  // Compiles the file through the effect handler under its own name and fetches the handles.
  void Load(CGraphics& graphics, CString const& file);
  void Release();
  bool IsReady() const { return m_bReady; }
  // Logs "<kind> "<type>": effect "<file>" ..." the first time it is asked while not ready;
  // answers whether the bar may draw.
  bool CheckReady(char const* kind, CString const& type);
  Windows::ID3DXEffect* GetEffect() const { return m_pEffect; }
  // The fill fraction last handed to "CurrentState".
  float GetFill() const { return m_fFill; }

  // The technique, the matrix, both colours and the fill fraction state / 100.
  void Prepare(CMatrix4<float> const& worldViewProjection, CColor const& first, CColor const& second, int state);
  void SetColours(CColor const& first, CColor const& second);
  void Begin();
  void Commit();
  void End();

private:
  CString m_File;
  Windows::ID3DXEffect* m_pEffect = nullptr;  // the effect handler's
  char const* m_hMatrix = nullptr;            // "WorldViewProjectionMatrix"
  char const* m_hState = nullptr;             // "CurrentState"
  char const* m_hTechnique = nullptr;         // "tec0"
  char const* m_hFirstColor = nullptr;        // "vFirstColor"
  char const* m_hSecondColor = nullptr;       // "vSecondColor"
  float m_fFill = 0.0f;
  bool m_bReady = false;
  bool m_bReported = false;
};
