/*
 * Turns calls on an animation controller into text lines held in a script object that the test
 * holds too, so a test sets the answers first, runs the code that uses the controller, then
 * compares the log. The answers come from the script alone: recorded setters do not change what
 * later getters return. Controllers reach the script through a shared pointer, so a clone's calls
 * land in the same log, in call order.
 */
#pragma once
// An animation controller double for tests: it records every track, time and key call in a
// shared log (one line per call, "Name(track, value...)") and answers from a script of sets,
// each with a period. Clones share the log and the script and note their limits; a clone can
// be refused.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dxfile/animationcontroller.h"

namespace scripted_controller_detail {
using namespace Windows;

// Only the period carries information here; the set has no animations, and its lookups return 0
// without writing their out parameters.
class CScriptedSet final : public Halvik::TUnknown<ID3DXAnimationSet> {
 public:
  explicit CScriptedSet(double period) : m_fPeriod(period) {}
  const char* GetName() override { return "scripted"; }
  double GetPeriod() override { return m_fPeriod; }
  // The position comes back unwrapped: with a period of 4, position 5 gives 5, not 1.
  double GetPeriodicPosition(double position) override { return position; }
  UINT GetNumAnimations() override { return 0; }
  HRESULT GetAnimationNameByIndex(UINT, const char**) override { return 0; }
  HRESULT GetAnimationIndexByName(const char*, UINT*) override { return 0; }
  HRESULT GetSRT(double, UINT, D3DXVECTOR3*, D3DXQUATERNION*, D3DXVECTOR3*) override { return 0; }
  HRESULT GetCallback(double, DWORD, double*, void**) override { return 0; }

 private:
  double m_fPeriod;
};

struct SScript {
  std::vector<std::string> log;
  // An index at or past the end makes GetAnimationSet fail.
  std::vector<double> periods = {4.0};  // the sets by index
  double time = 0.0;
  double trackPosition = 0.0;  // what GetTrackDesc reports
  bool refuseClone = false;
  // Clones count too: a controller and one clone make 2, and the count is back at 0 once both are
  // destroyed.
  int live = 0;  // controllers not yet destroyed
};

class CScriptedController final : public Halvik::TUnknown<ID3DXAnimationController> {
 public:
  // The script must not be null. The body goes through the member because the parameter has
  // already been moved from.
  explicit CScriptedController(std::shared_ptr<SScript> script, UINT maxSets = 8, UINT tracks = 2)
      : m_pScript(std::move(script)), m_nMaxSets(maxSets), m_nTracks(tracks) {
    ++m_pScript->live;
  }
  ~CScriptedController() override { --m_pScript->live; }
  SScript& Script() { return *m_pScript; }
  // Kept per controller, not in the script, so a clone starts again at zero.
  UINT registered = 0;

