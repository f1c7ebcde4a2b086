#!/usr/bin/env bash
# An experiment through Slurm, compared with the same experiment run locally.
#   scripts/slurm_demo.sh [KAVREL_CLI]     (default build/release/src/cli/kavrel-cli)
# Where no Slurm answers, first sets up a single-node one on this host
# (Debian 12: slurm-wlm with munge, controller and node on one machine; needs
# root or sudo). Exits 0 when the merged summary equals the local one.
set -euo pipefail
cd "$(dirname "$0")/.."

cli="${1:-build/release/src/cli/kavrel-cli}"
if [ ! -x "$cli" ]; then
  echo "slurm_demo: no encuentro kavrel-cli en $cli (compile con scripts/kavrel.sh run)" >&2
  exit 2
fi
cli="$(realpath "$cli")"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

cluster_answers() { command -v sbatch >/dev/null 2>&1 && sinfo -h >/dev/null 2>&1; }

setup_slurm() {
  echo "slurm_demo: instalando y configurando Slurm de un nodo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends slurm-wlm munge

  # munge authenticates controller and node to each other: one key, one daemon.
  if [ ! -s /etc/munge/munge.key ]; then
    if command -v mungekey >/dev/null 2>&1; then $sudo mungekey --create; else $sudo create-munge-key -f; fi
  fi
  $sudo chown munge:munge /etc/munge/munge.key
  $sudo chmod 400 /etc/munge/munge.key
  $sudo mkdir -p /run/munge && $sudo chown munge:munge /run/munge
  if ! pgrep -x munged >/dev/null; then
    if [ -z "$sudo" ]; then runuser -u munge -- munged; else sudo -u munge munged; fi
  fi

  local host cpus mem
  host="$(hostname -s)"
  cpus="$(nproc)"
  mem="$(awk '/MemTotal/ {print int($2 / 1024 * 0.9)}' /proc/meminfo)"
  $sudo mkdir -p /etc/slurm /var/lib/slurm/slurmd /var/lib/slurm/slurmctld /var/log/slurm
  $sudo chown -R slurm:slurm /var/lib/slurm /var/log/slurm
  # Plain process tracking and no task plugin: no cgroups needed, so it also
  # works in a container.
  $sudo tee /etc/slurm/slurm.conf >/dev/null <<CONF
ClusterName=kavrel
SlurmctldHost=$host
SlurmUser=slurm
AuthType=auth/munge
MpiDefault=none
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
ReturnToService=2
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
StateSaveLocation=/var/lib/slurm/slurmctld
SlurmdSpoolDir=/var/lib/slurm/slurmd
SlurmctldPidFile=/run/slurmctld.pid
SlurmdPidFile=/run/slurmd.pid
SlurmctldLogFile=/var/log/slurm/slurmctld.log
SlurmdLogFile=/var/log/slurm/slurmd.log
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
NodeName=$host CPUs=$cpus RealMemory=$mem State=UNKNOWN
PartitionName=demo Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
  pgrep -x slurmctld >/dev/null || $sudo slurmctld
  pgrep -x slurmd >/dev/null || $sudo slurmd
  for _ in $(seq 30); do
    sinfo -h >/dev/null 2>&1 && break
    sleep 1
  done
  $sudo scontrol update nodename="$host" state=resume 2>/dev/null || true
  cluster_answers || { echo "slurm_demo: Slurm no responde; vea /var/log/slurm/" >&2; exit 1; }
}

cluster_answers || setup_slurm
sinfo

# The job's tasks must read the program and write their results: a folder
# every user of the node can reach.
work="$(mktemp -d /tmp/kavrel-slurm.XXXXXX)"
chmod 755 "$work"
cp examples/mm1.gps "$work/"
args=("$work/mm1.gps" --replications 8 --seed 11)

"$cli" experiment "${args[@]}" >"$work/local.txt"
"$cli" experiment "${args[@]}" --slurm "$work/cluster" --tasks 4
chmod 777 "$work/cluster"
sbatch --wait "$work/cluster/experimento.sbatch"
"$cli" experiment-merge "$work/cluster" >"$work/cluster.txt"

cat "$work/cluster.txt"
if cmp -s "$work/local.txt" "$work/cluster.txt"; then
  echo "slurm_demo: el resumen del arreglo de Slurm es igual al de la corrida local ($work)"
else
  echo "slurm_demo: los resúmenes difieren:" >&2
  diff "$work/local.txt" "$work/cluster.txt" >&2 || true
  exit 1
fi
