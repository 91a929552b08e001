#include "engine/core/check.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/log.h"

namespace eng {

namespace {

std::mutex gHandlerMutex;
AssertHandler gHandler;

// This file's own path, as the build gave it, ends in kOwnPath; what comes before is the build's
// path to the repository, which every other file's path starts with too.
constexpr const char* kOwnPath = "engine/core/src/check.cpp";

void DefaultAssertHandler(const CheckFailure& failure) {
  Log::Error(CheckLine(failure));
#ifndef NDEBUG
  std::abort();
#endif
}

}  // namespace

std::string CheckLine(const CheckFailure& failure) {
  return LogLine("check failed: ", failure.condition, ", in ", failure.function, " at ",
                 failure.file, ":", failure.line);
}

AssertHandler SetAssertHandler(AssertHandler handler) {
  std::lock_guard<std::mutex> lock(gHandlerMutex);
  return std::exchange(gHandler, std::move(handler));
}

namespace check_detail {

const char* ShownFile(const char* file) {
  static const size_t rootLength = std::strlen(__FILE__) - std::strlen(kOwnPath);
  if (std::strncmp(file, __FILE__, rootLength) == 0) file += rootLength;
  // A compiler cache may hand the compiler paths relative to the build folder.
  while (std::strncmp(file, "../", 3) == 0 || std::strncmp(file, "./", 2) == 0) {
    file += file[1] == '/' ? 2 : 3;
  }
  return file;
}

void GuardFailed(const char* function, const char* file, int line, const char* condition) {
  Log::Error(CheckLine({function, ShownFile(file), line, condition}));
}

void AssertFailed(const char* function, const char* file, int line, const char* condition) {
  AssertHandler handler;
  {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    handler = gHandler;
  }
  const CheckFailure failure{function, ShownFile(file), line, condition};
  if (handler) {
    handler(failure);
  } else {
    DefaultAssertHandler(failure);
  }
}

}  // namespace check_detail

}  // namespace eng
