#pragma once
// Web requests over libcurl on a worker thread of their own. A request is sent from any thread;
// its response comes back as an action on the caller's MainThreadQueue, so the callback runs
// wherever that queue is drained (the main thread for the game's services). It is the answer
// the queue expected when the request was sent: under replay timing it runs at the first drain
// after the send, whatever the network's pace.
//
// Only http and https are spoken, redirects included. Certificates of https servers are always
// verified against the system's store, with their host names: there is no way to turn that off.
// A download goes to a temporary file beside its destination and is renamed into place only
// when the whole body has arrived with a success status, so a half-written file never stands
// under the destination's name.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/main_thread_queue.h"

namespace eng {

struct HttpRequest {
  /// "GET" or "POST".
  std::string method = "GET";
  /// An http:// or https:// address; any other scheme fails without a connection.
  std::string url;
  /// The body of a POST.
  std::string body;
  /// The Content-Type of the body; empty sends none.
  std::string contentType;
  /// When set, the response body is written to this file instead of HttpResponse::body.
  std::string downloadTo;
  /// The whole exchange may take at most this long, in milliseconds.
  long timeoutMs = 20000;
  /// Connecting may take at most this long, in milliseconds.
  long connectTimeoutMs = 5000;
  /// The most bytes the response body may have, in memory or in a download. An answer that
  /// announces more (Content-Length) or sends more is cut off there and fails with
  /// "answer larger than N bytes"; nothing of it is kept.
  std::int64_t maxBodyBytes = kDefaultMaxBodyBytes;

  /// What a request may receive unless its sender sets another limit: 1 MiB.
  static constexpr std::int64_t kDefaultMaxBodyBytes = std::int64_t{1} << 20;
  /// What a download may write unless its sender sets another limit: 64 MiB.
  static constexpr std::int64_t kDefaultMaxDownloadBytes = std::int64_t{64} << 20;

  static HttpRequest Get(std::string url);
  static HttpRequest Post(std::string url, std::string body, std::string contentType);
  /// A GET whose body goes to the file destination, of at most kDefaultMaxDownloadBytes.
  static HttpRequest Download(std::string url, std::string destination);
};

struct HttpResponse {
  /// The HTTP status of the response; 0 when none came (no connection, refused scheme).
  long status = 0;
  /// Empty on success; otherwise why the request failed: libcurl's text, or "HTTP 404".
  std::string error;
  /// The response body (empty for downloads, which go to HttpRequest::downloadTo).
  std::string body;
  /// The response's headers, names in lower case ("retry-after"); the last one of a name wins.
  std::map<std::string, std::string> headers;
  /// The answer was cut off at HttpRequest::maxBodyBytes (error says so too).
  bool tooLarge = false;

  /// A response came with a 2xx status, and a download is in place.
  bool ok() const { return error.empty(); }
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  /// Starts the worker thread.
  HttpClient();
  /// Drops the requests that have not started, aborts the one in progress and joins the
  /// worker; callbacks of dropped or aborted requests are never delivered.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Queues request; when it ends, done is handed to deliverTo with the response, as the answer
  /// expected (MainThreadQueue::Expect) here: a replayed run sends from the queue's owner
  /// thread. deliverTo must outlive this client (owners keep the queue as a member declared
  /// before the client).
  void Send(HttpRequest request, MainThreadQueue& deliverTo, Callback done);

  /// Performs request on the calling thread and returns its response. abort, when given, is
  /// polled during the transfer and stops it when it turns true.
  static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* abort = nullptr);

 private:
  struct Job {
    HttpRequest request;
    MainThreadQueue::Answer answer;
    Callback done;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace eng
