// The TCP/IP device: the address syntax, connecting by name, number and IPv6, its errors, line reads
// and a peer that closes.
#include <gtest/gtest.h>

#include <string>

#include "framework/net/tcpio.h"
#include "tests/support/mailserver.h"
#include "tests/framework/os/oslog.h"
#include "tests/support/tracecapture.h"

namespace {

// One split case: the destination text and the host and port text that SplitDestination should
// leave.
struct DESTCASE {
  const char *Destination;
  const char *Host;
  const char *Port;
};

class Destination : public ::testing::TestWithParam<DESTCASE> {};

TEST_P(Destination, SplitsIntoHostAndPort) {
  STRING host, port;
  TCP::SplitDestination(GetParam().Destination, &host, &port);
  EXPECT_STREQ(host.Ptr(), GetParam().Host);
  EXPECT_STREQ(port.Ptr(), GetParam().Port);
}

INSTANTIATE_TEST_SUITE_P(Syntax, Destination,
                         ::testing::Values(DESTCASE{"mail.orlix.example", "mail.orlix.example", "23"},
                                           DESTCASE{"mail.orlix.example:smtp", "mail.orlix.example", "smtp"},
                                           DESTCASE{"mail.orlix.example:2525", "mail.orlix.example", "2525"},
                                           DESTCASE{" :*#host:25", "host", "25"}, DESTCASE{"host 110", "host", "110"},
                                           DESTCASE{"host: 25\t", "host", "25"}, DESTCASE{"[::1]:25", "::1", "25"},
                                           DESTCASE{"[fe80::1]", "fe80::1", "23"},
                                           DESTCASE{"010.001.002.003:25", "10.1.2.3", "25"},
                                           DESTCASE{"010.001.002:25", "010.001.002", "25"},
                                           DESTCASE{"1.2.3.4.5", "1.2.3.4.5", "23"}, DESTCASE{"", "", "23"},
                                           DESTCASE{nullptr, "<NULL>", "23"}));

// Resolv is called statically. A service name ("smtp") or a number becomes the port, a destination
// without a port gets 23, and the numeric form of the address is filled in as well.
TEST(TcpResolv, ServiceNamesAndNumbersGiveThePort) {
  TCPIPIO device("", "", "");
  struct {
    const char *Destination;
    int Port;
  } cases[] = {{"127.0.0.1:smtp", 25}, {"127.0.0.1:2525", 2525}, {"127.0.0.1", 23}};
  for (const auto &c : cases) {
    STRING name, error;
    int port = 0;
    std::unique_ptr<TCPHOSTRECORD> host = TCPIPIO::Resolv(c.Destination, &name, &port, &error, TRUE);
    ASSERT_TRUE(host != nullptr) << c.Destination;
    EXPECT_EQ(port, c.Port) << c.Destination;
    EXPECT_STREQ(host->Numeric.Ptr(), "127.0.0.1");
  }
}

// An unresolvable name makes MakeCall fail and leaves error 4098 with class 500. The message
// starts with "Host not found. (" and ends with ")"; the text inside the parentheses is not
// checked.
TEST(TcpDevice, UnknownHostIsHostNotFound) {
  TCPIPIO device("", "", "");
  EXPECT_FALSE(device.MakeCall("nosuchhost.invalid:25"));
  EXPECT_STREQ(device.QueryStatus("LastError").Ptr(), "4098");
  EXPECT_STREQ(device.QueryStatus("LastErrorClass").Ptr(), "500");
  std::string text = device.QueryStatus("LastErrorString").Ptr();
  EXPECT_EQ(text.substr(0, 17), "Host not found. (") << text;
  EXPECT_EQ(text.back(), ')');
}

// Port 0 fails MakeCall with error 4097 rather than the host-not-found code.
TEST(TcpDevice, PortZeroHasNoSocket) {
  TCPIPIO device("", "", "");
  EXPECT_FALSE(device.MakeCall("127.0.0.1:0"));
  EXPECT_STREQ(device.QueryStatus("LASTERROR").Ptr(), "4097");
}

// The same exchange runs over an IPv4 literal, a bracketed IPv6 literal and a name, each time on a
// fresh device. It reads a greeting line free of CR and LF, gets 250 for NOOP through WriteCmd,
// and then DropCall turns ONLINE back to "0".
TEST(TcpDevice, ReadsTheGreetingOverIpv4Ipv6AndByName) {
  for (std::string host : {"127.0.0.1", "[::1]", "localhost"}) {
    TCPIPIO device("", "", "");
    std::string destination = host + ":" + std::to_string(MAILTEST::ServerPort());
    ASSERT_TRUE(device.MakeCall(destination.c_str()))
        << destination << ": " << device.QueryStatus("LastErrorString").Ptr();
    EXPECT_STREQ(device.QueryStatus("ONLINE").Ptr(), "1");
    char line[256];
    ASSERT_TRUE(TCP::ReadLine(&device, line, sizeof(line), 5000));
    EXPECT_EQ(std::string(line).substr(0, 4), "220 ") << line;
    EXPECT_EQ(std::string(line).find_first_of("\r\n"), std::string::npos);
    ASSERT_TRUE(TCP::WriteCmd(&device, "NOOP", line, sizeof(line), 5000));
    EXPECT_EQ(std::string(line).substr(0, 3), "250");
    EXPECT_TRUE(device.DropCall());
    EXPECT_STREQ(device.QueryStatus("ONLINE").Ptr(), "0");
  }
}

// Builds a zero-filled IPv4 loopback address for the given port, with the address and port in
// network byte order as connect expects.
sockaddr_storage Loopback(int port) {
  sockaddr_storage storage = {};
  sockaddr_in &address = reinterpret_cast<sockaddr_in &>(storage);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  return storage;
}

// Regression: only the first address of a name was tried.
TEST(TcpDevice, TriesEveryAddressOfTheHostInTurn) {
  // The record's first address is a closed port and its second is the test server. CallHost
  // succeeding and then reading a "220 " greeting shows it moved on after the first refusal, with
  // each try bounded by the connect timeout.
  TCPIPIO device("", "", "");
  TCPHOSTRECORD host;
  host.Count = 2;
  host.Addresses[0] = Loopback(MAILTEST::ClosedPort());
  host.Addresses[1] = Loopback(MAILTEST::ServerPort());
  host.Lengths[0] = host.Lengths[1] = sizeof(sockaddr_in);
  host.Name = "two";
  host.Numeric = "127.0.0.1";
  device.SetConnectTimeout(5000);
  ASSERT_TRUE(device.CallHost(host)) << device.QueryStatus("LastErrorString").Ptr();
  char line[256];
  ASSERT_TRUE(TCP::ReadLine(&device, line, sizeof(line), 5000));
  EXPECT_EQ(std::string(line).substr(0, 4), "220 ");
}

// The "closegreet" peer sends its greeting and then closes. The next ReadLine must fail well
// inside its 5000 ms timeout (under 2000 ms). The device then reports itself disconnected, and an
// orderly close leaves LASTERROR at "0".
TEST(TcpDevice, PeerThatClosesEndsTheConnection) {
  TCPIPIO device("", "", "");
  ASSERT_TRUE(device.MakeCall(MAILTEST::PeerAddress("closegreet").c_str()));
  char line[256];
  ASSERT_TRUE(TCP::ReadLine(&device, line, sizeof(line), 5000));
  EXPECT_EQ(std::string(line).substr(0, 4), "220 ");
  double start = OSTEST::NowMs();
  EXPECT_FALSE(TCP::ReadLine(&device, line, sizeof(line), 5000));
  EXPECT_LT(OSTEST::NowMs() - start, 2000);
  EXPECT_FALSE(device.DevIsConnected());
  EXPECT_STREQ(device.QueryStatus("LASTERROR").Ptr(), "0");
  EXPECT_STREQ(device.QueryStatus("CALLERID").Ptr(), "<unknown>");
}

// The "nogreeting" peer stays connected but sends nothing, so ReadLine gives up near its 700 ms
// timeout. The bounds of 600 to 2500 ms allow for timer slack, and the connection stays open
// afterwards.
TEST(TcpDevice, ReadLineWithNothingToReadEndsAtItsTimeout) {
  TCPIPIO device("", "", "");
  ASSERT_TRUE(device.MakeCall(MAILTEST::PeerAddress("nogreeting").c_str()));
  char line[64];
  double start = OSTEST::NowMs();
  EXPECT_FALSE(TCP::ReadLine(&device, line, sizeof(line), 700));
  double elapsed = OSTEST::NowMs() - start;
  EXPECT_GE(elapsed, 600);
  EXPECT_LT(elapsed, 2500);
  EXPECT_TRUE(device.DevIsConnected());
}

// The trace must show the PASS command with its argument replaced by asterisks, and the password
// itself must appear nowhere in the log.
TEST(TcpDevice, LoggedPasswordCommandHidesItsArgument) {
  TESTSUPPORT::TRACECAPTURE trace;
  TCPIPIO device("", "", "");
  ASSERT_TRUE(device.MakeCall(MAILTEST::ServerAddress().c_str()));
  char line[256];
  TCP::ReadLine(&device, line, sizeof(line), 5000);
  TCP::WriteCmd(&device, "PASS hunter2", line, sizeof(line), 5000);
  std::string log = trace.Content();
  EXPECT_NE(log.find("TCP::WriteCmd PASS ******\r\n"), std::string::npos);
  EXPECT_EQ(log.find("hunter2"), std::string::npos);
}

// Status names are found in any case ("devicename", "LASTERROR"). An idle device reports no error,
// a fixed bandwidth, accept port -1 and an unknown caller, and AcceptCall fails.
TEST(TcpDevice, StatusTable) {
  TCPIPIO device("", "", "");
  EXPECT_STREQ(device.QueryStatus("devicename").Ptr(), "TCPIP");
  EXPECT_STREQ(device.QueryStatus("LASTERROR").Ptr(), "0");
  EXPECT_STREQ(device.QueryStatus("LASTERRORSTRING").Ptr(), "No Error");
  EXPECT_STREQ(device.QueryStatus("BANDWIDTH").Ptr(), "10000000");
  EXPECT_STREQ(device.QueryStatus("ACCEPTPORT").Ptr(), "-1");
  EXPECT_STREQ(device.QueryStatus("CALLERID").Ptr(), "<unknown>");
  EXPECT_FALSE(device.AcceptCall());
}

} // namespace
