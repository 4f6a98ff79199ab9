// The SMTP dialogue against a real mail server on loopback and against a scripted peer for the error
// paths: authentication, the data as composed, the time-outs and what the user is told.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/net/email.h"
#include "framework/net/ios.h"
#include "framework/net/netlog.h"
#include "tests/support/casename.h"
#include "tests/support/mailserver.h"
#include "tests/framework/os/oslog.h"
#include "tests/support/tracecapture.h"

using MAILTEST::Recorded;
using MAILTEST::UniqueToken;

namespace {

// Credentials the loopback test server accepts.
const char USER[] = "tester";
const char PASSWORD[] = "s3cret pass";

struct OUTCOME {
  int Result;
  std::string Text;
  double Ms;
};

// text starts empty so it stays "" when SendMail writes nothing; Ms times the whole send so tests
// can bound it.
OUTCOME SendComposed(EMAIL &mail, int timeout = EMAIL_SENDTIMEOUT) {
  char text[256] = "";
  double start = OSTEST::NowMs();
  int result = mail.SendMail(mail.CreateMailString(), text, sizeof(text), timeout);
  return OUTCOME{result, text, OSTEST::NowMs() - start};
}

// The one message recorded with token; an empty record (and a failure) otherwise.
MAILTEST::RECORD TheRecord(const std::string &token) {
  std::vector<MAILTEST::RECORD> records = Recorded(token);
  EXPECT_EQ(records.size(), 1u) << token;
  return records.empty() ? MAILTEST::RECORD() : records[0];
}

// UseCramMd5 is the value given to the mail, Mechanism the name the server must record for it.
struct AUTHCASE {
  const char *Name;
  int UseCramMd5;
  const char *Mechanism;
};

class Authentication : public ::testing::TestWithParam<AUTHCASE> {};

TEST_P(Authentication, ServerRecordsTheUser) {
  std::string token = UniqueToken(GetParam().Name);
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), "Hello", MAILTEST::ServerAddress().c_str());
  mail.User = USER;
  mail.Password = PASSWORD;
  // With User and Password both set, 0 must authenticate with LOGIN and 1 with CRAM-MD5.
  mail.UseCramMd5 = GetParam().UseCramMd5;
  OUTCOME outcome = SendComposed(mail);
  EXPECT_EQ(outcome.Result, 1) << outcome.Text;
  EXPECT_EQ(outcome.Text.substr(0, 4), "250 ");
  MAILTEST::RECORD record = TheRecord(token);
  EXPECT_EQ(record.User, USER);
  EXPECT_EQ(record.Mechanism, GetParam().Mechanism);
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, Authentication,
                         ::testing::Values(AUTHCASE{"login", 0, "LOGIN"}, AUTHCASE{"crammd5", 1, "CRAM-MD5"}),
                         TESTSUPPORT::CASENAME());

TEST(Smtp, WrongPasswordEndsWithTheServersRefusal) {
  // Runs once per mechanism: the server's 535 refusal must reach the caller, and no mail may be
  // recorded.
  for (int cram = 0; cram <= 1; cram++) {
    std::string token = UniqueToken("wrongpassword");
    EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), "Hello", MAILTEST::ServerAddress().c_str());
    mail.User = USER;
    mail.Password = "not the password";
    mail.UseCramMd5 = cram;
    OUTCOME outcome = SendComposed(mail);
    EXPECT_EQ(outcome.Result, 0);
    EXPECT_EQ(outcome.Text.substr(0, 4), "535 ") << outcome.Text;
    EXPECT_TRUE(Recorded(token).empty());
  }
}

TEST(Smtp, NoAuthenticationWithoutBothUserAndPassword) {
  std::string token = UniqueToken("nouser");
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), "Hello", MAILTEST::ServerAddress().c_str());
  // A user without a password must send without authentication, so the server records no user.
  mail.User = USER;
  EXPECT_EQ(SendComposed(mail).Result, 1);
  EXPECT_EQ(TheRecord(token).User, "");
}

