#pragma once
// The animation-set steps a skinned type and each of its objects share on their own
// controllers: cloning, adding the sets of a named controller, switching the track.

namespace Windows {
struct ID3DXAnimationController;
}  // namespace Windows

// A clone with the controller's own limits; null without a controller, on a negative result or
// when no clone was written.
Windows::ID3DXAnimationController* CloneController(Windows::ID3DXAnimationController* controller);
// Registers every set of the source on the controller, which is first replaced by a larger
// clone (2 tracks) when it has no room; false, with nothing more done, when there is no
// controller, the clone fails, a set is missing or a registration fails. The added count grows
// by one for every source tried on a controller; the source is remembered on success.
bool AddAnimationSets(Windows::ID3DXAnimationController*& controller, Windows::ID3DXAnimationController* source,
                      int& added, Windows::ID3DXAnimationController*& lastAdded);
// For an index below the set count: both tracks lose their events and the other track becomes
// current.
void SwitchAnimationSet(Windows::ID3DXAnimationController* controller, unsigned int index, unsigned int& track);
