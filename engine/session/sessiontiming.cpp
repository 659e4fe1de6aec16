/*
 * Keeps two independent switches, both off at start: a flag that lets stage lines reach the log,
 * and a function pointer that receives traced commands. LogSessionStage looks only at the flag and
 * TraceCommandStage only at the pointer, so either works without the other.
 */
#include "engine/session/sessiontiming.h"

#include <chrono>
#include <string>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/session/command.h"

CLogCategory SessionTiming(LogCategory::SESSION_TIMING, "Session timing");

namespace
{
bool s_bTimingOn = false;
TCommandStageTrace s_pTrace = nullptr;

void WriteStage(char const* stage, uint32_t token, uint32_t identity)
{
  // The steady clock never runs backwards, so the difference of two lines is a real duration; its
  // zero point is arbitrary.
  auto const now = std::chrono::steady_clock::now().time_since_epoch();
  long long const micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  Log(__FILE__, __LINE__, LogCategory::SESSION_TIMING) << std::to_string(micros).c_str() << " " << stage << " " << token << " " << identity
                                                       << std::endl;
}
}

void SetSessionTiming(bool on)
{
  s_bTimingOn = on;
}

bool IsSessionTimingOn()
{
  return s_bTimingOn;
}

void SetCommandStageTrace(TCommandStageTrace trace)
{
  s_pTrace = trace;
}

void TraceCommandStage(char const* stage, CCommand& command)
{
  if (s_pTrace != nullptr)
    s_pTrace(stage, command);
}

void LogSessionStage(char const* stage, CCommand& command)
{
  if (s_bTimingOn)
    WriteStage(stage, command.GetTokenType(), command.GetIdentity());
}

void LogSessionStage(char const* stage)
{
  if (s_bTimingOn)
    WriteStage(stage, 0, 0);
}