// Regression: "." was sent as ". " and lost its blank, ending the data early; ".hidden" arrived as
// "hidden" and ".." as ".".
TEST(Smtp, ServerReceivesExactlyWhatWasComposed) {
  std::string token = UniqueToken("dots");
  // Lines ".hidden", "..", "." and ". " test dot handling; the expected data shows ". " composed
  // as ".", bare LFs becoming CRLF and the last line given a CRLF.
  std::string body = "first line\n.hidden\n..\n.\n. \nlast line without end";
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), body.c_str(),
             MAILTEST::ServerAddress().c_str());
  STRING composed = mail.CreateMailString();
  char text[256];
  ASSERT_EQ(mail.SendMail(composed, text, sizeof(text), EMAIL_SENDTIMEOUT), 1) << text;
  MAILTEST::RECORD record = TheRecord(token);
  // The server's record must equal the composed text byte for byte, so any dot doubled for sending
  // has to be undone by the server again.
  EXPECT_EQ(record.Data, composed.Ptr());
  EXPECT_NE(record.Data.find("\r\n.hidden\r\n..\r\n.\r\n.\r\nlast line without end\r\n"), std::string::npos)
      << record.Data;
  EXPECT_EQ(record.Sender, "sender@orlix.test");
  ASSERT_EQ(record.Receivers.size(), 1u);
  EXPECT_EQ(record.Receivers[0], "receiver@orlix.test");
  // The greeting uses the sender's domain.
  EXPECT_EQ(record.Ehlo, "orlix.test");
}

TEST(Smtp, MultipartWithTheBoundaryInAPartArrivesWhole) {
  std::string token = UniqueToken("multipart");
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), "See the parts.",
             MAILTEST::ServerAddress().c_str());
  // The part quotes the plain boundary; the composed boundary is EMAIL_BOUNDARY followed by "$",
  // so the quoted line cannot end the part early.
  mail.Parts.Add(STRING("Content-Type: text/plain\r\n\r\nquoting --" EMAIL_BOUNDARY "\r\n.leading dot\r\n"));
  mail.Parts.Add(STRING("Content-Type: text/plain\r\n\r\nsecond part\r\n"));
  STRING composed = mail.CreateMailString();
  char text[256];
  ASSERT_EQ(mail.SendMail(composed, text, sizeof(text), EMAIL_SENDTIMEOUT), 1) << text;
  MAILTEST::RECORD record = TheRecord(token);
  EXPECT_EQ(record.Data, composed.Ptr());
  EXPECT_NE(record.Data.find("boundary=\"" EMAIL_BOUNDARY "$\""), std::string::npos);
  // The closing delimiter carries the same "$" and the trailing "--".
  EXPECT_NE(record.Data.find("\r\n--" EMAIL_BOUNDARY "$--\r\n"), std::string::npos);
  EXPECT_NE(record.Data.find("\r\n.leading dot\r\n"), std::string::npos);
}

// A paragraph typed without line ends becomes one long line; the mail's lines may hold 998 characters.
TEST(Smtp, LongParagraphArrivesWithEveryWord) {
  std::string token = UniqueToken("long");
  std::string paragraph;
  // At least 2500 characters of blank-separated words ("word0 word1 ..."), with no line end
  // inside.
  for (int i = 0; paragraph.size() < 2500; i++)
    paragraph += "word" + std::to_string(i) + " ";
  // 1200 x's have no blank to break at, and 998 y's sit just before ".end", so a break there
  // starts a line with a dot.
  std::string body =
      "short line\n" + paragraph + "\n" + std::string(1200, 'x') + "\n" + std::string(998, 'y') + ".end\nlast";
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), body.c_str(),
             MAILTEST::ServerAddress().c_str());
  OUTCOME outcome = SendComposed(mail);
  ASSERT_EQ(outcome.Result, 1) << outcome.Text;
  MAILTEST::RECORD record = TheRecord(token);
  std::string data = record.Data;
  // Every line, without its CRLF, holds at most 998 characters.
  for (size_t start = 0, end; (end = data.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 998u);
  EXPECT_NE(data.find("short line\r\nword0 word1 "), std::string::npos) << data;
  // Only blanks became line ends.
  std::string joined = data;
  // Turning every CRLF back into a blank restores the paragraph only if each break replaced a
  // blank.
  for (size_t at; (at = joined.find("\r\n")) != std::string::npos;)
    joined.replace(at, 2, " ");
  EXPECT_NE(joined.find(paragraph), std::string::npos) << data;
  // A run without blanks is cut hard: 1200 x's become 998 + 202.
  EXPECT_NE(data.find(std::string(998, 'x') + "\r\n" + std::string(202, 'x') + "\r\n"), std::string::npos);
  // The piece after a break is a line of its own: a leading "." must not end the data.
  EXPECT_NE(data.find(std::string(998, 'y') + "\r\n.end\r\nlast\r\n"), std::string::npos);
}

