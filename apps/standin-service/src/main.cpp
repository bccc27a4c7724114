#include <csignal>
#include <iostream>
#include <mutex>
#include <thread>

#include "options.h"
#include "server.h"

namespace {

// Development SMS backend: the code is printed where the developer runs the stand-in.
class ConsoleCodeSender final : public kova::CodeSender {
 public:
  void sendCode(const std::string& phone, const std::string& code,
                const std::string& expiresAt) override {
    // Handlers may send codes from several threads at once, and the lock keeps each printed line
    // whole.
    std::lock_guard lock(mutex_);
    std::cout << "WhatsApp code for " << phone << ": " << code << " (expires " << expiresAt << ")"
              << std::endl;
  }

 private:
  std::mutex mutex_;
};

std::string addressText(const std::string& host, int port) {
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

int main(int argc, char** argv) {
  kova::Options options;
  try {
    options = kova::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& error) {
    std::cerr << "kova-standin: " << error.what() << "\n\n" << kova::usageText();
    // Usage errors exit with 2, which keeps them apart from the 1 used for failures after
    // start-up.
    return 2;
  }
  if (options.showHelp) {
    std::cout << kova::usageText();
    return 0;
  }

  // Signals are taken by sigwait below; every thread started from here inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    kova::SystemClock clock;
    ConsoleCodeSender codes;
    kova::StandinServer server(options.dataDir, options.settings, clock, codes);
    // bind returns the port actually taken, which differs from the one requested when that is 0,
    // so the printed address uses it.
    const int port = server.bind(options.host, options.port);
    std::cout << "listening on " << addressText(options.host, port) << std::endl;
    // Serving runs on its own thread so the main thread is free to wait for the stop signal.
    std::thread serving([&server] { server.run(); });
    int received = 0;
    // Blocks until one of the two signals arrives; received is filled in but not used afterwards.
    sigwait(&stopSignals, &received);
    // Stopping makes run return on the serving thread, which lets the join below finish.
    server.stop();
    serving.join();
    std::cout << "kova-standin stopped" << std::endl;
  } catch (const std::exception& error) {
    std::cerr << "kova-standin: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
