/*
 * Runs a push client on one background thread that listens on a local socket.
 * CheckDependenciesAsync starts the thread, which opens the socket, reports the status and then
 * alternates between queued tasks and incoming connections. Subscribing, asking permission and
 * fetching the token only queue a task, so their callbacks run on that thread and wait until it is
 * started. Lines from a connection become token or message notifications. mutex_ guards the
 * handlers, tasks, topics and token, and is released before a callback runs.
 */
#include "engine/services/push_messaging.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <random>

#include "engine/core/log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

std::string NewToken() {
  std::random_device device;
  std::string token;
  // Each of the four rounds adds eight zero-padded hex digits (255 becomes 000000ff), so a token
  // has 32 characters; the ninth byte of part holds the terminator.
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
    token += part;
  }
  return token;
}

bool IsTopicName(const std::string& topic) {
  return !topic.empty() && topic.find_first_not_of(
                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "0123456789-_.~%") == std::string::npos;
}

PushMessage ReadMessage(const Json& j) {
  PushMessage message;
  message.from = j.value("from", std::string());
  message.link = j.value("link", std::string());
  if (j.contains("notification") && j["notification"].is_object()) {
    message.hasNotification = true;
    message.title = j["notification"].value("title", std::string());
    message.body = j["notification"].value("body", std::string());
  }
  if (j.contains("data") && j["data"].is_object()) {
    for (auto it = j["data"].begin(); it != j["data"].end(); ++it) {
      // Texts are stored without quotes, other values as their JSON text: the number 5 becomes
      // "5".
      message.data.emplace_back(
          it.key(), it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
    }
  }
  return message;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

LocalPushClient::LocalPushClient(LocalPushClientDef def) : def_(std::move(def)) {
  token_ = def_.storedToken.empty() ? NewToken() : def_.storedToken;
}

// The thread must be joined before the socket is closed, since it polls listener_. The poll
// timeouts, 20 ms when idle and 50 ms inside a connection, let it notice stopping_ even when no
// data comes. Tasks still queued are dropped without their callbacks.
LocalPushClient::~LocalPushClient() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) {
    ::close(listener_);
    ::unlink(def_.socketPath.c_str());
  }
}

void LocalPushClient::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // thread_ stays joinable after Run returns, so only the first call has an effect; later
  // callbacks are not called.
  if (thread_.joinable()) return;
  thread_ = std::thread([this, done = std::move(done)] { Run(done); });
}

void LocalPushClient::SetMessageReceived(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  onMessage_ = std::move(handler);
}

void LocalPushClient::SetTokenReceived(TokenHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  onToken_ = std::move(handler);
}

void LocalPushClient::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

void LocalPushClient::SubscribeAsync(const std::string& topic, TaskDone done) {
  Post([this, topic, done = std::move(done)] {
    PushTaskResult result;
    if (!IsTopicName(topic)) {
      // The topic names the application: the error does not repeat it.
      result.end = TaskEnd::Faulted;
      result.errors.push_back("Error.InvalidTopic: the topic name is not valid");
    } else {
      // The lock ends with this branch, so done may call topics() without blocking on the same
      // mutex. A topic subscribed twice is listed twice.
      std::lock_guard<std::mutex> lock(mutex_);
      topics_.push_back(topic);
    }
    if (done) done(result);
  });
}

void LocalPushClient::RequestPermissionAsync(TaskDone done) {
  // A desktop shows notifications without asking.
  Post([done = std::move(done)] {
    if (done) done(PushTaskResult{});
  });
}

void LocalPushClient::GetTokenAsync(TokenDone done) {
  Post([this, done = std::move(done)] {
    std::string token;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      token = token_;
    }
    if (done) done(PushTaskResult{}, token);
  });
}

std::vector<std::string> LocalPushClient::topics() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return topics_;
}

DependencyStatus LocalPushClient::OpenSocket() {
  if (def_.socketPath.empty()) return DependencyStatus::UnavailableMissing;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminator must fit sun_path, so a path exactly as long as the array is
  // refused too.
  if (def_.socketPath.size() >= sizeof address.sun_path) return DependencyStatus::UnavailableOther;
  std::memcpy(address.sun_path, def_.socketPath.c_str(), def_.socketPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return DependencyStatus::UnavailableOther;
  // A socket left behind by a run that was killed would block the name.
  ::unlink(def_.socketPath.c_str());
  // The mode is set between bind and listen, so the file is limited to its owner before
  // connections are accepted.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(def_.socketPath.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return DependencyStatus::UnavailableOther;
  }
  listener_ = fd;
  return DependencyStatus::Available;
}

void LocalPushClient::Run(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status = OpenSocket();
  if (done) done(status);
  if (status != DependencyStatus::Available) return;
  while (!stopping_) {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Swapping lets the tasks run unlocked, so a task may Post another; that one runs in the
      // next round.
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    pollfd waiting{listener_, POLLIN, 0};
    // This wait also paces the loop: a task posted meanwhile starts after about 20 ms at most,
    // unless a connection is being served.
    if (::poll(&waiting, 1, 20) > 0 && (waiting.revents & POLLIN)) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection >= 0) {
        ServeConnection(connection);
        ::close(connection);
      }
    }
  }
}

void LocalPushClient::ServeConnection(int connection) {
  std::string pending;
  char buffer[4096];
  while (!stopping_) {
    pollfd waiting{connection, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, 50);
    if (ready < 0) return;
    if (ready == 0) continue;
    const ssize_t got = ::read(connection, buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    // A read may end in the middle of a line or hold several lines; an unfinished line stays in
    // pending until a later read brings its newline.
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      HandleLine(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  // The last line may come without a newline before the sender closes.
  if (!pending.empty()) HandleLine(pending);
}

void LocalPushClient::HandleLine(const std::string& line) {
  if (line.empty()) return;
  // With exceptions off, unreadable text gives a discarded value that is not an object and so ends
  // in the last branch. A line with both keys counts as a token.
  Json j = Json::parse(line, nullptr, false);
  if (j.is_object() && j.contains("token") && j["token"].is_string()) {
    TokenHandler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      token_ = j["token"].get<std::string>();
      handler = onToken_;
    }
    if (handler) handler(j["token"].get<std::string>());
  } else if (j.is_object() && j.contains("message") && j["message"].is_object()) {
    MessageHandler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler = onMessage_;
    }
    if (handler) handler(ReadMessage(j["message"]));
  } else {
    Log::Info("push messaging: a line that is neither a message nor a token was ignored");
  }
}

}  // namespace eng
