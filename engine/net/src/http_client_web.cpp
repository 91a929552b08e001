// The browser build's HTTP client: the browser's own fetch, from the page's one thread. A
// request starts at Send and its answer is handed to the caller's queue when the browser has
// the whole body, so it runs at the first drain after that, as on the desktop outside replays
// (the page never replays a script). The browser follows redirects itself and checks https
// certificates as it does for any page; it has no separate connect time limit, so the whole
// exchange is held to timeoutMs.

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "engine/net/http_client.h"

namespace eng {
namespace {

struct Pending {
  const HttpClient* owner = nullptr;
  HttpRequest request;
  MainThreadQueue::Answer answer;
  HttpClient::Callback done;
  std::string body;
};

// The requests the browser is answering, by the number the page's script knows them by. A
// client that goes drops its own: answers the browser gives later find nothing here.
std::map<int, Pending>& InFlight() {
  static std::map<int, Pending> requests;
  return requests;
}

int NextId() {
  static int last = 0;
  return ++last;
}

bool IsWebScheme(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// "name\nvalue\n" pairs, as the page's script writes them.
std::map<std::string, std::string> ParseHeaders(const std::string& text) {
  std::map<std::string, std::string> headers;
  size_t at = 0;
  while (at < text.size()) {
    const size_t nameEnd = text.find('\n', at);
    if (nameEnd == std::string::npos) break;
    const size_t valueEnd = text.find('\n', nameEnd + 1);
    if (valueEnd == std::string::npos) break;
    headers[text.substr(at, nameEnd - at)] = text.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    at = valueEnd + 1;
  }
  return headers;
}

// Writes a download beside its destination and moves it into place only when it is whole.
void PlaceDownload(const std::string& body, const std::string& destination,
                   HttpResponse& response) {
  const std::string temporary = destination + ".download";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    response.error = "cannot write " + temporary;
    return;
  }
  const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (!written || !closed) {
    response.error = "cannot write " + temporary;
  } else {
    std::filesystem::rename(temporary, destination, error);
    if (error) response.error = "cannot move the download into place: " + error.message();
  }
  if (!response.ok()) std::filesystem::remove(temporary, error);
}

// clang-format off
EM_JS(void, tl_http_start, (int id, const char* method, const char* url, const char* body,
                            int bodyBytes, const char* contentType, double timeoutMs,
                            double maxBytes), {
  var requests = Module.tlHttp || (Module.tlHttp = {});
  var abort = new AbortController();
  requests[id] = abort;
  var init = {method: UTF8ToString(method), signal: abort.signal, redirect: "follow"};
  if (init.method === "POST") {
    init.body = HEAPU8.slice(body, body + bodyBytes);
    var type = UTF8ToString(contentType);
    if (type) init.headers = {"Content-Type": type};
  }
  var timedOut = false;
  var timer = setTimeout(function() { timedOut = true; abort.abort(); }, timeoutMs);
  var finish = function(status, error, headers, bytes, tooLarge) {
    clearTimeout(timer);
    if (requests[id] !== abort) return;
    delete requests[id];
    var at = bytes ? ccall("tl_http_body", "number", ["number", "number"], [id, bytes.length]) : 0;
    if (at) HEAPU8.set(bytes, at);
    ccall("tl_http_done", null, ["number", "number", "string", "string", "number"],
          [id, status, error, headers, tooLarge ? 1 : 0]);
  };
  var tooMuch = "answer larger than " + maxBytes + " bytes";
  fetch(UTF8ToString(url), init).then(function(response) {
    var headers = "";
    response.headers.forEach(function(value, name) { headers += name + "\n" + value + "\n"; });
    var announced = Number(response.headers.get("content-length"));
    if (announced > maxBytes) {
      abort.abort();
      finish(response.status, tooMuch, headers, null, true);
      return;
    }
    var reader = response.body.getReader();
    var parts = [];
    var received = 0;
    var read = function() {
      return reader.read().then(function(chunk) {
        if (chunk.done) {
          var bytes = new Uint8Array(received);
          var offset = 0;
          parts.forEach(function(part) { bytes.set(part, offset); offset += part.length; });
          finish(response.status, "", headers, bytes, false);
          return;
        }
        received += chunk.value.length;
        if (received > maxBytes) {
          abort.abort();
          finish(response.status, tooMuch, headers, null, true);
          return;
        }
        parts.push(chunk.value);
        return read();
      });
    };
    return read();
  }).catch(function(error) {
    finish(0, timedOut ? "timed out after " + timeoutMs + " ms" : String(error.message || error),
           "", null, false);
  });
});

EM_JS(void, tl_http_abort, (int id), {
  var requests = Module.tlHttp || {};
  if (requests[id]) requests[id].abort();
  delete requests[id];
});
// clang-format on

}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest&, const std::atomic<bool>*) {
  // The page's thread cannot wait for the browser: its answers only come through Send.
  HttpResponse response;
  response.error = "the page sends its requests only through its queue";
  return response;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  stopping_ = true;
  auto& requests = InFlight();
  for (auto it = requests.begin(); it != requests.end();) {
    if (it->second.owner == this) {
      tl_http_abort(it->first);
      it = requests.erase(it);
    } else {
      ++it;
    }
  }
}

