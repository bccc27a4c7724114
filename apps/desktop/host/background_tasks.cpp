#include "host/background_tasks.hpp"

#include <thread>

namespace kova::host {

// Detached: a task still running when the user quits must not hold the program open.
void WorkerThreads::spawn(std::function<void()> task) { std::thread{std::move(task)}.detach(); }

}  // namespace kova::host
