#pragma once
// What the game needs of a push messaging client, and ours. Our client listens on a local socket
// (a Unix domain socket in the persistent folder, readable by this user only): a developer's
// tool or a test writes JSON lines to it, each a message or a refreshed registration token:
//
//   {"message": {"from": "...", "notification": {"title": "...", "body": "..."},
//                "link": "...", "data": {"key": "value"}}}
//   {"token": "..."}
//
// Whatever a client writes is outside text: a line has at most kMaxPushLineBytes, a field of
// the wrong type or of more than kMaxPushTextBytes is taken as absent, and a token must look
// like one. Each problem is one information line; nothing a client writes stops the thread or
// keeps another client waiting.
// The dependency check, the notifications and the ends of the asynchronous operations all come
// on the client's own thread, as a cloud client's do; receivers hand what they keep to their
// main-thread queue.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/remote_config.h"

namespace eng {

/// The outcome of the client library's dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
/// The enumerator's name, "UnavailableMissing".
const char* DependencyStatusName(DependencyStatus status);

struct PushMessage {
  std::string from;
  /// Whether the message has a notification part (title and body).
  bool hasNotification = false;
  std::string title;
  std::string body;
  /// The message's link; empty when it carries none.
  std::string link;
  /// The data entries, in the order they came.
  std::vector<std::pair<std::string, std::string>> data;
};

/// The longest line a client may write; a longer one is dropped with one line.
inline constexpr std::size_t kMaxPushLineBytes = 64 * 1024;
/// The longest text field of a message (sender, title, body, link, a data key or value).
inline constexpr std::size_t kMaxPushTextBytes = 4096;
/// The most data entries a message keeps; those after them are left out.
inline constexpr std::size_t kMaxPushDataEntries = 64;
/// The longest registration token; a token is visible ASCII only (no spaces, no controls).
inline constexpr std::size_t kMaxPushTokenBytes = 1024;
/// The most clients connected at once; a client past them is closed at once.
inline constexpr std::size_t kMaxPushConnections = 16;

/// Whether text can be a registration token: 1 to kMaxPushTokenBytes visible ASCII characters.
bool IsPushToken(const std::string& text);

/// What one line of a client says.
struct PushLine {
  enum class Kind { Message, Token, Ignored };
  Kind kind = Kind::Ignored;
  PushMessage message;
  std::string token;
  /// The one line to log about it (why it was ignored, which fields were taken as absent);
  /// empty when nothing was wrong.
  std::string problem;
};
/// Reads a line; never throws.
PushLine ReadPushLine(const std::string& line);

/// How an asynchronous operation of the push client ended.
struct PushTaskResult {
  TaskEnd end = TaskEnd::Completed;
  /// For a faulted task: each inner error as "Error.<code>: <text>" for the client's own
  /// errors, or the bare text for any other.
  std::vector<std::string> errors;
};

class PushClient {
 public:
  using MessageHandler = std::function<void(const PushMessage&)>;
  using TokenHandler = std::function<void(const std::string& token)>;
  using TaskDone = std::function<void(const PushTaskResult&)>;
  using TokenDone = std::function<void(const PushTaskResult&, const std::string& token)>;
  virtual ~PushClient() = default;

  /// Reports on the client's thread whether the client can work here.
  virtual void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  /// Empty handlers unsubscribe.
  virtual void SetMessageReceived(MessageHandler handler) = 0;
  virtual void SetTokenReceived(TokenHandler handler) = 0;
  virtual void SubscribeAsync(const std::string& topic, TaskDone done) = 0;
  virtual void RequestPermissionAsync(TaskDone done) = 0;
  virtual void GetTokenAsync(TokenDone done) = 0;
};

struct LocalPushClientDef {
  /// The socket's file; empty: the client is missing (the dependency check says so).
  std::string socketPath;
  /// The registration token kept from an earlier run; empty or no token (IsPushToken): a new
  /// one is made.
  std::string storedToken;
};

class LocalPushClient final : public PushClient {
 public:
  explicit LocalPushClient(LocalPushClientDef def);
  /// Stops listening, joins the client's thread and removes the socket file.
  ~LocalPushClient() override;

  void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override { autoInit_ = enabled; }
  void SetMessageReceived(MessageHandler handler) override;
  void SetTokenReceived(TokenHandler handler) override;
  void SubscribeAsync(const std::string& topic, TaskDone done) override;
  void RequestPermissionAsync(TaskDone done) override;
  void GetTokenAsync(TokenDone done) override;

  /// Topics subscribed so far (on the client's thread; for tests after the fact).
  std::vector<std::string> topics() const;

 private:
  void Post(std::function<void()> task);
  void Run(std::function<void(DependencyStatus)> done);
  DependencyStatus OpenSocket();
  void Serve();
  void HandleLine(const std::string& line);
  /// Ends the client thread's wait at once, for a task posted or the client closing.
  void Wake();

  LocalPushClientDef def_;
  std::atomic<bool> autoInit_{true};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  MessageHandler onMessage_;
  TokenHandler onToken_;
  std::vector<std::function<void()>> tasks_;
  std::vector<std::string> topics_;
  std::string token_;
  int listener_ = -1;
  // A pipe the client thread waits on beside its sockets: closing the game must not wait out
  // a poll's timeout.
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread thread_;
};

}  // namespace eng
