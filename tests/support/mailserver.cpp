// Reads the mail server's port files and its JSON lines of recorded messages; finds a port nobody listens on.
#include "tests/support/mailserver.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <sstream>

#include "tests/support/testsupport.h"

namespace MAILTEST {

namespace {

// The port, peers and messages.jsonl files are all read from the folder named by
// ORLIX_MAILSERVER_DIR.
std::string Folder() { return TESTSUPPORT::Env("ORLIX_MAILSERVER_DIR"); }

// One JSON string value starting at the opening quote at pos; pos ends after the closing quote.
std::string JsonString(const std::string &line, size_t &pos) {
  std::string out;
  for (pos++; pos < line.size() && line[pos] != '"'; pos++) {
    char c = line[pos];
    if (c != '\\') {
      out += c;
      continue;
    }
    char escape = line[++pos];
    switch (escape) {
    case 'n':
      out += '\n';
      break;
    case 'r':
      out += '\r';
      break;
    case 't':
      out += '\t';
      break;
    case 'b':
      out += '\b';
      break;
    case 'f':
      out += '\f';
      break;
    case 'u':
      out += static_cast<char>(strtoul(line.substr(pos + 1, 4).c_str(), nullptr, 16));
      pos += 4;
      break;
    default:
      out += escape;
    }
  }
  // Steps over the closing quote, so the caller continues after the string.
  pos++;
  return out;
}

std::string Field(const std::string &line, const char *key) {
  // The key must be followed by exactly a quote, a colon, one blank and a quote.
  size_t pos = line.find(std::string("\"") + key + "\": \"");
  if (pos == std::string::npos)
    return std::string();
  // Adding the key's length plus 4 (two quotes, the colon and the blank) leaves pos on the value's
  // opening quote. For "user": at p, the value's quote is at p + 8.
  pos += strlen(key) + 4;
  return JsonString(line, pos);
}

std::vector<std::string> ListField(const std::string &line, const char *key) {
  std::vector<std::string> items;
  size_t pos = line.find(std::string("\"") + key + "\": [");
  if (pos == std::string::npos)
    return items;
  // Reading starts just after the '['. Quoted items are read as strings, and anything else, such
  // as blanks and commas, is skipped up to the closing bracket: ["a", "b"] gives a and b.
  pos = line.find('[', pos) + 1;
  while (pos < line.size() && line[pos] != ']') {
    if (line[pos] == '"')
      items.push_back(JsonString(line, pos));
    else
      pos++;
  }
  return items;
}

} // namespace

// atoi of a missing or empty file yields 0, the value for a server that is not running.
int ServerPort() { return atoi(TESTSUPPORT::ReadFile(Folder() + "\\port").c_str()); }

std::string ServerAddress() { return "127.0.0.1:" + std::to_string(ServerPort()); }

int PeerPort(const char *scenario) {
  std::istringstream peers(TESTSUPPORT::ReadFile(Folder() + "\\peers"));
  std::string name;
  int port = 0;
  // peers holds blank-separated pairs of scenario name and port. The first matching name wins; a
  // missing file or an unknown scenario gives 0.
  while (peers >> name >> port)
    if (name == scenario)
      return port;
  return 0;
}

std::string PeerAddress(const char *scenario) { return "127.0.0.1:" + std::to_string(PeerPort(scenario)); }

int ClosedPort() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
    return 0;
  int port = 0;
  // Binding to port 0 on loopback lets the system pick a free port, which getsockname reports.
  // Closing the socket at once leaves nothing listening there. WSAStartup and WSACleanup are
  // paired on every path that got past startup.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (probe != INVALID_SOCKET) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    closesocket(probe);
  }
  WSACleanup();
  return port;
}

std::string ClosedAddress() { return "127.0.0.1:" + std::to_string(ClosedPort()); }

std::vector<RECORD> Recorded(const std::string &token) {
  std::vector<RECORD> records;
  std::istringstream lines(TESTSUPPORT::ReadFile(Folder() + "\\messages.jsonl"));
  // Matching is on the message data only, so a test picks out its own messages from all those the
  // server recorded.
  for (std::string line; std::getline(lines, line);) {
    RECORD record{Field(line, "ehlo"),   Field(line, "user"),          Field(line, "mechanism"),
                  Field(line, "sender"), ListField(line, "receivers"), Field(line, "data")};
    if (record.Data.find(token) != std::string::npos)
      records.push_back(record);
  }
  return records;
}

std::string UniqueToken(const char *prefix) {
  // The process id, the tick count and a counter shared by all threads keep tokens apart both
  // across test processes running at once and across calls within one process.
  static std::atomic<int> counter{0};
  return std::string(prefix) + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) +
         "-" + std::to_string(counter++);
}

} // namespace MAILTEST
