#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "context.h"
#include "data_folder.h"
#include "database.h"
#include "gated_server.h"
#include "http_support.h"
#include "store.h"

namespace kova {

// The whole stand-in: its database, its rules and the HTTP server in front of them.
class StandinServer {
 public:
  StandinServer(const std::filesystem::path& dataDir, StandinSettings settings, const Clock& clock,
                CodeSender& codes);

  // Binds the listening socket; port 0 picks a free one. Returns the bound port.
  int bind(const std::string& host, int port);
  // Serves until stop() is called from another thread.
  void run();
  void stop();
  bool isRunning() const { return http_.is_running(); }

 private:
  void installHandlers();

  StandinSettings settings_;
  DataFolder dataFolder_;
  Database database_;
  Store store_;
  ServiceContext context_;
  GatedHttpServer http_;
  Router router_;
};

}  // namespace kova