  UINT GetMaxNumAnimationOutputs() override { return 16; }
  UINT GetMaxNumAnimationSets() override { return m_nMaxSets; }
  UINT GetMaxNumTracks() override { return m_nTracks; }
  UINT GetMaxNumEvents() override { return 30; }
  HRESULT RegisterAnimationOutput(const char*, D3DXMATRIX*, D3DXVECTOR3*, D3DXQUATERNION*, D3DXVECTOR3*) override {
    return 0;
  }
  HRESULT RegisterAnimationSet(ID3DXAnimationSet*) override {
    ++registered;
    Note("RegisterAnimationSet");
    return 0;
  }
  HRESULT UnregisterAnimationSet(ID3DXAnimationSet*) override { return 0; }
  // With one scripted period and two registrations this gives 3, while a fresh clone gives 1.
  UINT GetNumAnimationSets() override { return UINT(m_pScript->periods.size()) + registered; }
  // Each success makes a new set, so two calls for one index give different pointers. With the
  // default script, index 0 succeeds and index 1 yields null and -2020.
  HRESULT GetAnimationSet(UINT index, ID3DXAnimationSet** out) override {
    Note("GetAnimationSet", index);
    *out = index < m_pScript->periods.size() ? new CScriptedSet(m_pScript->periods[index]) : nullptr;
    return *out ? 0 : -2020;
  }
  HRESULT GetAnimationSetByName(const char*, ID3DXAnimationSet**) override { return 0; }
  // Only logs: the script's time stays put and the callback handler is not called.
  HRESULT AdvanceTime(double time, ID3DXAnimationCallbackHandler*) override { return Note("AdvanceTime", time); }
  HRESULT ResetTime() override { return 0; }
  double GetTime() override {
    Note("GetTime");
    return m_pScript->time;
  }
  HRESULT SetTrackAnimationSet(UINT track, ID3DXAnimationSet*) override { return Note("SetTrackAnimationSet", track); }
  // The answer ignores the track and any set assigned earlier: it is a new set with the first
  // scripted period, or period 0 when the list is empty.
  HRESULT GetTrackAnimationSet(UINT track, ID3DXAnimationSet** out) override {
    Note("GetTrackAnimationSet", track);
    *out = new CScriptedSet(m_pScript->periods.empty() ? 0.0 : m_pScript->periods[0]);
    return 0;
  }
  HRESULT SetTrackPriority(UINT, D3DXPRIORITY_TYPE) override { return 0; }
  HRESULT SetTrackSpeed(UINT track, FLOAT speed) override { return Note("SetTrackSpeed", track, speed); }
  HRESULT SetTrackWeight(UINT track, FLOAT weight) override { return Note("SetTrackWeight", track, weight); }
  HRESULT SetTrackPosition(UINT track, double position) override { return Note("SetTrackPosition", track, position); }
  HRESULT SetTrackEnable(UINT track, BOOL enable) override { return Note("SetTrackEnable", track, enable); }
  HRESULT SetTrackDesc(UINT, D3DXTRACK_DESC*) override { return 0; }
  // The description is zeroed first, so every field but the position reads as zero.
  HRESULT GetTrackDesc(UINT track, D3DXTRACK_DESC* desc) override {
    Note("GetTrackDesc", track);
    *desc = D3DXTRACK_DESC{};
    desc->Position = m_pScript->trackPosition;
    return 0;
  }
  HRESULT SetPriorityBlend(FLOAT) override { return 0; }
  FLOAT GetPriorityBlend() override { return 0.0f; }
  // The transition type is not logged, and the returned handle is 0 as for the other key calls.
  D3DXEVENTHANDLE KeyTrackSpeed(UINT track, FLOAT speed, double start, double duration, D3DXTRANSITION_TYPE) override {
    return Note("KeyTrackSpeed", track, speed, start, duration);
  }
  D3DXEVENTHANDLE KeyTrackWeight(UINT track, FLOAT weight, double start, double duration, D3DXTRANSITION_TYPE) override {
    return Note("KeyTrackWeight", track, weight, start, duration);
  }
  D3DXEVENTHANDLE KeyTrackPosition(UINT, double, double) override { return 0; }
  D3DXEVENTHANDLE KeyTrackEnable(UINT track, BOOL enable, double start) override {
    return Note("KeyTrackEnable", track, enable, start);
  }
  D3DXEVENTHANDLE KeyPriorityBlend(FLOAT, double, double, D3DXTRANSITION_TYPE) override { return 0; }
  HRESULT UnkeyEvent(D3DXEVENTHANDLE) override { return 0; }
  HRESULT UnkeyAllTrackEvents(UINT track) override { return Note("UnkeyAllTrackEvents", track); }
  HRESULT UnkeyAllPriorityBlends() override { return 0; }
  D3DXEVENTHANDLE GetCurrentTrackEvent(UINT, D3DXEVENT_TYPE) override { return 0; }
  D3DXEVENTHANDLE GetCurrentPriorityBlend() override { return 0; }
  D3DXEVENTHANDLE GetUpcomingTrackEvent(UINT, D3DXEVENTHANDLE) override { return 0; }
  D3DXEVENTHANDLE GetUpcomingPriorityBlend(D3DXEVENTHANDLE) override { return 0; }
  HRESULT ValidateEvent(D3DXEVENTHANDLE) override { return 0; }
  HRESULT GetEventDesc(D3DXEVENTHANDLE, D3DXEVENT_DESC*) override { return 0; }
  // Logging comes before the refusal, so a refused attempt still shows in the log; out is then
  // left unwritten. Only the set and track limits reach the clone, which keeps answering 16
  // outputs and 30 events whatever was asked.
  HRESULT CloneAnimationController(UINT outputs, UINT sets, UINT tracks, UINT events,
                                   ID3DXAnimationController** out) override {
    Note("Clone", outputs, sets, tracks, events);
    if (m_pScript->refuseClone) return -2020;
    *out = new CScriptedController(m_pScript, sets, tracks);
    return 0;
  }

 private:
  // Returns 0 so that a method can log and report success in one statement. Values pass through
  // double, so track 1 with weight 0.5f gives "SetTrackWeight(1, 0.5)".
  template <class... Values>
  DWORD Note(const char* name, Values... values) {
    std::string line = std::string(name) + "(";
    // Empty for the first value and a comma after it; the fold runs left to right, which keeps the
    // argument order. A call without values gives "GetTime()".
    const char* separator = "";
    ((line += separator + Format(values), separator = ", "), ...);
    (void)separator;
    m_pScript->log.push_back(line + ")");
    return 0;
  }
  // Seventeen significant digits tell any two different doubles apart. Whole numbers print without
  // a point, but a float 0.1f appears as 0.10000000149011612, so expected log lines need values
  // that are exact in binary or that full text.
  static std::string Format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
  std::shared_ptr<SScript> m_pScript;
  UINT m_nMaxSets, m_nTracks;
};

}  // namespace scripted_controller_detail

using scripted_controller_detail::CScriptedController;
using scripted_controller_detail::SScript;
