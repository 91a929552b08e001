// The browser build's HTTP client. The page has no libcurl and no worker threads; until the
// browser's own fetch serves it, every request fails at once, as a request without a network
// does, and its answer still comes through the caller's queue. The services that use it treat
// that as any failed request: remote configuration keeps its defaults, analytics keeps its
// batch for later, a promotion video is not cached.

#include "engine/net/http_client.h"

namespace eng {

namespace {
constexpr const char* kNoRequests = "no web requests in the browser build";
}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest&, const std::atomic<bool>*) {
  HttpResponse response;
  response.error = kNoRequests;
  return response;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  stopping_ = true;
}

void HttpClient::Send(HttpRequest request, MainThreadQueue& deliverTo, Callback done) {
  if (stopping_ || !done) return;
  HttpResponse response = Perform(request, &stopping_);
  deliverTo.Enqueue([done = std::move(done), response = std::move(response)] { done(response); });
}

void HttpClient::Run() {}

}  // namespace eng
