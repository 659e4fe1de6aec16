/*
 * Wraps a shader effect borrowed from the effect handler and feeds it the values a bar needs. Load
 * must come first, and CheckReady guards the rest, since the drawing methods use the effect
 * without testing it. A draw then runs Prepare, Begin, the draw call and End. Colours changed
 * between Begin and End need a Commit before the next draw call.
 */
#include "engine/graphics/progressbareffect.h"

#include <cstring>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/graphics.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
D3DXVECTOR4 ToVector(CColor const& colour)
{
  return D3DXVECTOR4(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
}
}  // namespace

void CProgressbarEffect::Load(CGraphics& graphics, CString const& file)
{
  m_File = file;
  CEffectHandler& effects = graphics.GetEffectHandler();
  int const number = effects.AddEffect(file, file, graphics.GetDevice());
  m_pEffect = static_cast<CEffectHandler const&>(effects).GetEffect(number);
  // Handles belong to the effect they came from, so those of an earlier load are dropped before
  // the new effect is asked.
  m_hMatrix = m_hState = m_hTechnique = m_hFirstColor = m_hSecondColor = nullptr;
  if (m_pEffect != nullptr)
  {
    m_hMatrix = m_pEffect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    m_hState = m_pEffect->GetParameterByName(nullptr, "CurrentState");
    m_hTechnique = m_pEffect->GetTechniqueByName("tec0");
    m_hFirstColor = m_pEffect->GetParameterByName(nullptr, "vFirstColor");
    m_hSecondColor = m_pEffect->GetParameterByName(nullptr, "vSecondColor");
  }
  m_bReady = m_pEffect != nullptr && m_hMatrix != nullptr && m_hState != nullptr && m_hTechnique != nullptr &&
             m_hFirstColor != nullptr && m_hSecondColor != nullptr;
}

// The reported flag stays set, so a released bar that is asked again does not log a second time.
void CProgressbarEffect::Release()
{
  // The effect stays with the handler; only the bar's hold on it ends.
  m_pEffect = nullptr;
  m_hMatrix = m_hState = m_hTechnique = m_hFirstColor = m_hSecondColor = nullptr;
  m_bReady = false;
}

bool CProgressbarEffect::CheckReady(char const* kind, CString const& type)
{
  if (m_bReady)
    return true;
  if (!m_bReported)
  {
    m_bReported = true;
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << kind << " \"" << type << "\": effect \"" << m_File
      << "\" is missing, failed to compile or lacks technique tec0 and its parameters; the bar is not drawn.";
  }
  return false;
}

void CProgressbarEffect::Prepare(CMatrix4<float> const& worldViewProjection, CColor const& first,
                                 CColor const& second, int state)
{
  m_pEffect->SetTechnique(m_hTechnique);
  SetColours(first, second);
  D3DXMATRIX matrix;
  std::memcpy(matrix.m, worldViewProjection.m, sizeof matrix.m);
  m_pEffect->SetMatrix(m_hMatrix, &matrix);
  // State 75 gives 0.75. The cast comes before the division, as whole-number division would give 0
  // for any state below 100.
  m_fFill = static_cast<float>(state) / 100.0f;
  m_pEffect->SetFloat(m_hState, m_fFill);
}

void CProgressbarEffect::SetColours(CColor const& first, CColor const& second)
{
  D3DXVECTOR4 const a = ToVector(first), b = ToVector(second);
  m_pEffect->SetVector(m_hFirstColor, &a);
  m_pEffect->SetVector(m_hSecondColor, &b);
}

void CProgressbarEffect::Begin()
{
  // The pass count is not used: a bar draws with pass 0 alone.
  UINT passes = 0;
  m_pEffect->Begin(&passes, 0);
  m_pEffect->BeginPass(0);
  m_pEffect->CommitChanges();
}

// Inside an open pass, D3DX holds back parameter changes until CommitChanges, so a draw without it
// would still use the old colours.
void CProgressbarEffect::Commit()
{
  m_pEffect->CommitChanges();
}

void CProgressbarEffect::End()
{
  // Closes in the reverse order of Begin: first the pass, then the effect.
  m_pEffect->CommitChanges();
  m_pEffect->EndPass();
  m_pEffect->End();
}
