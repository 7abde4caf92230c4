# Sourced by the test and build scripts: `phase NAME COMMAND...` runs a command
# as a named phase, stopping the script when it fails; `print_phase_times`
# prints each phase's wall time and the processor time (user and system, all
# its processes) it cost, so what every change costs shows in each run.

phase_rows=()

# Processor time of this shell's waited-for children, in clock ticks.
children_ticks() {
  local stat
  read -r -a stat </proc/$$/stat
  # Fields 16 and 17 (cutime, cstime) of a stat line whose name has no blank.
  echo $((stat[15] + stat[16]))
}

phase() {
  local name="$1"
  shift
  echo "== $name"
  local start_ns ticks_before
  start_ns=$(date +%s%N)
  ticks_before=$(children_ticks)
  "$@"
  local wall_ms=$((($(date +%s%N) - start_ns) / 1000000))
  local cpu_ms=$((($(children_ticks) - ticks_before) * 1000 / $(getconf CLK_TCK)))
  phase_rows+=("$name|$wall_ms|$cpu_ms")
}

print_phase_times() {
  local row name wall cpu total_wall=0 total_cpu=0
  printf '\n%-40s %10s %12s\n' "phase" "wall (s)" "processor (s)"
  for row in "${phase_rows[@]}"; do
    IFS='|' read -r name wall cpu <<<"$row"
    total_wall=$((total_wall + wall))
    total_cpu=$((total_cpu + cpu))
    awk -v n="$name" -v w="$wall" -v c="$cpu" 'BEGIN { printf "%-40s %10.1f %12.1f\n", n, w / 1000, c / 1000 }'
  done
  awk -v w="$total_wall" -v c="$total_cpu" 'BEGIN { printf "%-40s %10.1f %12.1f\n", "total", w / 1000, c / 1000 }'
}
