// vorten-run: how many decks a study runs at once when it is not told: the processors the
// process may use, as taskset, a batch scheduler (Slurm) or a container leaves them to it.
#pragma once

#include <string>

namespace vorten::runner {

/// The processors of the affinity mask (sched_getaffinity), lowered to the CPU quota of the
/// process's cgroup when one is set (rounded up: a quota of 1.5 processors gives 2); at
/// least 1.
unsigned UsableProcessors();

/// The CPU quota of a cgroup, in processors (quota over period; the smallest along the path
/// from the process's cgroup up to the root), or 0 when none is set. procSelfCgroup is the
/// text of /proc/self/cgroup; root the folder the cgroup file systems are mounted in
/// (/sys/fs/cgroup). Reads cgroup v2's cpu.max, else v1's cpu.cfs_quota_us and
/// cpu.cfs_period_us of the "cpu" controller.
double CgroupCpuQuota(const std::string& procSelfCgroup, const std::string& root);

}  // namespace vorten::runner
