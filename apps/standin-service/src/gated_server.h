#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kova {

// An httplib server whose workers only ever see complete request heads: one gate thread reads
// every connection's head, within a size and a time limit, and hands it on to a worker once it
// has fully arrived. Slow or oversized heads are answered 408 or 431 without holding a worker.
// Each connection carries one request.
class GatedHttpServer : public httplib::Server {
 public:
  GatedHttpServer();
  ~GatedHttpServer() override;

  // Binds like httplib and deepens the listen backlog; returns the bound port or -1.
  int bindGated(const std::string& host, int port);
  // Stops accepting, closes waiting connections and lets the workers finish their replies.
  void stopGated();

 private:
  struct Arrival {
    int socket;
    std::chrono::steady_clock::time_point deadline;
    std::string head;
  };

  bool process_and_close_socket(socket_t sock) override;
  void runGate();
  // Reads what has arrived; returns false once the connection is done with (answered or gone).
  bool readArrived(Arrival& arrival, std::vector<char>& buffer);
  void serve(int socket, std::string head);

  httplib::ThreadPool workers_;
  int wakeDescriptor_ = -1;
  std::mutex mutex_;
  std::vector<int> accepted_;
  std::atomic<bool> stopping_ = false;
  bool stopped_ = false;
  std::thread gate_;
};

}  // namespace kova