void HttpClient::Send(HttpRequest request, MainThreadQueue& deliverTo, Callback done) {
  MainThreadQueue::Answer answer = deliverTo.Expect();
  if (stopping_ || !done) return;
  if (!IsWebScheme(request.url) || (request.method != "GET" && request.method != "POST")) {
    HttpResponse response;
    response.error = IsWebScheme(request.url) ? "unsupported method " + request.method
                                              : "only http and https addresses are fetched";
    answer.Deliver([done = std::move(done), response = std::move(response)] { done(response); });
    return;
  }
  const int id = NextId();
  Pending& pending = InFlight()[id];
  pending.owner = this;
  pending.request = std::move(request);
  pending.answer = std::move(answer);
  pending.done = std::move(done);
  const HttpRequest& sent = pending.request;
  const std::int64_t limit = sent.maxBodyBytes < 0 ? 0 : sent.maxBodyBytes;
  tl_http_start(id, sent.method.c_str(), sent.url.c_str(), sent.body.data(),
                static_cast<int>(sent.body.size()), sent.contentType.c_str(),
                static_cast<double>(sent.timeoutMs), static_cast<double>(limit));
}

void HttpClient::Run() {}

}  // namespace eng

// The page's script hands each answer back through these two.
extern "C" {

/// Room for an answer's body of bytes bytes; null when the request is no longer awaited.
EMSCRIPTEN_KEEPALIVE char* tl_http_body(int id, int bytes) {
  auto& requests = eng::InFlight();
  auto found = requests.find(id);
  if (found == requests.end() || bytes <= 0) return nullptr;
  found->second.body.resize(static_cast<size_t>(bytes));
  return found->second.body.data();
}

EMSCRIPTEN_KEEPALIVE void tl_http_done(int id, int status, const char* error, const char* headers,
                                       int tooLarge) {
  auto& requests = eng::InFlight();
  auto found = requests.find(id);
  if (found == requests.end()) return;
  eng::Pending pending = std::move(found->second);
  requests.erase(found);
  eng::HttpResponse response;
  response.status = status;
  response.error = error;
  response.headers = eng::ParseHeaders(headers);
  response.tooLarge = tooLarge != 0;
  if (response.ok() && (status < 200 || status >= 300)) {
    response.error = "HTTP " + std::to_string(status);
  }
  if (!response.ok()) {
    pending.body.clear();
  } else if (!pending.request.downloadTo.empty()) {
    eng::PlaceDownload(pending.body, pending.request.downloadTo, response);
  } else {
    response.body = std::move(pending.body);
  }
  pending.answer.Deliver(
      [done = std::move(pending.done), response = std::move(response)] { done(response); });
}
}