TEST(Smtp, AnonymousSenderGivesAnEmptyReturnPathAndGreetsAsAnonymous) {
  std::string token = UniqueToken("anonymous");
  // "Anonymous" as sender must give the empty reverse path and the greeting name "anonymous".
  EMAIL mail("Anonymous", "receiver@orlix.test", token.c_str(), "Hello", MAILTEST::ServerAddress().c_str());
  EXPECT_EQ(SendComposed(mail).Result, 1);
  MAILTEST::RECORD record = TheRecord(token);
  // The server writes the empty reverse path as it came.
  EXPECT_EQ(record.Sender, "<>");
  EXPECT_EQ(record.Ehlo, "anonymous");
}

TEST(Smtp, ReachesTheServerOverIpv6AndByName) {
  // "[::1]" tests IPv6 in brackets, "localhost" lookup by name; both carry the server's port.
  for (std::string host : {"[::1]", "localhost"}) {
    std::string token = UniqueToken("address");
    std::string server = host + ":" + std::to_string(MAILTEST::ServerPort());
    EMAIL mail("sender@orlix.test", "receiver@orlix.test", token.c_str(), "Hello", server.c_str());
    OUTCOME outcome = SendComposed(mail);
    EXPECT_EQ(outcome.Result, 1) << server << ": " << outcome.Text;
    EXPECT_EQ(Recorded(token).size(), 1u) << server;
  }
}

TEST(Smtp, ConnectionFailuresTellTheReason) {
  struct {
    std::string Server;
    const char *Prefix;
  } cases[] = {{"nosuchhost.invalid", "Host not found. ("}, {MAILTEST::ClosedAddress(), "No response. ("}};
  for (const auto &c : cases) {
    EMAIL mail("sender@orlix.test", "receiver@orlix.test", "subject", "Hello", c.Server.c_str());
    STRING text;
    EXPECT_EQ(mail.Send(&text), 0);
    EXPECT_EQ(std::string(text.Ptr()).substr(0, strlen(c.Prefix)), c.Prefix) << c.Server << ": " << text.Ptr();
    EXPECT_EQ(text.Ptr()[text.Length() - 1], ')');
  }
}

// A device of the caller's that only records where it was asked to call.
class CALLRECORDER : public BASEIO {
public:
  CALLRECORDER() : BASEIO("", "", "", DEVFLAG_NODAEMON) {}
  ~CALLRECORDER() override { KillDaemon(TRUE); }
  // Assigning 0 to *length also returns it, so every read delivers nothing and fails.
  BOOL DevRead(void *, int *length, int) override { return *length = 0; }
  BOOL DevWrite(const void *, int) override { return FALSE; }
  int DevGetNumAvail() override { return 0; }
  BOOL DevIsConnected() override { return FALSE; }
  BOOL DevIsReady() override { return TRUE; }
  // Records the destination and fails with a known LastErrorString, which Send must hand to the
  // user as its text.
  BOOL MakeCall(const char *destination) override {
    Called = destination;
    LastErrorString = "refused by the test";
    return FALSE;
  }
  BOOL AcceptCall() override { return FALSE; }
  BOOL DropCall() override { return TRUE; }
  std::string Called;
};

