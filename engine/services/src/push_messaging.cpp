/*
 * Receives push tokens and messages as JSON lines over a local Unix socket. CheckDependenciesAsync
 * starts the one thread that opens the socket, reports the status and then serves clients; topic,
 * permission and token requests are queued by Post and run on that thread once it serves.
 * HandleLine parses each line with ReadPushLine and calls the token or message handler. mutex_
 * guards the handlers, the token, the topics and the queue, and callbacks run without it held.
 */
#include "engine/services/push_messaging.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/line_splitter.h"

namespace eng {
namespace {

using Json = nlohmann::json;

std::string NewToken() {
  std::random_device device;
  std::string token;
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

// Notes what was taken as absent, for the message's one line.
class FieldNotes {
 public:
  void Add(std::string note) { notes_.push_back(std::move(note)); }
  void Count(std::size_t count, const std::string& what) {
    if (count > 0) Add(std::to_string(count) + " " + what);
  }
  std::string Line() const {
    if (notes_.empty()) return {};
    std::string line = "push messaging: message fields taken as absent: ";
    for (std::size_t i = 0; i < notes_.size(); ++i) line += (i ? ", " : "") + notes_[i];
    return line;
  }

 private:
  std::vector<std::string> notes_;
};

bool IsShortText(const Json& value) {
  return value.is_string() && value.get_ref<const std::string&>().size() <= kMaxPushTextBytes;
}

// A text field; one of another type, or longer than the limit, stays empty and is noted.
void ReadText(const Json& object, const char* key, const char* shownAs, std::string& out,
              FieldNotes& notes) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_string()) {
    notes.Add(std::string(shownAs) + " (not a text)");
  } else if (!IsShortText(*it)) {
    notes.Add(LogLine(shownAs, " (longer than ", kMaxPushTextBytes, " bytes)"));
  } else {
    out = it->get<std::string>();
  }
}

// A field that cannot be used does not reject the message: it keeps its default and leaves a note.
PushMessage ReadMessage(const Json& j, FieldNotes& notes) {
  PushMessage message;
  ReadText(j, "from", "from", message.from, notes);
  ReadText(j, "link", "link", message.link, notes);
  if (const auto it = j.find("notification"); it != j.end()) {
    if (it->is_object()) {
      message.hasNotification = true;
      ReadText(*it, "title", "notification.title", message.title, notes);
      ReadText(*it, "body", "notification.body", message.body, notes);
    } else {
      notes.Add("notification (not an object)");
    }
  }
  if (const auto it = j.find("data"); it != j.end()) {
    if (!it->is_object()) {
      notes.Add("data (not an object)");
      // data is the last field read, so returning here skips nothing else; a field read after it
      // would be missed.
      return message;
    }
    std::size_t notTexts = 0;
    std::size_t past = 0;
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
      const Json& value = entry.value();
      // Numbers and true or false read as their JSON text; nothing nested is dumped.
      const bool scalar = value.is_number() || value.is_boolean();
      // The number 5 becomes "5" and true becomes "true", while null, lists and objects count as
      // not texts. Entries refused here take no place under the entry limit.
      if (entry.key().size() > kMaxPushTextBytes || !(scalar || IsShortText(value))) {
        ++notTexts;
      } else if (message.data.size() == kMaxPushDataEntries) {
        ++past;
      } else {
        message.data.emplace_back(entry.key(), scalar ? value.dump() : value.get<std::string>());
      }
    }
    notes.Count(notTexts, "data entries (not short texts)");
    // The parser keeps an object's keys sorted, so the first entries are first by key and not in
    // the order sent.
    notes.Count(past, "data entries past the first " + std::to_string(kMaxPushDataEntries));
  }
  return message;
}

}  // namespace

bool IsPushToken(const std::string& text) {
  if (text.empty() || text.size() > kMaxPushTokenBytes) return false;
  for (const char c : text) {
    // Where char is signed, bytes above 127 are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

// Parsing does not throw: broken text gives a value that is no object and ends in the last branch.
// The token is looked at first, so a line with both a token and a message is not read as a
// message, even when the token is refused. problem can be set next to a usable message, for fields
// that were left out.
PushLine ReadPushLine(const std::string& line) {
  PushLine read;
  const Json j = Json::parse(line, nullptr, false);
  if (j.is_object() && j.contains("token")) {
    const Json& token = j["token"];
    if (!token.is_string()) {
      read.problem = "push messaging: a token that is not a text was ignored";
    } else if (!IsPushToken(token.get_ref<const std::string&>())) {
      read.problem = LogLine(
          "push messaging: a token of ", token.get_ref<const std::string&>().size(),
          " bytes was ignored (a token is 1 to ", kMaxPushTokenBytes, " visible ASCII characters)");
    } else {
      read.kind = PushLine::Kind::Token;
      read.token = token.get<std::string>();
    }
  } else if (j.is_object() && j.contains("message") && j["message"].is_object()) {
    FieldNotes notes;
    read.kind = PushLine::Kind::Message;
    read.message = ReadMessage(j["message"], notes);
    read.problem = notes.Line();
  } else {
    read.problem = "push messaging: a line that is neither a message nor a token was ignored";
  }
  return read;
}

// The switch has no default, so a compiler can warn about a status added later; a value outside
// the names reads as UnavailableOther.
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
  // A token kept by an older run may be anything the settings store held.
  token_ = IsPushToken(def_.storedToken) ? def_.storedToken : NewToken();
  int ends[2];
  if (::pipe(ends) == 0) {
    // Neither end may block: the loop that drains the pipe ends when a read finds nothing, and
    // Wake returns at once on a full pipe.
    for (int fd : ends) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
  }
}

// stopping_ is set before the wake-up so that the loop sees it when poll returns. The thread uses
// the descriptors and sets listener_, so the join comes before they are tested and closed. Tasks
// still queued by then do not run.
LocalPushClient::~LocalPushClient() {
  stopping_ = true;
  Wake();
  if (thread_.joinable()) thread_.join();
  if (wakeRead_ >= 0) ::close(wakeRead_);
  if (wakeWrite_ >= 0) ::close(wakeWrite_);
  if (listener_ >= 0) {
    ::close(listener_);
    ::unlink(def_.socketPath.c_str());
  }
}

void LocalPushClient::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // A second call does nothing, and its callback is not called. Assigning to a std::thread that is
  // still joinable would end the program.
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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  Wake();
}

