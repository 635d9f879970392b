/*
 * Walks the system's interface addresses and stops at the first one that passes the flag, family
 * and link-local tests. No traffic is sent, so a true result says nothing about whether a given
 * server answers.
 */
#include "platform/services/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>

namespace fb {
namespace {

// Link-local addresses (169.254/16, fe80::/10) are there even with no network behind them.
bool isLinkLocal(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    sockaddr_in in{};
    std::memcpy(&in, address, sizeof in);
    std::uint32_t host = ntohl(in.sin_addr.s_addr);
    return (host >> 16) == 0xA9FEu;
  }
  sockaddr_in6 in6{};
  std::memcpy(&in6, address, sizeof in6);
  const std::uint8_t* bytes = in6.sin6_addr.s6_addr;
  // A /10 prefix covers the first byte and two bits of the second, so fe80 to febf match.
  return bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80;
}

}  // namespace

bool interfaceCanReachOut(unsigned flags, const sockaddr* address) {
  // getifaddrs may list an interface with a null address. Other families must stop here, because
  // isLinkLocal reads whatever is not AF_INET as IPv6.
  if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) return false;
  if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) return false;
  return !isLinkLocal(address);
}

bool anyInterfaceCanReachOut() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (const ifaddrs* it = list; it && !found; it = it->ifa_next) {
    found = interfaceCanReachOut(it->ifa_flags, it->ifa_addr);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace fb
