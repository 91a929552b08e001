#pragma once
// The local services backend for development and tests: remote configuration, the promotion
// document and its videos, and an analytics collector, over HTTP on 127.0.0.1 only. Not part of
// the game: the game reaches it through its service settings (TINDERLOFT_SERVICES).

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct LocalBackendDef {
  /// Port on 127.0.0.1; 0 takes a free one.
  int port = 8517;
  /// The remote configuration document served at /config: a JSON object of texts.
  std::string config = "{}";
  /// The status /config answers with (429 throttles, with configRetryAfter seconds).
  int configStatus = 200;
  int configRetryAfter = 60;
  /// How long /config takes to answer, in milliseconds.
  int configDelayMs = 0;
  /// The promotion document served at /promotion.
  std::string promotion;
  /// Folder whose files are served under /videos/ (empty: none).
  std::string videosFolder;
  /// How many analytics batches /collect refuses (503) before it takes them.
  int refuseBatches = 0;
  /// File the collected analytics lines are appended to (empty: kept in memory only).
  std::string collectedFile;
};

class LocalBackend {
 public:
  explicit LocalBackend(LocalBackendDef def);
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  /// Binds and starts serving on its own thread; false when the port cannot be bound.
  bool Start();
  void Stop();
  /// The port it listens on (after Start).
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT": what TINDERLOFT_SERVICES is set to.
  std::string baseAddress() const;
  /// text with every "{backend}" replaced by baseAddress(), as /config serves it.
  std::string WithOwnAddress(std::string text) const;
  /// Every analytics line collected, once each, in arrival order.
  std::vector<std::string> collected() const;

 private:
  void Routes();
  void Collect(const httplib::Request& request, httplib::Response& response);

  LocalBackendDef def_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int refusals_left_ = 0;
  std::vector<std::string> collected_;
  /// (install, seq) of the lines already taken: a batch sent again after a lost answer adds
  /// nothing twice.
  std::set<std::pair<std::string, long long>> seen_;
};
