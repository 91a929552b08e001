/*
 * Performs web requests one at a time on a worker thread and hands their answers to the queue the
 * sender named. Send reserves a place in that queue, appends a job under mutex_ and wakes the
 * worker; Run takes jobs from the front, performs them unlocked and delivers under the lock.
 * During a transfer libcurl calls back into the functions here, which share one BodySink for the
 * limit, the headers and the destination. Setting stopping_ refuses new jobs, aborts a running
 * transfer and ends the loop.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace eng {
namespace {

// Perform is static and may run on several threads at once, so call_once makes the global setup
// happen a single time, before the first handle exists.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a response's body goes, and how much of it may come. A body past the limit, announced
// or received, stops the transfer: returning less than was handed over makes libcurl fail the
// request with a write error, which Perform reports as too large.
struct BodySink {
  // Perform sets either text or file before the transfer, and KeepBody writes to file when it is
  // there.
  std::string* text = nullptr;
  std::FILE* file = nullptr;
  std::int64_t received = 0;
  std::int64_t limit = 0;
  bool tooLarge = false;
  std::map<std::string, std::string>* headers = nullptr;
};

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  // Comparing with the room left avoids overflowing a sum. With limit 100 and 90 received, a chunk
  // of 16 exceeds the remaining 10 and is refused whole, while one of 10 still fits.
  if (static_cast<std::int64_t>(bytes) > sink->limit - sink->received) {
    sink->tooLarge = true;
    return 0;
  }
  sink->received += static_cast<std::int64_t>(bytes);
  // A short write, as on a full disk, also returns less than was handed over and fails the
  // transfer, but tooLarge stays false, so libcurl's own error is reported.
  if (sink->file) return std::fwrite(data, 1, bytes, sink->file);
  sink->text->append(data, bytes);
  return bytes;
}

// A Content-Length past the limit ends the request before any of the body is read.
bool AnnouncesTooMuch(const std::string& contentLength, std::int64_t limit) {
  if (contentLength.empty()) return false;
  std::int64_t announced = 0;
  for (char c : contentLength) {
    if (c < '0' || c > '9') return false;  // not a length; the bytes received are still counted
    // Tests before multiplying, so a very long number cannot overflow. With limit 1048576 and
    // announced at 104857, a next digit 6 passes, since 1048570 / 10 is 104857, but a 7 gives
    // 104856 and returns true.
    if (announced > (limit - (c - '0')) / 10) return true;
    announced = announced * 10 + (c - '0');
  }
  return announced > limit;
}

// Keeps "Name: value" lines; the status line and the blank end line have no colon. After a
// redirect the next response's headers replace the earlier ones.
size_t KeepHeader(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  auto* headers = sink->headers;
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) headers->clear();
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t begin = line.find_first_not_of(" \t", colon + 1);
    size_t end = line.find_last_not_of(" \t\r\n");
    // Trims the blanks and the line ending: "Retry-After: 120\r\n" has begin 13 and end 15, giving
    // "120". For a value of blanks only, begin lands on the \r and end on the colon, so end <
    // begin yields an empty string.
    std::string value = begin == std::string::npos || end < begin
                            ? std::string()
                            : line.substr(begin, end - begin + 1);
    if (name == "content-length" && AnnouncesTooMuch(value, sink->limit)) {
      sink->tooLarge = true;
      return 0;
    }
    (*headers)[name] = std::move(value);
  }
  return size * count;
}

// libcurl calls this regularly during a transfer; a nonzero result makes it stop with an error. A
// null abort means the request cannot be cancelled.
int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* abort = static_cast<const std::atomic<bool>*>(user);
  return abort && abort->load() ? 1 : 0;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsWebScheme(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The options every request gets: which schemes, how certificates are checked, time limits.
void SetCommonOptions(CURL* curl, const HttpRequest& request, char* errorText,
                      const std::atomic<bool>* abort) {
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed inside libcurl, past the IsWebScheme check, so their schemes are
  // restricted here.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for timeouts, which are process-wide and unsuitable on a
  // worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  // Progress reporting is off by default, and without it CheckAbort would never be called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckAbort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, abort);
}

std::string TemporaryNameFor(const std::string& destination) {
  return destination + ".download";
}

}  // namespace

HttpResponse HttpClient::Perform(const HttpRequest& request, const std::atomic<bool>* abort) {
  HttpResponse response;
  if (!IsWebScheme(request.url)) {
    response.error = "only http and https addresses are fetched";
    return response;
  }
  InitCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    response.error = "libcurl could not start a request";
    return response;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  SetCommonOptions(curl.get(), request, errorText, abort);
  BodySink sink;
  // A negative limit counts as zero, which lets only an empty body through.
  sink.limit = request.maxBodyBytes < 0 ? 0 : request.maxBodyBytes;
  sink.headers = &response.headers;
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &KeepHeader);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &sink);

  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  if (request.method == "POST") {
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the body, so request must stay alive until the
    // transfer ends. The explicit size below lets the body contain zero bytes.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    if (!request.contentType.empty()) {
      const std::string header = "Content-Type: " + request.contentType;
      // The list is also used by reference; headers owns it until Perform returns.
      headers.reset(curl_slist_append(nullptr, header.c_str()));
      curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    }
  } else if (request.method != "GET") {
    response.error = "unsupported method " + request.method;
    return response;
  }

  const std::string temporary =
      request.downloadTo.empty() ? std::string() : TemporaryNameFor(request.downloadTo);
  std::unique_ptr<std::FILE, FileCloser> file;
  if (!temporary.empty()) {
    file.reset(std::fopen(temporary.c_str(), "wb"));
    if (!file) {
      response.error = "cannot write " + temporary;
      return response;
    }
    sink.file = file.get();
  } else {
    sink.text = &response.body;
  }
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &KeepBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);

  const CURLcode code = curl_easy_perform(curl.get());
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  // Checked first because stopping in a callback also sets code to a write error, whose text would
  // hide the real reason. The part already received is discarded.
  if (sink.tooLarge) {
    response.tooLarge = true;
    response.body.clear();
    response.body.shrink_to_fit();
    response.error = "answer larger than " + std::to_string(sink.limit) + " bytes";
  } else if (code != CURLE_OK) {
    response.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP " + std::to_string(response.status);
  }

  if (file) {
    // fwrite may only have filled a buffer, so a failed write can first show at the flush.
    const bool written = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    // Closed before the rename or removal, since some platforms refuse to move or delete an open
    // file.
    file.reset();
    std::error_code ignored;
    if (response.ok() && !written) response.error = "cannot write " + temporary;
    if (response.ok()) {
      std::error_code renameError;
      std::filesystem::rename(temporary, request.downloadTo, renameError);
      if (renameError)
        response.error = "cannot move the download into place: " + renameError.message();
    }
    // Covers every failure above, including a failed rename, so no temporary file is left behind;
    // an error in the removal itself is ignored.
    if (!response.ok()) std::filesystem::remove(temporary, ignored);
  }
  return response;
}

// worker_ is the last member declared, so the mutex, condition, queue and flag that Run uses are
// already constructed when the thread starts.
HttpClient::HttpClient() : worker_([this] { Run(); }) {}

HttpClient::~HttpClient() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that the worker cannot test its wait condition, miss the change and
    // then sleep through the notification, which would leave join waiting forever.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

void HttpClient::Send(HttpRequest request, MainThreadQueue& deliverTo, Callback done) {
  // Reserved before the job is queued, so answers keep the order of the Send calls. If stopping_
  // is set, the place is released unanswered and no drain waits for it.
  MainThreadQueue::Answer answer = deliverTo.Expect();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(Job{std::move(request), std::move(answer), std::move(done)});
  }
  wake_.notify_one();
}

void HttpClient::Run() {
  for (;;) {
    // Declared inside the loop so that each round releases its job, and with it an undelivered
    // answer, before waiting again.
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so Send does not block during a transfer and the destructor can set
    // stopping_, which CheckAbort polls.
    HttpResponse response = Perform(job.request, &stopping_);
    // Delivered under the lock so that the destructor cannot pass between the check and the
    // hand-over: once it has set stopping_, nothing more reaches the owner's queue.
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    // Without a callback nothing is delivered, and the answer's place is given up when job goes
    // out of scope.
    if (job.done) {
      job.answer.Deliver(
          [done = std::move(job.done), response = std::move(response)] { done(response); });
    }
  }
}

}  // namespace eng
