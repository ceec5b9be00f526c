// vorten-run: the processors a study may use (see Processors.h).
#include "app/runner/Processors.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace vorten::runner {
namespace {

// Gives an empty string when the file cannot be opened, so every parser below reads nothing from
// it and reports no quota.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folders from folder up to root (both included), the deepest first.
std::vector<std::string> UpTo(const std::string& root, std::string path) {
  std::vector<std::string> folders;
  while (!path.empty() && path != "/") {
    folders.push_back(root + path);
    const auto slash = path.find_last_of('/');
    path = slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
  folders.push_back(root);
  return folders;
}

// cgroup v2: "max 100000" (no quota) or "QUOTA PERIOD" in cpu.max.
double QuotaV2(const std::string& folder) {
  std::istringstream in(FileText(folder + "/cpu.max"));
  std::string quota;
  double period = 0;
  // A result of 0 stands for "no quota": an unreadable file, the word "max" or a period that is
  // not positive all end here.
  if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
  try {
    // std::stod throws on a quota that is not a number; the catch turns that into 0. For example,
    // "150000 100000" gives 1.5 processors.
    const double q = std::stod(quota);
    return q > 0 ? q / period : 0;
  } catch (...) {
    return 0;
  }
}

// cgroup v1: cpu.cfs_quota_us (-1: no quota) over cpu.cfs_period_us.
double QuotaV1(const std::string& folder) {
  std::istringstream quotaText(FileText(folder + "/cpu.cfs_quota_us"));
  std::istringstream periodText(FileText(folder + "/cpu.cfs_period_us"));
  double quota = 0, period = 0;
  // A quota of -1 means no limit, and the quota <= 0 test rejects it, as it does a missing or
  // unreadable file.
  if (!(quotaText >> quota) || !(periodText >> period) || quota <= 0 || period <= 0) return 0;
  return quota / period;
}

}  // namespace

// Each line of /proc/self/cgroup is looked up, and each folder on the way up to the root is read.
// The lambda keeps the smallest positive quota found, because the tightest limit along the path is
// the one that binds.
double CgroupCpuQuota(const std::string& procSelfCgroup, const std::string& root) {
  double smallest = 0;
  auto take = [&](double quota) {
    if (quota > 0 && (smallest == 0 || quota < smallest)) smallest = quota;
  };
  std::istringstream lines(procSelfCgroup);
  for (std::string line; std::getline(lines, line);) {
    // hierarchy-ID:controller-list:cgroup-path
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? std::string::npos : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    // A v2 line reads "0::/path": hierarchy ID 0 with an empty controller list. If the second
    // colon was found, the first was too, so first is valid here.
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      for (const std::string& folder : UpTo(root, path)) take(QuotaV2(folder));
      continue;
    }
    bool cpu = false;
    std::istringstream names(controllers);
    // The comma-separated list is split and each name is compared whole, so "cpuacct" on its own
    // does not count as "cpu".
    for (std::string name; std::getline(names, name, ',');) cpu |= name == "cpu";
    if (!cpu) continue;
    // The v1 hierarchy is mounted under the names of its controllers ("cpu,cpuacct"), often
    // with a link named "cpu" beside it.
    for (const std::string& mount : {root + "/" + controllers, root + "/cpu"})
      for (const std::string& folder : UpTo(mount, path)) take(QuotaV1(folder));
  }
  return smallest;
}

unsigned UsableProcessors() {
  unsigned count = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = static_cast<unsigned>(CPU_COUNT(&set));
  // std::thread::hardware_concurrency may return 0, so the fallback is held at 1 or more.
  if (count == 0) count = std::max(1u, std::thread::hardware_concurrency());
  const double quota = CgroupCpuQuota(FileText("/proc/self/cgroup"), "/sys/fs/cgroup");
  // The small epsilon stops a quota that division leaves just above a whole number from rounding
  // up. For example, 2.0000000001 gives 2 and 1.5 gives 2, while a quota of 0.3 is raised to 1.
  if (quota > 0) count = std::min(count, static_cast<unsigned>(std::max(1.0, std::ceil(quota - 1e-9))));
  return std::max(1u, count);
}

}  // namespace vorten::runner