void LocalPushClient::Wake() {
  if (wakeWrite_ < 0) return;
  const char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] const ssize_t wrote = ::write(wakeWrite_, &byte, 1);
}

void LocalPushClient::SubscribeAsync(const std::string& topic, TaskDone done) {
  Post([this, topic, done = std::move(done)] {
    PushTaskResult result;
    if (!IsTopicName(topic)) {
      // The topic names the application: the error does not repeat it.
      result.end = TaskEnd::Faulted;
      result.errors.push_back("Error.InvalidTopic: the topic name is not valid");
    } else {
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
    // The token is copied under the lock and done is called after it, because mutex_ is not
    // recursive and done may call back into the client.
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
  // The path needs room for its closing zero: where sun_path has 108 bytes, as on Linux, 107 is
  // the longest.
  if (def_.socketPath.size() >= sizeof address.sun_path) return DependencyStatus::UnavailableOther;
  std::memcpy(address.sun_path, def_.socketPath.c_str(), def_.socketPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return DependencyStatus::UnavailableOther;
  // A socket left behind by a run that was killed would block the name.
  ::unlink(def_.socketPath.c_str());
  // The mode is narrowed to the owner before listen(). Until listen() a connect is refused, so no
  // connection is taken under the wider mode.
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
  // Called on this thread before serving starts, so a slow callback delays the first client and
  // the first task.
  if (done) done(status);
  if (status != DependencyStatus::Available) return;
  Serve();
}

void LocalPushClient::Serve() {
  struct Connection {
    int fd;
    LineSplitter lines{kMaxPushLineBytes};
  };
  // One poll over the listener and every client: a client that sends nothing, or a line that
  // never ends, keeps no other waiting.
  std::vector<Connection> connections;
  std::vector<pollfd> waiting;
  bool refusing = false;
  const auto overlong = [] {
    Log::Info(
        LogLine("push messaging: a line longer than ", kMaxPushLineBytes, " bytes was dropped"));
  };
  const auto handle = [this](const std::string& line) { HandleLine(line); };
  char buffer[16384];
  while (!stopping_) {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
    // Index 0 is the listener, index i + 1 is connection i, and the wake-up pipe, if there is one,
    // is last. The checks below rely on this order.
    waiting.assign(1, pollfd{listener_, POLLIN, 0});
    for (const Connection& c : connections) waiting.push_back(pollfd{c.fd, POLLIN, 0});
    if (wakeRead_ >= 0) waiting.push_back(pollfd{wakeRead_, POLLIN, 0});
    // Without the pipe, the thread looks for tasks and for closing every 20 ms.
    if (::poll(waiting.data(), waiting.size(), wakeRead_ >= 0 ? -1 : 20) <= 0) continue;
    if (wakeRead_ >= 0 && (waiting.back().revents & POLLIN)) {
      char drained[64];
      // Several wake-ups may end in one round. No task is missed, as the queue is taken at the top
      // of the next round, after the draining.
      while (::read(wakeRead_, drained, sizeof drained) > 0) {
      }
    }
    // Connections taken in this round are first polled in the next.
    for (std::size_t i = connections.size(); i-- > 0;) {
      if (!(waiting[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Connection& c = connections[i];
      const ssize_t got = ::read(c.fd, buffer, sizeof buffer);
      if (got > 0) {
        c.lines.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), handle, overlong);
        continue;
      }
      // Zero means the client closed, a negative result that the read failed. A last line without
      // its end is still handled.
      HandleLine(c.lines.TakeRest());
      ::close(c.fd);
      // Erasing moves only later entries, and the loop runs backwards, so those were handled
      // already and waiting[i + 1] still fits the rest.
      connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
      refusing = false;
    }
    if (waiting[0].revents & POLLIN) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      if (connections.size() < kMaxPushConnections) {
        connections.push_back(Connection{fd});
        continue;
      }
      // The message appears once per full spell: refusing is set with the first client turned away
      // and cleared when one leaves.
      if (!refusing) {
        Log::Info(LogLine("push messaging: ", kMaxPushConnections,
                          " clients are connected; further ones are closed until one leaves"));
      }
      refusing = true;
      ::close(fd);
    }
  }
  for (const Connection& c : connections) ::close(c.fd);
}

void LocalPushClient::HandleLine(const std::string& line) {
  if (line.empty()) return;
  const PushLine read = ReadPushLine(line);
  if (!read.problem.empty()) Log::Info(read.problem);
  if (read.kind == PushLine::Kind::Token) {
    TokenHandler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The token is stored before the handler runs, so a handler that asks for it gets the new
      // one. The handler is copied so that it can run without the lock and may itself set another
      // handler.
      token_ = read.token;
      handler = onToken_;
    }
    if (handler) handler(read.token);
  } else if (read.kind == PushLine::Kind::Message) {
    MessageHandler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler = onMessage_;
    }
    if (handler) handler(read.message);
  }
}

}  // namespace eng
