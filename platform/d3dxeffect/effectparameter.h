#pragma once
// The value cache between the callers' setters and the programs. Every parameter an effect
// was given a value for has a cached copy; a new value is compared with it, and only a
// changed one marks the parameter dirty and counts a new version. At a pass begin the
// effect sends each parameter whose version the pass's program has not seen yet, so an
// unchanged value set every frame costs one comparison and no upload. A pool's shared
// parameter has children, one per effect that declares it shared: storing into the
// shared one stores into every child, and each child is sent by its own effect.
#include <cstdint>
#include <vector>

namespace Halvik {

struct SEffectParameter;

enum QLDXShaderParameterType : uint32_t {
  kQLDXInteger = 0,
  kQLDXFloat = 1,
  kQLDXFloat3 = 2,
  kQLDXFloat4 = 3,
  kQLDXMatrix = 4,
  kQLDXNoValue = 5,
  kQLDXRaw = 6,
  kQLDXVectorArray = 7,
};

// Bytes of a value of each type; 0 for the two whose size the caller gives.
extern const uint32_t QLDXShaderParameterTypeSizes[8];

class QLDX_CachedShaderParameter {
 public:
  // `changes` is the owning effect's change counter, bumped with every changed value
  // (null for a pool's shared parameter).
  QLDX_CachedShaderParameter(QLDXShaderParameterType type, const SEffectParameter* parameter, uint64_t* changes);
  ~QLDX_CachedShaderParameter();
  QLDX_CachedShaderParameter(const QLDX_CachedShaderParameter&) = delete;
  QLDX_CachedShaderParameter& operator=(const QLDX_CachedShaderParameter&) = delete;

  // Stores a value (and into every child); the byte count counts only for types 6 and 7.
  void Set(const void* value, QLDXShaderParameterType type, uint32_t bytes);
  // Leaves the current parent and joins the given one (null: none).
  void ConnectToSharedParam(QLDX_CachedShaderParameter* parent);
  // A new parameter of this one's type, connected to it, without a value.
  QLDX_CachedShaderParameter* MakeChildConnectedToParam(const SEffectParameter* parameter, uint64_t* changes);

  QLDXShaderParameterType Type() const { return mType; }
  bool Dirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }
  // The effect's declaration of the parameter; null for a shared one and for a child whose
  // effect has no parameter of that name.
  const SEffectParameter* Parameter() const { return mParameter; }
  const uint8_t* Data() const { return mBuffer; }
  // The buffer's size: the largest value stored so far.
  uint32_t Size() const { return mSize; }
  // Counts the changes of the value; 0 while it has none.
  uint64_t Version() const { return mVersion; }
  const std::vector<QLDX_CachedShaderParameter*>& Children() const { return mChildren; }
  QLDX_CachedShaderParameter* Parent() const { return mParent; }

 private:
  void Changed();

  QLDXShaderParameterType mType;
  bool mDirty = false;
  const SEffectParameter* mParameter;
  uint8_t* mBuffer = nullptr;
  uint32_t mSize = 0;
  std::vector<QLDX_CachedShaderParameter*> mChildren;  // not owned
  QLDX_CachedShaderParameter* mParent = nullptr;
  uint64_t mVersion = 0;
  uint64_t* mChanges;
};

}  // namespace Halvik
