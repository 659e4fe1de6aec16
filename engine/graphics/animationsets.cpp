/*
 * Works on controllers that the caller owns and passes in, together with the caller's own counters
 * and track number. Adding sets may exchange the caller's controller for a larger clone, so the
 * pointer is taken by reference. Cloning and switching leave the pointer as it is.
 */
#include "engine/graphics/animationsets.h"

#include "platform/d3dxfile/animationcontroller.h"

using namespace Windows;

ID3DXAnimationController* CloneController(ID3DXAnimationController* controller)
{
  if (controller == nullptr)
    return nullptr;
  ID3DXAnimationController* clone = nullptr;
  HRESULT result =
    controller->CloneAnimationController(controller->GetMaxNumAnimationOutputs(), controller->GetMaxNumAnimationSets(),
                                         controller->GetMaxNumTracks(), controller->GetMaxNumEvents(), &clone);
  return result < 0 ? nullptr : clone;
}

bool AddAnimationSets(ID3DXAnimationController*& controller, ID3DXAnimationController* source, int& added,
                      ID3DXAnimationController*& lastAdded)
{
  if (controller == nullptr || source == nullptr)
    return false;
  UINT count = source->GetNumAnimationSets();
  ++added;
  UINT current = controller->GetNumAnimationSets();
  UINT room = controller->GetMaxNumAnimationSets() - current;
  // With a maximum of 4 sets, 3 in use and 2 to add, the room is 1 and the clone is made for 5.
  if (count > room)
  {
    ID3DXAnimationController* larger = nullptr;
    if (controller->CloneAnimationController(controller->GetMaxNumAnimationOutputs(), current + count, 2,
                                             controller->GetMaxNumEvents(), &larger) < 0 ||
        larger == nullptr)
      return false;
    // Released only after the clone succeeded, so a failure leaves the caller its old controller.
    controller->Release();
    controller = larger;
  }
  for (UINT i = 0; i < count; ++i)
  {
    ID3DXAnimationSet* set = nullptr;
    if (source->GetAnimationSet(i, &set) < 0 || set == nullptr)
      return false;
    HRESULT result = controller->RegisterAnimationSet(set);
    // Drops the reference from GetAnimationSet before the result is checked, so the failure path
    // leaks nothing.
    set->Release();
    if (result < 0)
      return false;
  }
  lastAdded = source;
  return true;
}

void SwitchAnimationSet(ID3DXAnimationController* controller, unsigned int index, unsigned int& track)
{
  if (controller == nullptr || index >= controller->GetNumAnimationSets())
    return;
  unsigned int other = track == 0 ? 1 : 0;
  // Events keyed by an earlier fade would otherwise still fire after the switch.
  controller->UnkeyAllTrackEvents(track);
  controller->UnkeyAllTrackEvents(other);
  controller->GetTime();
  track = other;
}
