/*
 * Speaks raw HTTP over loopback sockets to check how the server treats unusual clients: bodies it
 * will not decode, oversized headers, heads that never finish and bursts of connections.
 * RawConnection writes bytes exactly as given and reads until the server closes. statusOf pulls
 * the status code from what comes back. Each test starts its own server with default settings.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "test_server.h"

namespace kova::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A raw connection, for clients that misbehave in ways an HTTP library will not.
class RawConnection {
 public:
  // connected_ stays false if connect fails; the destructor closes the socket either way.
  explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { ::close(socket_); }

  bool connected() const { return connected_; }
  // MSG_NOSIGNAL keeps a write to an already closed connection from raising SIGPIPE. A partial
  // write counts as failure.
  bool send(const std::string& bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  // Everything the server writes until it closes the connection.
  std::string readAll() {
    std::string text;
    char buffer[4096];
    // Stops when recv returns 0, meaning the server closed, or -1 on error, so it blocks until one
    // of these happens.
    for (ssize_t count; (count = ::recv(socket_, buffer, sizeof buffer, 0)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }

 private:
  int socket_;
  bool connected_ = false;
};

// A reply starting "HTTP/1.1 431 " gives 431, since characters 9 to 11 hold the code. Anything
// else, including an empty reply, gives 0, which fails every expected status.
int statusOf(const std::string& reply) {
  return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(reply.substr(9, 3)) : 0;
}

TEST(RequestLimits, OversizedOrCompressedRequestsAreRefusedBeforeTheWork) {
  RunningStandin standin;
  struct Case {
    std::string name;
    std::string request;
    int status;
  };
  const std::string login = R"({"email":"a@example.com","password":"long enough"})";
  // The plain login names an account that does not exist, so a 401 shows a well-formed request
  // passes the limits and reaches the handler. Every reply, refusals included, must carry a JSON
  // error body.
  const std::vector<Case> cases = {
      {"a gzip body",
       "POST /api/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json"
       "\r\nContent-Encoding: gzip\r\nContent-Length: 20\r\n\r\n" +
           std::string(20, '\x1f'),
       415},
      {"many header lines",
       "GET /api/garmin/status HTTP/1.1\r\nHost: x\r\n" +
           [] {
             std::string lines;
             for (int i = 0; i < 2000; ++i) lines += "X-Filler-" + std::to_string(i) + ": 1\r\n";
             return lines;
           }() +
           "\r\n",
       431},
      {"one huge header",
       "GET /api/garmin/status HTTP/1.1\r\nX-Big: " + std::string(16 * 1024 * 1024, 'a') +
           "\r\n\r\n",
       431},
      {"a plain request",
       "POST /api/auth/login HTTP/1.1\r\nHost: x\r\nContent-Type: "
       "application/json\r\nContent-Length: " +
           std::to_string(login.size()) + "\r\n\r\n" + login,
       401},
  };
  for (const auto& c : cases) {
    RawConnection connection(standin.port());
    ASSERT_TRUE(connection.connected());
    connection.send(c.request);  // the server may stop reading a flood part way
    const auto reply = connection.readAll();
    EXPECT_EQ(statusOf(reply), c.status) << c.name << ": " << reply.substr(0, 200);
    EXPECT_NE(reply.find(R"({"error":)"), std::string::npos) << c.name;
  }
}

TEST(RequestLimits, SlowClientsNeitherHoldTheWorkersNorWaitForever) {
  RunningStandin standin;
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(standin.port()));
    // Each slow head starts with G and then gets one E every 500 ms, never a line end, so it can
    // never finish.
    ASSERT_TRUE(slow.back()->send("G"));
  }
  // They trickle on, one byte at a time, while ordinary requests are answered at once.
  std::atomic<bool> done = false;
  std::thread trickle([&] {
    while (!done) {
      for (auto& connection : slow) connection->send("E");
      std::this_thread::sleep_for(milliseconds(500));
    }
  });
  for (int i = 0; i < 5; ++i) {
    const auto started = steady_clock::now();
    EXPECT_EQ(standin.call("GET", "/api/garmin/status").status, 200);
    EXPECT_LT(steady_clock::now() - started, std::chrono::seconds(2));
  }
  // A head still unfinished when its deadline passes is answered 408 and closed.
  const auto reply = slow.front()->readAll();
  done = true;
  trickle.join();
  EXPECT_EQ(statusOf(reply), 408) << reply;
}

TEST(RequestLimits, ABurstOfConnectionsIsQueuedNotReset) {
  RunningStandin standin;
  std::atomic<int> answered = 0;
  std::vector<std::thread> clients;
  // 120 clients connect at once and all must get 200, so connections beyond what the server serves
  // at once have to wait, not be dropped.
  for (int i = 0; i < 120; ++i) {
    clients.emplace_back([&] {
      RawConnection connection(standin.port());
      connection.send("GET /api/garmin/status HTTP/1.1\r\nHost: x\r\n\r\n");
      if (statusOf(connection.readAll()) == 200) ++answered;
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered, 120);
}

}  // namespace
}  // namespace kova::testing
