/*
 * Builds a town object by fixing its plain and highlight technique names, between which GetTec
 * later chooses.
 */
#include "game/worldmap/cityviewobject.h"

CCityViewObject::CCityViewObject(C3dObjectType* type, CString const& technique, CString const& highlightTechnique)
  : C3dVisibleObject(type),
    m_Technique(technique.IsEmpty() ? CString("NoGlow") : technique),
    m_HighlightTechnique(highlightTechnique.IsEmpty() ? CString("TGlowAndTexture") : highlightTechnique)
{
}
