/*
 * Serves one LocalBackendDef over HTTP on the loopback address and gathers the analytics lines
 * posted to it. The constructor registers the handlers, Start binds the port and leaves listening
 * to thread_, and Stop ends that thread. Handlers run on the server's own threads, so Collect and
 * collected() share mutex_ for the batch state, while def_ is only read after construction. port_
 * is settled before listening begins, so /config can put the backend's own address into its
 * document.
 */
#include "tools/services/local_backend.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Only plain file names under the videos folder: nothing from a request may climb out of it.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  // The list of allowed characters shuts out both kinds of slash and the colon. intro_2.mp4
  // passes, while my-clip.mp4 fails on its hyphen and is answered with 404.
  return name.find_first_not_of(
             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") ==
         std::string::npos;
}

// A page served from this machine, on any port of the loopback address. The backend itself only
// listens there; no page from elsewhere gets to read its answers.
bool IsLoopbackOrigin(const std::string& origin) {
  // After the bare host only a colon and at least one digit may follow: localhost:8080 passes,
  // while localhost: and localhost.example fail.
  for (const char* host : {"http://127.0.0.1", "http://localhost"}) {
    const std::string prefix = host;
    if (origin == prefix) return true;
    if (origin.rfind(prefix + ":", 0) == 0 &&
        origin.find_first_not_of("0123456789", prefix.size() + 1) == std::string::npos &&
        origin.size() > prefix.size() + 1) {
      return true;
    }
  }
  return false;
}

}  // namespace

// def_ is declared before refusals_left_ and so is initialised first; the count is read from def_
// because def has been moved from.
LocalBackend::LocalBackend(LocalBackendDef def)
    : def_(std::move(def)), refusals_left_(def_.refuseBatches) {
  Routes();
}

LocalBackend::~LocalBackend() {
  Stop();
}

void LocalBackend::Routes() {
  // The game's browser page is served from another port, which makes it another origin: it may
  // read the answers only when they say so, and a batch's POST asks first (OPTIONS).
  server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    if (!IsLoopbackOrigin(origin)) return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
    res.set_header("Access-Control-Expose-Headers", "Retry-After");
    if (req.method != "OPTIONS") return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.status = 204;
    return httplib::Server::HandlerResponse::Handled;
  });
  server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
    if (def_.configDelayMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(def_.configDelayMs));
    }
    res.status = def_.configStatus;
    if (def_.configStatus == 429) {
      res.set_header("Retry-After", std::to_string(def_.configRetryAfter));
    }
    res.set_content(def_.configStatus == 200 ? WithOwnAddress(def_.config) : "",
                    "application/json");
  });
  server_.Get("/promotion", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(def_.promotion, "text/plain");
  });
  server_.Get(R"(/videos/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::ifstream in(def_.videosFolder + "/" + name, std::ios::binary);
    // With no folder set the path would start at the file system's root, so that case is a 404 as
    // well.
    if (def_.videosFolder.empty() || !IsPlainFileName(name) || !in) {
      res.status = 404;
      return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), "video/mp4");
  });
  server_.Post("/collect",
               [this](const httplib::Request& req, httplib::Response& res) { Collect(req, res); });
  server_.Get("/collected", [this](const httplib::Request&, httplib::Response& res) {
    std::string body;
    for (const std::string& line : collected()) body += line + "\n";
    res.set_content(body, "application/x-ndjson");
  });
}

void LocalBackend::Collect(const httplib::Request& request, httplib::Response& response) {
  // Held for the whole batch, so the lines of two batches do not mix in memory or in the file.
  std::lock_guard<std::mutex> lock(mutex_);
  if (refusals_left_ > 0) {
    --refusals_left_;
    response.status = 503;
    return;
  }
  std::istringstream lines(request.body);
  std::string line;
  std::ofstream file;
  if (!def_.collectedFile.empty()) file.open(def_.collectedFile, std::ios::app);
  while (std::getline(lines, line)) {
    Json record = Json::parse(line, nullptr, false);
    // A failed parse gives a discarded value rather than an exception, and that is no object.
    // Lines ahead of a bad one stay taken; a repeat of the batch skips them through seen_.
    if (!record.is_object() || !record.value("seq", Json()).is_number_integer()) {
      response.status = 400;
      return;
    }
    auto key =
        std::make_pair(record.value("install", std::string()), record["seq"].get<long long>());
    if (!seen_.insert(key).second) continue;
    collected_.push_back(line);
    if (file) file << line << '\n';
  }
  response.set_content("ok", "text/plain");
}

bool LocalBackend::Start() {
  if (def_.port == 0) {
    port_ = server_.bind_to_any_port("127.0.0.1");
  } else if (server_.bind_to_port("127.0.0.1", def_.port)) {
    port_ = def_.port;
  }
  if (port_ <= 0) return false;
  // Binding came first, on the caller's thread, so a failure could be returned and port_ is known
  // before any handler runs.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void LocalBackend::Stop() {
  // Nothing to do before Start or after an earlier Stop, so the destructor can follow an explicit
  // Stop.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string LocalBackend::WithOwnAddress(std::string text) const {
  // Documents can point at the videos this backend serves before its port is known.
  const std::string placeholder = "{backend}";
  const std::string address = baseAddress();
  // The search resumes behind the inserted address, so inserted text is not scanned again.
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + address.size())) {
    text.replace(at, placeholder.size(), address);
  }
  return text;
}

std::string LocalBackend::baseAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LocalBackend::collected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return collected_;
}
