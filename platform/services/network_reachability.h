#pragma once
// Internet reachability without opening a connection: is any network interface up, running,
// not a loopback, and holding an address that can reach beyond the local link?
struct sockaddr;

namespace fb {

// One interface address as getifaddrs reports it (`flags` are the IFF_* bits).
bool interfaceCanReachOut(unsigned flags, const sockaddr* address);

// Asks the system for its interfaces; false when it cannot tell.
bool anyInterfaceCanReachOut();

}  // namespace fb
