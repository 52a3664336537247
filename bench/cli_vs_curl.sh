#!/usr/bin/env bash
# Times kelo-cli analysing N addresses against the stand-in service, beside one curl process
# fetching the same N request URLs over HTTP/1.0, in one hyperfine run. The stand-in answers
# with a Python thread per connection, so both sides wait mostly for it: hyperfine's User and
# System columns are what each client itself costs.
# usage: bench/cli_vs_curl.sh [build-dir (default build/native)] [N (default 1000)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
count=${2:-1000}
cli=$build/frontends/cli/kelo-cli
host=$(sed -n 's/^KELO_API_HOST:STRING=//p' "$build/CMakeCache.txt")
port=${host##*:}
work=$(mktemp -d)
standin=""
cleanup() {
  [ -z "$standin" ] || kill "$standin" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

prefix="http://$host/?ct=upload_api&ac=get_pick_code_info&version=1160&pickcode="
for i in $(seq -w 1 "$count"); do
  echo "http://share.kelopan.example/s/bench$i" >> "$work/addresses.txt"
  printf 'url = "%sbench%s"\noutput = "/dev/null"\n' "$prefix" "$i" >> "$work/curl.conf"
done

# A stand-in of our own, quiet and recording nothing; one already running is told to record
# nowhere for the while.
if /usr/bin/python3 tools/standin/standin.py --ping --port "$port" >/dev/null 2>&1; then
  earlier=$(/usr/bin/python3 tools/standin/standin.py --ping --port "$port" | sed -n 2p)
  /usr/bin/python3 tools/standin/standin.py --record-to "" --port "$port"
  trap 'cleanup; /usr/bin/python3 tools/standin/standin.py --record-to "$earlier" --port "$port"' EXIT
else
  /usr/bin/python3 tools/standin/standin.py --quiet --port "$port" --ready-file "$work/ready" &
  standin=$!
  for _ in $(seq 100); do [ -f "$work/ready" ] && break; sleep 0.05; done
fi

hyperfine --warmup 1 --runs "${KELO_BENCH_RUNS:-5}" \
  -n "kelo-cli --json, $count addresses" "$cli --json - < $work/addresses.txt > /dev/null" \
  -n "curl --http1.0, $count URLs" "curl --http1.0 -s -K $work/curl.conf"
