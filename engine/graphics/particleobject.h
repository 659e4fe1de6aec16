#pragma once
// A particle object: the sprites of one smoke, burst or fire effect, made by a flare type
// (flaretype.h) and drawn through it. It builds its sprites by effect type, moves them in real
// time (the system clock) and relaunches them by the rules of its type:
//   1 gun smoke, 2 burst: sprites leaving their bounds wait parked until RestartEffect;
//   3 rising smoke, 4 fire: sprites leaving their bounds start again at the origin;
//   5, 6 naval gun smoke: shown for 60 % of a cycle, parked to its end, then relaunched with
//   the next cycle starting up to 1.5 s ahead.
// Chance comes from the C library's rand() and the object's own generator, seeded with its
// number in the run, never from the synchronised generator.

#include <set>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/graphics/flaretype.h"
#include "engine/graphics/object3d.h"

class CTextureHandler;

class CParticleObject : public C3dVisibleObject
{
public:
  enum EEffectType : int
  {
    EFFECT_GUN_SMOKE = 1,
    EFFECT_BURST = 2,
    EFFECT_RISING_SMOKE = 3,
    EFFECT_FIRE = 4,
    EFFECT_NAVAL_GUN_SMOKE = 5,
    EFFECT_NAVAL_GUN_SMOKE_SHORT = 6,
  };

  // Inactive, without sprites; the object's generator takes the next object number as seed.
  CParticleObject(CGraphics& graphics, CFlareType* flare, CTextureHandler* textures);
  ~CParticleObject() override;

  // Stores the effect type and builds count sprites; the matrix is not used. An unknown type
  // builds none.
  void CreateParticles(EEffectType type, int count, CMatrix4<float> const& matrix);
  // The share of sprites fire shows (at most 1); sprites that come into the share start again
  // at the origin; the spread follows the share.
  void SetPercentageToShow(float share);
  // Moves the sprites by the time since the last update.
  void UpdateParticles();
  // One sprite; a negative index appends it, any other overwrites that sprite.
  void SetUpGunSmoke(int index);
  void SetUpNavalGunSmoke(int index);
  void AddTexture();
  void RemoveTexture();

  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void RenderShadowPass(CGraphics* graphics, bool flag) override;
  // Takes a use of the type and the texture when not yet active; Deactivate gives them back.
  void Activate() override;
  void Deactivate() override;
  void SetTime(float time) override { m_fTime = time; }
  void ConfigureType() override {}
  // The handler's texture of that name; false, with the name kept, when it has none.
  bool SetTexture(CString const& name) override;
  void PlayOnce(unsigned int) override { m_bPlayOnce = true; }
  // Relaunches the parked sprites of gun smoke and bursts.
  void RestartEffect() override;
  float GetEffectStartTime() const override { return m_fStartTime; }

  std::vector<POINTSPRITE> const& GetSprites() const { return m_Sprites; }
  std::set<int> const& GetRestartIndices() const { return m_RestartIndices; }
  EEffectType GetEffectType() const { return m_nEffectType; }
  float GetSpread() const { return m_fSpread; }
  float GetPercentageToShow() const { return m_fPercentageToShow; }
  float GetDuration() const { return m_fDuration; }
  float GetStartTime() const { return m_fStartTime; }
  float GetProgress() const { return m_fProgress; }
  int GetFrame() const { return m_nFrame; }
  CFlareType* GetFlareType() const { return m_pFlareType; }

  static int _nCounter;  // objects made in this run

private:
  static float Clock();
  // The next value of the C library's generator, scaled to 0 .. 1.
  static float NextRand();
  void Park(POINTSPRITE& sprite);
  void Place(int index, POINTSPRITE const& sprite);
  void SetUpBurst(POINTSPRITE& sprite);

  float m_fPercentageToShow = 1.0f;
  int m_nFrame = 0;
  EEffectType m_nEffectType = EEffectType(0);
  float m_fSpread = -10.0f;
  float m_fLastUpdateTime;
  CFlareType* m_pFlareType;
  CGraphics* m_pGraphics;
  float m_fTime = 0.0f;
  CTextureHandler* m_pTextureHandler;
  bool m_bPlayOnce = false;
  Windows::IDirect3DTexture9* m_pTexture = nullptr;
  CString m_TextureName;
  std::vector<POINTSPRITE> m_Sprites;
  float m_fProgress = 0.0f;
  float m_fStartTime;
  float m_fDuration = -1.6f;
  std::set<int> m_RestartIndices;
  CSimpleRandom m_Random;
};
