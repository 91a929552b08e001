/*
 * Keeps one process-wide atomic flag that Ask raises and Clear lowers; the exchange logs only the
 * first Ask before a Clear.
 */
#include "engine/platform/quit_request.h"

#include <atomic>

#include "engine/core/log.h"

namespace eng {
namespace {

std::atomic<bool>& Asked() {
  static std::atomic<bool> asked{false};
  return asked;
}

}  // namespace

void QuitRequest::Ask() {
  if (!Asked().exchange(true)) Log::Info("the game asks to quit");
}

bool QuitRequest::asked() {
  return Asked();
}

void QuitRequest::Clear() {
  Asked() = false;
}

}  // namespace eng
