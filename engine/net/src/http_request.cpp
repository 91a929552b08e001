// The request builders, shared by the desktop and the browser clients.

#include <utility>

#include "engine/net/http_client.h"

namespace eng {

// Sets the address alone; the method, time limit and size limit keep the defaults HttpRequest
// gives them.
HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.body = std::move(body);
  request.contentType = std::move(contentType);
  return request;
}

// The browser client writes the body to downloadTo when it is not empty; with an empty destination
// the body comes back in the response.
HttpRequest HttpRequest::Download(std::string url, std::string destination) {
  HttpRequest request;
  request.url = std::move(url);
  request.downloadTo = std::move(destination);
  request.maxBodyBytes = HttpRequest::kDefaultMaxDownloadBytes;
  return request;
}

}  // namespace eng
