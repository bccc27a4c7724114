/*
 * Puts a gate thread in front of httplib's request handling. httplib's accept loop hands each
 * socket to process_and_close_socket, which queues it and wakes the gate through an eventfd. The
 * gate polls every waiting socket and gathers its head up to the blank line, a size cap or a
 * deadline. A complete head goes to the worker pool, where GatedStream replays it and httplib
 * processes the single request before closeGracefully ends the connection. stopGated stops
 * httplib, wakes the gate so it closes what it holds, and then shuts the pool.
 */
#include "gated_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "http_support.h"

namespace kova {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Far above any browser's request head, far below a socket's receive buffer.
constexpr std::size_t kMaxHeadBytes = 32 * 1024;
// The deadline starts when the gate picks a socket up from the queue.
constexpr auto kHeadDeadline = std::chrono::seconds(10);
// Each streamed coach reply holds a worker for its whole length.
constexpr std::size_t kWorkers = 128;
constexpr int kListenBacklog = 512;

// httplib hands each accepted socket straight to process_and_close_socket on the accept thread.
class RunAtOnce final : public httplib::TaskQueue {
 public:
  // The only task here queues a socket for the gate, so running it inline keeps the accept loop
  // from waiting on any client.
  void enqueue(std::function<void()> task) override { task(); }
  void shutdown() override {}
};

bool waitFor(int socket, short events, int timeoutMs) {
  pollfd entry{socket, events, 0};
  int ready = 0;
  do {
    ready = ::poll(&entry, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

std::string addressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                sizeof text);
  } else if (address.ss_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
                sizeof text);
  }
  return text;
}

int portOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  }
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  }
  return 0;
}

// A connection whose head the gate has already read: the worker reads it from memory first.
class GatedStream final : public httplib::Stream {
 public:
  GatedStream(int socket, std::string head, int readTimeoutMs, int writeTimeoutMs)
      : socket_(socket),
        head_(std::move(head)),
        readTimeoutMs_(readTimeoutMs),
        writeTimeoutMs_(writeTimeoutMs) {}

  bool is_readable() const override {
    return offset_ < head_.size() || waitFor(socket_, POLLIN, readTimeoutMs_);
  }

  bool is_writable() const override {
    return waitFor(socket_, POLLOUT, writeTimeoutMs_) && peerIsOpen();
  }

