// A slow link between two network namespaces of this process, for kernels
// built without the netem queue discipline: each namespace gets a TUN device,
// and a thread carries every IP packet from one device to the other through a
// bottleneck of the given rate followed by the given one-way delay, as netem's
// "delay D rate R" does on a loopback. TCP runs end to end between the two
// namespaces' kernels, so the window, the socket buffers and the round trips
// are those of a real link of that kind.
#pragma once

#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace Bench {

class TTunLink {
 public:
  // The two ends' addresses: the client's namespace holds kNear, the
  // server's kFar, on one /24 that each end routes through its TUN device.
  static constexpr const char* kNear = "10.77.0.1";
  static constexpr const char* kFar = "10.77.0.2";

  // Makes the two namespaces and the link between them; the calling thread is
  // left in the near one. False with why when this machine does not allow it.
  bool Open(double bitsPerSecond, double oneWayDelayMs, std::string& why) {
    m_BitsPerSecond = bitsPerSecond;
    m_DelayNs = static_cast<int64_t>(oneWayDelayMs * 1e6);
    if (!EnterNewNamespace(kFar, "orvfar", m_FarDevice, why)) return false;
    m_FarNamespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (!EnterNewNamespace(kNear, "orvnear", m_NearDevice, why)) return false;
    m_NearNamespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_FarNamespace < 0 || m_NearNamespace < 0) {
      why = "the namespaces could not be kept open";
      return false;
    }
    std::thread([this] { Carry(); }).detach();
    return true;
  }

  // Moves the calling thread into the far (server's) or the near (client's)
  // namespace: what it starts from then on runs there.
  bool EnterFar() const { return ::setns(m_FarNamespace, CLONE_NEWNET) == 0; }
  bool EnterNear() const { return ::setns(m_NearNamespace, CLONE_NEWNET) == 0; }

 private:
  struct TPacket {
    int64_t deliverAt;
    std::vector<uint8_t> bytes;
  };
  // One direction of the link: packets in the order they left the bottleneck.
  struct TDirection {
    int from = -1, to = -1;
    int64_t lastDeparture = 0;
    std::deque<TPacket> queue;
  };

  static int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // A new namespace for the calling thread with its loopback up and a TUN
  // device of the given name holding the address.
  static bool EnterNewNamespace(const char* address, const char* name, int& device, std::string& why) {
    if (::unshare(CLONE_NEWNET) != 0) {
      why = "network namespaces are not allowed here (unshare: " + std::string(std::strerror(errno)) + ")";
      return false;
    }
    device = ::open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (device < 0) {
      why = "no TUN device (/dev/net/tun: " + std::string(std::strerror(errno)) + ")";
      return false;
    }
    ifreq request{};
    request.ifr_flags = IFF_TUN | IFF_NO_PI;
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    if (::ioctl(device, TUNSETIFF, &request) != 0) {
      why = "the TUN device could not be made (" + std::string(std::strerror(errno)) + ")";
      return false;
    }
    const std::string setup = std::string("ip link set lo up && ip addr add ") + address + "/24 dev " + name +
                              " && ip link set " + name + " mtu 1500 up";
    if (std::system((setup + " >/dev/null 2>&1").c_str()) != 0) {
      why = "the TUN device could not be set up (ip of iproute2)";
      return false;
    }
    return true;
  }

  // Takes in what a device has sent: each packet leaves the bottleneck after
  // the one before it and its own time on the wire, and arrives the delay
  // after that.
  void TakeIn(TDirection& d) {
    uint8_t packet[65536];
    for (ssize_t n; (n = ::read(d.from, packet, sizeof packet)) > 0;) {
      const int64_t now = NowNs();
      const auto wireNs = static_cast<int64_t>(static_cast<double>(n) * 8.0 / m_BitsPerSecond * 1e9);
      d.lastDeparture = std::max(now, d.lastDeparture) + wireNs;
      d.queue.push_back({d.lastDeparture + m_DelayNs, std::vector<uint8_t>(packet, packet + n)});
    }
  }

  // Hands over what has arrived; the time until the next arrival, in ms (-1:
  // nothing on the way).
  static int HandOver(TDirection& d) {
    const int64_t now = NowNs();
    while (!d.queue.empty() && d.queue.front().deliverAt <= now) {
      (void)!::write(d.to, d.queue.front().bytes.data(), d.queue.front().bytes.size());
      d.queue.pop_front();
    }
    if (d.queue.empty()) return -1;
    return static_cast<int>((d.queue.front().deliverAt - now + 999999) / 1000000);
  }

  void Carry() {
    TDirection out{m_NearDevice, m_FarDevice}, back{m_FarDevice, m_NearDevice};
    for (;;) {
      pollfd waits[2] = {{m_NearDevice, POLLIN, 0}, {m_FarDevice, POLLIN, 0}};
      const int a = HandOver(out), b = HandOver(back);
      const int timeout = a < 0 ? b : b < 0 ? a : std::min(a, b);
      ::poll(waits, 2, timeout);
      TakeIn(out);
      TakeIn(back);
    }
  }

  double m_BitsPerSecond = 0;
  int64_t m_DelayNs = 0;
  int m_NearDevice = -1, m_FarDevice = -1;
  int m_NearNamespace = -1, m_FarNamespace = -1;
};

}  // namespace Bench
