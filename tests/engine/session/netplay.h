#pragma once
// Helpers of the network tests. Everything talks to 127.0.0.1 only, on ports derived from the
// test process's id so that tests running side by side do not meet.
//   CRawPeer  a bare ENet client in the test's own thread, which sends and records raw packets;
//   RunNetpeers  starts netpeer processes (the host and the joining machines) and reads the
//               RESULT line each prints when it ends.

#include <unistd.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "engine/foundation/blob.h"
#include "engine/session/command.h"
#include "engine/session/enetinit.h"
#include "engine/session/server.h"
#include "engine/session/session.h"

// A port of its own for each use within one test process.
inline int TestPort(int offset)
{
  return 30000 + static_cast<int>(getpid() % 1500) * 20 + offset;
}

struct SRawPacket
{
  int m_nChannel;
  std::vector<unsigned char> m_Bytes;
  SControlMessage Control() const
  {
    SControlMessage message;
    ReadControlMessage(m_Bytes.data(), static_cast<uint32_t>(m_Bytes.size()), message);
    return message;
  }
};

class CRawPeer
{
public:
  explicit CRawPeer(int port, char const* address = "127.0.0.1")
  {
    m_pHost = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress target;
    enet_address_set_host(&target, address);
    target.port = static_cast<enet_uint16>(port);
    m_pPeer = enet_host_connect(m_pHost, &target, 2, 0);
  }
  ~CRawPeer()
  {
    if (m_pHost != nullptr)
      enet_host_destroy(m_pHost);
  }
  CRawPeer(CRawPeer const&) = delete;
  CRawPeer& operator=(CRawPeer const&) = delete;

  // Takes what arrived, without waiting.
  void Pump()
  {
    ENetEvent event;
    while (enet_host_service(m_pHost, &event, 0) > 0)
    {
      if (event.type == ENET_EVENT_TYPE_CONNECT)
        m_bConnected = true;
      else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
      {
        m_bConnected = false;
        m_bDisconnected = true;
      }
      else if (event.type == ENET_EVENT_TYPE_RECEIVE)
      {
        SRawPacket packet;
        packet.m_nChannel = event.channelID;
        packet.m_Bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        m_Packets.push_back(packet);
        enet_packet_destroy(event.packet);
      }
    }
  }
  void Send(int channel, void const* data, size_t length)
  {
    SendPacket(m_pPeer, channel, data, static_cast<uint32_t>(length));
    enet_host_flush(m_pHost);
  }
  void SendControl(int32_t type, int32_t value)
  {
    SendControlMessage(m_pPeer, type, value);
    enet_host_flush(m_pHost);
  }
  void SendCommand(CCommand& command)
  {
    CBlob* blob = CServer::SerializeCommand(command);
    Send(COMMAND_CHANNEL, blob->GetData(), blob->GetSize());
    delete blob;
  }
  // The control messages received so far, as (type, value).
  std::vector<std::pair<int, int> > Controls() const
  {
    std::vector<std::pair<int, int> > controls;
    for (SRawPacket const& packet : m_Packets)
      if (packet.m_nChannel == CONTROL_CHANNEL && packet.m_Bytes.size() >= 8)
        controls.emplace_back(packet.Control().m_nType, packet.Control().m_nValue);
    return controls;
  }
  std::vector<SRawPacket> ControlPackets() const
  {
    std::vector<SRawPacket> packets;
    for (SRawPacket const& packet : m_Packets)
      if (packet.m_nChannel == CONTROL_CHANNEL)
        packets.push_back(packet);
    return packets;
  }
  // The commands received on channel 0, read back (owned by the caller).
  std::vector<CCommand*> Commands() const
  {
    std::vector<CCommand*> commands;
    CValueAssociativeArray<CString, void const*> context;
    for (SRawPacket const& packet : m_Packets)
      if (packet.m_nChannel == COMMAND_CHANNEL)
        if (CCommand* command = CServer::ReadCommand(packet.m_Bytes.data(), static_cast<uint32_t>(packet.m_Bytes.size()),
                                                     context, CString("raw")))
          commands.push_back(command);
    return commands;
  }

  ENetHost* m_pHost = nullptr;
  ENetPeer* m_pPeer = nullptr;
  bool m_bConnected = false;
  bool m_bDisconnected = false;
  std::vector<SRawPacket> m_Packets;
};

// Runs the session's updates (each waits for the network) with the raw peers pumped between
// them, until the condition holds or the updates run out (enough for a loaded machine); true
// when it held.
template <class F>
bool PumpUntil(CSession& session, std::vector<CRawPeer*> const& peers, F condition, int updates = 1000)
{
  for (int i = 0; i < updates; ++i)
  {
    if (condition())
      return true;
    session.Update();
    for (CRawPeer* peer : peers)
      peer->Pump();
  }
  return condition();
}

typedef std::map<std::string, std::string> CResult;

// The RESULT line of a netpeer's output as key=value pairs; "missing" = "1" without one.
inline CResult ParseResult(std::string const& output)
{
  CResult result;
  size_t const at = output.find("RESULT ");
  if (at == std::string::npos)
  {
    result["missing"] = "1";
    result["output"] = output;
    return result;
  }
  std::istringstream words(output.substr(at + 7, output.find('\n', at) - at - 7));
  std::string word;
  while (words >> word)
  {
    size_t const equals = word.find('=');
    if (equals != std::string::npos)
      result[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return result;
}

inline std::string NetpeerPath()
{
  return std::string(TEST_BINARY_DIR) + "/tools/netpeer";
}

// Starts every command line as its own netpeer process at once (each a moment after the one
// before, so the host listens before anyone joins) and returns their RESULT lines in order.
inline std::vector<CResult> RunNetpeers(std::vector<std::string> const& arguments, int secondsLimit = 200)
{
  std::vector<FILE*> pipes;
  for (std::string const& line : arguments)
  {
    std::string const command = "timeout " + std::to_string(secondsLimit) + " " + NetpeerPath() + " " + line;
    pipes.push_back(popen(command.c_str(), "r"));
    usleep(300000);
  }
  std::vector<CResult> results(arguments.size());
  // The joining machines end first; the host waits for them.
  for (size_t i = pipes.size(); i-- > 0;)
  {
    std::string output;
    if (pipes[i] != nullptr)
    {
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof(buffer), pipes[i])) > 0)
        output.append(buffer, n);
      int const status = pclose(pipes[i]);
      results[i] = ParseResult(output);
      results[i]["exit"] = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    else
      results[i]["missing"] = "1";
  }
  return results;
}
