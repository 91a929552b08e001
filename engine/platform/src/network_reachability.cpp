/*
 * Answers from the fixed value if one is set, otherwise from the browser or the system's interface
 * list, read afresh on each call.
 */
#include "engine/platform/network_reachability.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace eng {
namespace {

std::optional<bool>& FixedAnswer() {
  static std::optional<bool> answer;
  return answer;
}

}  // namespace

void NetworkReachability::SetForTests(std::optional<bool> reachable) {
  FixedAnswer() = reachable;
}

bool NetworkReachability::IsReachable() {
  if (FixedAnswer()) return *FixedAnswer();
#if defined(__EMSCRIPTEN__)
  // The page came over the network; the browser knows whether it still has one.
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
  ifaddrs* interfaces = nullptr;
  // A failed query counts as unreachable.
  if (getifaddrs(&interfaces) != 0) return false;
  bool reachable = false;
  for (ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
    // An entry may have no address at all, so the null check must come before the family is read.
    // Entries of other families, such as link-layer ones, don't count as a network.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
    const int family = i->ifa_addr->sa_family;
    reachable = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(interfaces);
  return reachable;
#endif
}

}  // namespace eng
