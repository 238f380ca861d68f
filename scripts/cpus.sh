#!/usr/bin/env bash
# Prints how many processors this process may really use: the processors it may run on (nproc),
# lowered to the CPU quota of its control group when one is set. A container often shows every
# processor of its host while its quota allows two; building or testing with one job per visible
# processor then runs each job many times slower than it would alone.
set -euo pipefail
cpus=$(nproc 2>/dev/null || echo 2)
quota=""
period=""
if [ -r /sys/fs/cgroup/cpu.max ]; then
  read -r quota period </sys/fs/cgroup/cpu.max || true
elif [ -r /sys/fs/cgroup/cpu/cpu.cfs_quota_us ] && [ -r /sys/fs/cgroup/cpu/cpu.cfs_period_us ]; then
  quota=$(cat /sys/fs/cgroup/cpu/cpu.cfs_quota_us)
  period=$(cat /sys/fs/cgroup/cpu/cpu.cfs_period_us)
fi
if [[ "$quota" =~ ^[0-9]+$ ]] && [[ "$period" =~ ^[0-9]+$ ]] && [ "$quota" -gt 0 ] && [ "$period" -gt 0 ]; then
  allowed=$(((quota + period - 1) / period))
  [ "$allowed" -lt "$cpus" ] && cpus=$allowed
fi
[ "$cpus" -ge 1 ] || cpus=1
echo "$cpus"