TEST(Smtp, ServerWithoutPortIsCalledAtTheMailService) {
  struct {
    const char *SmtpHost;
    const char *Called;
  } cases[] = {{"mail.orlix.test", "mail.orlix.test:smtp"},
               {"mail.orlix.test:2525", "mail.orlix.test:2525"},
               {"[::1]", "[::1]:smtp"},
               {"[::1]:2525", "[::1]:2525"}};
  for (const auto &c : cases) {
    CALLRECORDER device;
    EMAIL mail("sender@orlix.test", "receiver@orlix.test", "subject", "Hello", c.SmtpHost);
    // Send must use this device rather than one of its own, which is how the called destination is
    // seen.
    mail.Device = &device;
    STRING text;
    EXPECT_EQ(mail.Send(&text), 0);
    EXPECT_EQ(device.Called, c.Called);
    EXPECT_STREQ(text.Ptr(), "refused by the test");
  }
}

// Timeout is what the mail is sent with; MaxMs is an upper bound on the time the whole send may
// take.
struct PEERCASE {
  const char *Scenario;
  int Timeout;
  int Result;
  const char *Text;
  double MaxMs;
};

class ScriptedPeer : public ::testing::TestWithParam<PEERCASE> {};

TEST_P(ScriptedPeer, EndsAsExpectedWithinItsTimeout) {
  const PEERCASE &c = GetParam();
  // A port of 0 means the scripted peer has no such scenario.
  ASSERT_NE(MAILTEST::PeerPort(c.Scenario), 0);
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", "subject", "Hello there",
             MAILTEST::PeerAddress(c.Scenario).c_str());
  OUTCOME outcome = SendComposed(mail, c.Timeout);
  EXPECT_EQ(outcome.Result, c.Result);
  EXPECT_EQ(outcome.Text, c.Text);
  EXPECT_LT(outcome.Ms, c.MaxMs);
}

const char TIMEOUT[] = "Timeout reading server reply";

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScriptedPeer,
    ::testing::Values(PEERCASE{"nogreeting", 1500, 0, TIMEOUT, 3000}, PEERCASE{"closegreet", 5000, 0, TIMEOUT, 3000},
                      PEERCASE{"ehlorefused", 5000, 1, "250 2.0.0 Ok: queued as PEER1", 3000},
                      PEERCASE{"reject554", 5000, 0, "554 5.7.1 Message rejected as spam", 3000},
                      // Urgent data is no reason for an assertion report.
                      PEERCASE{"urgent", 5000, 1, "250 2.0.0 Ok: queued as PEER1", 3000},
                      // Regression: a 256-byte buffer split the long lines, and every later reply was
                      // taken for the answer to the command after it.
                      PEERCASE{"longlines", 5000, 1, "250 2.0.0 Ok: queued as PEER1", 3000},
                      // The line cap ends a flood long before the time-out, the time-out a slow one.
                      PEERCASE{"floodfast", 10000, 0, TIMEOUT, 5000}, PEERCASE{"floodslow", 2500, 0, TIMEOUT, 4500}),
    [](const ::testing::TestParamInfo<PEERCASE> &info) { return std::string(info.param.Scenario); });