  ssize_t read(char* data, size_t size) override {
    if (offset_ < head_.size()) {
      // Serves buffered head bytes first. For example, a 300-byte head read into a 4096-byte
      // buffer returns all 300 bytes, and the next read goes to the socket.
      const auto count = std::min(size, head_.size() - offset_);
      std::copy_n(head_.data() + offset_, count, data);
      offset_ += count;
      return static_cast<ssize_t>(count);
    }
    if (!is_readable()) return -1;
    ssize_t count = 0;
    do {
      count = ::recv(socket_, data, size, 0);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  ssize_t write(const char* data, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t count = 0;
    do {
      count = ::send(socket_, data, size, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      ip = addressText(address);
      port = portOf(address);
    }
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      ip = addressText(address);
      port = portOf(address);
    }
  }

  socket_t socket() const override { return socket_; }

 private:
  // A reader that hung up shows as readable with nothing left to read.
  bool peerIsOpen() const {
    if (!waitFor(socket_, POLLIN, 0)) return true;
    char probe = 0;
    // MSG_PEEK leaves any byte in place for later reads; a return of 0 means the peer closed.
    return ::recv(socket_, &probe, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
  }

  int socket_;
  std::string head_;
  std::size_t offset_ = 0;
  int readTimeoutMs_;
  int writeTimeoutMs_;
};

// Closing with unread bytes resets the connection and can lose the reply just sent, so what
// the client still sends is read and dropped for a short while first.
void closeGracefully(int socket) {
  ::shutdown(socket, SHUT_WR);
  // Reads and drops at most 4 MiB. It stops at the first 200 ms with nothing to read, at end of
  // stream or on a read error.
  std::array<char, 16 * 1024> sink{};
  std::size_t drained = 0;
  while (drained < 4 * 1024 * 1024 && waitFor(socket, POLLIN, 200)) {
    const auto count = ::recv(socket, sink.data(), sink.size(), MSG_DONTWAIT);
    if (count <= 0) break;
    drained += static_cast<std::size_t>(count);
  }
  ::close(socket);
}

// The gate's own refusals, written in one go to a socket that is then closed.
void refuse(int socket, int status, const char* reason) {
  // The body uses standardMessageFor, not the reason phrase. The non-blocking send writes only
  // what fits at once.
  const auto body = nlohmann::json{{"error", standardMessageFor(status)}}.dump();
  const auto reply =
      "HTTP/1.1 " + std::to_string(status) + " " + reason +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\nConnection: close\r\n\r\n" + body;
  ::send(socket, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

}  // namespace

// new_task_queue makes httplib run its per-connection task on the accept thread. The gate thread
// starts here and blocks on the eventfd until a socket is queued.
GatedHttpServer::GatedHttpServer() : workers_(kWorkers) {
  wakeDescriptor_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeDescriptor_ < 0) throw std::runtime_error("cannot create the connection gate");
  new_task_queue = [] { return new RunAtOnce(); };
  gate_ = std::thread([this] { runGate(); });
}

GatedHttpServer::~GatedHttpServer() {
  stopGated();
  ::close(wakeDescriptor_);
}

int GatedHttpServer::bindGated(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  // httplib listens with a fixed backlog of 5, which resets connections under a burst.
  if (bound > 0) ::listen(svr_sock_, kListenBacklog);
  return bound;
}

void GatedHttpServer::stopGated() {
  // stopped_ turns a second call, such as the destructor's after an explicit stop, into nothing.
  if (stopped_) return;
  stopped_ = true;
  // httplib is stopped before the gate, so the gate closes whatever arrived before it exits. The
  // pool is shut last so that queued replies still run.
  stop();
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeDescriptor_, &one, sizeof one);
  gate_.join();
  workers_.shutdown();
}

bool GatedHttpServer::process_and_close_socket(socket_t sock) {
  {
    std::lock_guard lock(mutex_);
    // The socket stays open here; the gate or a worker closes it later.
    accepted_.push_back(sock);
  }
  const std::uint64_t one = 1;
  // Writing 1 adds to the eventfd counter and makes it readable, which ends the gate's poll.
  [[maybe_unused]] const auto written = ::write(wakeDescriptor_, &one, sizeof one);
  return true;
}

void GatedHttpServer::runGate() {
  std::vector<Arrival> waiting;
  std::vector<char> buffer(kMaxHeadBytes + 1);
  std::vector<pollfd> watched;
  while (!stopping_) {
    const auto now = SteadyClock::now();
    {
      std::lock_guard lock(mutex_);
      for (const int socket : accepted_) waiting.push_back({socket, now + kHeadDeadline, {}});
      accepted_.clear();
    }
    auto nearest = SteadyClock::time_point::max();
    // Slot 0 is always the eventfd, so waiting[i] pairs with watched[i + 1].
    watched.assign(1, pollfd{wakeDescriptor_, POLLIN, 0});
    for (const auto& arrival : waiting) {
      watched.push_back(pollfd{arrival.socket, POLLIN | POLLRDHUP, 0});
      nearest = std::min(nearest, arrival.deadline);
    }
    // With nothing waiting, the poll blocks until woken. Otherwise it wakes by the nearest
    // deadline. The deadline is rounded up to whole milliseconds so the gate does not wake just
    // before it, and the timeout is never negative.
    const int timeoutMs =
        waiting.empty()
            ? -1
            : static_cast<int>(std::max<std::int64_t>(
                  0, std::chrono::ceil<std::chrono::milliseconds>(nearest - now).count()));
    // An interrupted poll leaves every revents at zero and just loops; any other poll failure ends
    // the gate.
    if (::poll(watched.data(), watched.size(), timeoutMs) < 0 && errno != EINTR) break;
    if (watched[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto read = ::read(wakeDescriptor_, &count, sizeof count);
    }

    const auto checkedAt = SteadyClock::now();
    std::vector<Arrival> stillWaiting;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      auto& arrival = waiting[i];
      // Hang-up and error events count as ready too. The read then gets 0 or an error and closes
      // the socket.
      const bool ready = watched[i + 1].revents != 0;
      if (ready && !readArrived(arrival, buffer)) continue;
      // A socket past its deadline that sent nothing is closed without a reply; one with a partial
      // head gets 408.
      if (checkedAt >= arrival.deadline) {
        if (arrival.head.empty()) {
          ::close(arrival.socket);
        } else {
          refuse(arrival.socket, 408, "Request Timeout");
        }
        continue;
      }
      stillWaiting.push_back(std::move(arrival));
    }
    waiting = std::move(stillWaiting);
  }
  // On exit, every socket the gate still holds, waiting or newly accepted, is closed without a
  // reply.
  for (const auto& arrival : waiting) ::close(arrival.socket);
  std::lock_guard lock(mutex_);
  for (const int socket : accepted_) ::close(socket);
  accepted_.clear();
}

bool GatedHttpServer::readArrived(Arrival& arrival, std::vector<char>& buffer) {
  // At most one byte beyond the cap is read, which is enough to tell that a head outgrew
  // kMaxHeadBytes.
  const auto room = kMaxHeadBytes + 1 - arrival.head.size();
  const auto count = ::recv(arrival.socket, buffer.data(), room, MSG_DONTWAIT);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  if (count <= 0) {  // gone before finishing its head
    ::close(arrival.socket);
    return false;
  }
  // Starting three bytes before the old end finds a terminator split across reads, such as \r\n\r
  // arriving first and \n next.
  const auto searchFrom = arrival.head.size() < 3 ? 0 : arrival.head.size() - 3;
  arrival.head.append(buffer.data(), static_cast<std::size_t>(count));
  const auto end = arrival.head.find("\r\n\r\n", searchFrom);
  // The terminator must end within the cap. For example, a head whose \r\n\r\n ends at byte 32769
  // is refused with 431 even though the terminator was found.
  if (end != std::string::npos && end + 4 <= kMaxHeadBytes) {
    // Body bytes read after the terminator move with the head and are replayed to the worker.
    // Returning false makes the gate forget the socket.
    workers_.enqueue([this, socket = arrival.socket, head = std::move(arrival.head)]() mutable {
      serve(socket, std::move(head));
    });
    return false;
  }
  if (arrival.head.size() > kMaxHeadBytes) {
    refuse(arrival.socket, 431, "Request Header Fields Too Large");
    return false;
  }
  return true;
}

void GatedHttpServer::serve(int socket, std::string head) {
  GatedStream stream(socket, std::move(head), static_cast<int>(read_timeout_sec_ * 1000),
                     static_cast<int>(write_timeout_sec_ * 1000));
  bool closed = false;
  // One request is processed per connection, after which closeGracefully closes the socket.
  process_request(stream, true, closed, nullptr);
  closeGracefully(socket);
}

}  // namespace kova
