// The tests' mail server and scripted peer, started by the test run (tools/mailserver): their ports and
// the messages the server recorded.
#pragma once

#include <string>
#include <vector>

namespace MAILTEST {

struct RECORD {
  std::string Ehlo;
  std::string User;
  std::string Mechanism;
  std::string Sender;
  std::vector<std::string> Receivers;
  std::string Data;
};

// The real server's port, on 127.0.0.1 and ::1; 0 when it is not running.
int ServerPort();
// "127.0.0.1:port" of the real server.
std::string ServerAddress();
// The port of a scenario of the scripted peer (tools/mailserver/smtppeer.py); 0 when unknown.
int PeerPort(const char *scenario);
std::string PeerAddress(const char *scenario);
// A loopback port on which nothing listens: bound for a moment and released; 0 when none could be had.
int ClosedPort();
std::string ClosedAddress();
// The messages recorded so far whose data contains token.
std::vector<RECORD> Recorded(const std::string &token);
// A text no other test uses, for subjects and bodies.
std::string UniqueToken(const char *prefix);

} // namespace MAILTEST