// NETLOG_BYTES adds the raw bytes to the trace, so neither the password nor any encoded form of it
// may appear in any of it.
TEST(Smtp, TraceShowsNoSecretEvenWithTheByteTrace) {
  TESTSUPPORT::TRACECAPTURE trace(NETLOG_BYTES);
  for (int cram = 0; cram <= 1; cram++) {
    EMAIL mail("sender@orlix.test", "receiver@orlix.test", "secret test", "Hello", MAILTEST::ServerAddress().c_str());
    mail.User = USER;
    mail.Password = PASSWORD;
    mail.UseCramMd5 = cram;
    EXPECT_EQ(SendComposed(mail).Result, 1);
  }
  std::string log = trace.Content();
  // The byte trace was on: the greeting's bytes are in the log.
  EXPECT_NE(log.find("TCPIPIO::RCV"), std::string::npos);
  EXPECT_NE(log.find("TCPIPIO::SEND"), std::string::npos);
  // Besides the password itself, the test lists encoded strings that must not appear either.
  for (const char *secret : {PASSWORD, "czBjvpH7BONcf1M=", "czNjcmV0", "dGVzdGVy"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  // The test expects exactly three commands over both runs to be traced only as "<hidden>".
  EXPECT_EQ(trace.Count("TCP::WriteCmd <hidden>"), 3u);
}

// A peer on loopback that plays one connection: before each reply but the first it reads one
// command line; after the last reply it closes the connection, as a server that gives up does.
class HANGUPPEER {
public:
  // Each instance starts Winsock and cleans it up again in its destructor. Binding to port 0 on
  // loopback lets the system pick a free port, which getsockname reads back; if any step fails,
  // Port stays 0.
  explicit HANGUPPEER(std::vector<std::string> replies) : Replies(std::move(replies)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    Listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof(address);
    if (bind(Listener, reinterpret_cast<sockaddr *>(&address), length) == 0 && listen(Listener, 1) == 0 &&
        getsockname(Listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
      Port = ntohs(address.sin_port);
    // Started last, once Listener and Port are set, since Play uses the listener.
    Player = std::thread([this] { Play(); });
  }
  ~HANGUPPEER() {
    closesocket(Listener);
    // Play waits at most 10 s for a connection, so the join ends even if nobody connected.
    Player.join();
    WSACleanup();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }

private:
  void Play() {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(Listener, &ready);
    timeval wait = {10, 0};
    // Winsock ignores select's first argument; anything but one ready socket means no client came
    // within 10 s.
    if (select(0, &ready, nullptr, nullptr, &wait) != 1)
      return;
    SOCKET peer = accept(Listener, nullptr, nullptr);
    if (peer == INVALID_SOCKET)
      return;
    for (size_t i = 0; i < Replies.size(); i++) {
      // The first reply is the greeting and goes out before any command; each later one waits for
      // a line, read byte by byte up to its LF or until recv fails.
      if (i > 0)
        for (char c = 0; c != '\n' && recv(peer, &c, 1, 0) == 1;)
          ;
      std::string line = Replies[i] + "\r\n";
      send(peer, line.data(), static_cast<int>(line.size()), 0);
    }
    // Hangs up right after the last reply, whatever the client sends next.
    closesocket(peer);
  }

  std::vector<std::string> Replies;
  SOCKET Listener;
  int Port = 0;
  std::thread Player;
};

struct HANGUPCASE {
  const char *Name;
  std::vector<std::string> Replies;
  const char *Text;
};

class ServerHangsUp : public ::testing::TestWithParam<HANGUPCASE> {};

// Regression: a server that refused and closed the connection was reported as a time-out, hiding the
// reason it gave.
TEST_P(ServerHangsUp, TheUserIsToldTheServersLastWord) {
  const HANGUPCASE &c = GetParam();
  HANGUPPEER peer(c.Replies);
  EMAIL mail("sender@orlix.test", "receiver@orlix.test", "subject", "Hello there", peer.Address().c_str());
  OUTCOME outcome = SendComposed(mail, 5000);
  // The send must fail with the peer's last reply as text, well under the 5000 ms timeout, since
  // the hang-up ends the wait.
  EXPECT_EQ(outcome.Result, 0);
  EXPECT_EQ(outcome.Text, c.Text);
  EXPECT_LT(outcome.Ms, 4000);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ServerHangsUp,
    ::testing::Values(HANGUPCASE{"Greeting",
                                 {"421 4.7.0 Too many connections, try again later"},
                                 "421 4.7.0 Too many connections, try again later"},
                      HANGUPCASE{"Ehlo",
                                 {"220 peer.orlix.test ESMTP", "421 4.3.2 Service shutting down"},
                                 "421 4.3.2 Service shutting down"},
                      // A server that only closes gave no reason: that stays a time-out.
                      HANGUPCASE{"AfterAcceptance", {"220 peer.orlix.test ESMTP", "250 peer.orlix.test"}, TIMEOUT}),
    TESTSUPPORT::CASENAME());

} // namespace
