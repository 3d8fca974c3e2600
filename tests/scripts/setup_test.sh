#!/usr/bin/env bash
# The set-up script, run where it cannot reach anything: npm's registry is a closed local port
# and apt-get, dpkg-query and id are stand-ins on PATH, so no case installs or fetches anything.
# Usage: setup_test.sh PATH/TO/scripts/setup
set -uo pipefail
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL [$case_name]: $*" >&2
  failures=$((failures + 1))
}

# Stand-ins: apt-get records every call with the DEBIAN_FRONTEND it saw and answers as the case
# says; dpkg-query reports every package as installed unless FAKE_MISSING is set.
shims=$work/bin
mkdir -p "$shims"
cat >"$shims/apt-get" <<'SHIM'
#!/usr/bin/env bash
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$FAKE_CALLS"
case " $* " in
  *" update "*)
    printf '%b' "${FAKE_UPDATE_OUT:-}"
    exit "${FAKE_UPDATE_STATUS:-0}" ;;
  *" install "*)
    for a in "$@"; do [[ $a == APT::Status-Fd=* ]] && fd=${a#*=}; done
    if [ -n "${fd:-}" ]; then
      printf '%s\n' 'dlstatus:1:0:Retrieving file 1 of 2' 'dlstatus:2:50.0000:Retrieving file 2 of 2' \
        'pmstatus:dpkg-exec:0:Running dpkg' 'pmstatus:sox:37.5000:Unpacking sox (amd64)' \
        'pmstatus:sox:93.7500:Installed sox (amd64)' >&"$fd"
    fi
    printf '%b' "${FAKE_INSTALL_OUT:-}" >&2
    exit "${FAKE_INSTALL_STATUS:-0}" ;;
esac
exit 1
SHIM
cat >"$shims/dpkg-query" <<'SHIM'
#!/usr/bin/env bash
if [ -n "${FAKE_MISSING:-}" ]; then printf 'unknown ok not-installed'; else printf 'install ok installed'; fi
SHIM
cat >"$shims/id" <<'SHIM'
#!/usr/bin/env bash
echo "${FAKE_UID:-0}"
SHIM
chmod +x "$shims"/*

# Runs the set-up once in a fresh cache. The case's settings come as NAME=VALUE words; `cached`
# first puts the pictures in the cache, as a finished earlier run leaves them.
run_setup() {
  local cached=$1
  shift
  local dir=$work/$case_name
  mkdir -p "$dir"
  cache=$dir/cache
  pictures=$cache/npm/node_modules/@twemoji/svg
  if [ "$cached" = cached ]; then
    mkdir -p "$pictures"
    : >"$pictures/1f43c.svg"
  fi
  calls=$dir/apt-calls
  : >"$calls"
  # No proxy of the machine's may stand between npm and the closed port.
  env -u DEBIAN_FRONTEND -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY \
    npm_config_proxy= npm_config_https_proxy= npm_config_noproxy=127.0.0.1 \
    PATH="$shims:$PATH" NITZI_CACHE="$cache" FAKE_CALLS="$calls" \
    npm_config_registry=http://127.0.0.1:9/ npm_config_cache="$dir/npm-cache" \
    npm_config_fetch_retries=0 npm_config_update_notifier=false "$@" \
    bash "$setup" </dev/null >"$dir/stdout" 2>"$dir/stderr"
  status=$?
  out=$(cat "$dir/stdout")
  err=$(cat "$dir/stderr")
}

expect_in_err() {
  local phrase
  for phrase in "$@"; do
    grep -qF -- "$phrase" <<<"$err" || fail "stderr lacks \"$phrase\"; it was:"$'\n'"$err"
  done
}
expect_failed() {
  ((status != 0)) || fail "exited 0"
  [ -z "$out" ] || fail "printed a picture folder on failure: $out"
}
expect_no_apt() {
  [ ! -s "$calls" ] || fail "apt-get ran: $(cat "$calls")"
}

case_name=npm-unreachable
run_setup empty
expect_failed
expect_no_apt
expect_in_err "npm could not fetch @twemoji/svg" "ECONNREFUSED 127.0.0.1:9" "npm's log of this run: " \
  "What to try: npm must reach http://127.0.0.1:9/" "proxy"
npm_log=$(sed -n "s/^setup: npm's log of this run: //p" <<<"$err")
[ -n "$npm_log" ] && [ -s "$npm_log" ] || fail "npm's log \"$npm_log\" was not written"
if grep -qE '^npm (error|ERR!) +at ' <<<"$err"; then fail "npm's stack frames reached the screen"; fi
[ "$(grep -c 'ECONNREFUSED 127.0.0.1:9' <<<"$err")" -ge 2 ] ||
  fail "npm's own error line and the summary should both carry the reason"

# A registry that answers but has no such package: npm's own words and a hint about the registry.
if command -v python3 >/dev/null 2>&1; then
  case_name=npm-not-found
  mkdir -p "$work/registry"
  python3 -u -m http.server --bind 127.0.0.1 --directory "$work/registry" 0 >"$work/registry.log" 2>&1 &
  server=$!
  port=
  for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/registry.log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -n "$port" ]; then
    run_setup empty npm_config_registry="http://127.0.0.1:$port/"
    expect_failed
    expect_in_err "npm could not fetch @twemoji/svg@15.0.0 (npm install exited 1, E404)" \
      "  404 File not found - GET http://127.0.0.1:$port/@twemoji%2fsvg" "npm's log of this run: " \
      "What to try: http://127.0.0.1:$port/ does not hold @twemoji/svg@15.0.0"
  else
    fail "the local registry did not start: $(cat "$work/registry.log")"
  fi
  kill "$server"
  wait "$server" 2>/dev/null
fi

case_name=nothing-to-do
run_setup cached
((status == 0)) || fail "exited $status: $err"
[ "$out" = "$pictures" ] || fail "stdout is \"$out\", not the picture folder"
[ -z "$err" ] || fail "a run with nothing to do spoke: $err"
expect_no_apt

# A user without root is told the command, and nothing is run.
case_name=not-root
run_setup cached FAKE_MISSING=1 FAKE_UID=1000
expect_failed
expect_no_apt
expect_in_err "these Debian packages are missing" "sudo apt-get install --no-install-recommends cmake ninja-build"

# apt's stages as root: the failing stage is named, with apt's own lines, its log and a hint.
# name | update status | update output | install status | install output | expected phrases (;)
apt_cases=(
  "installed|0||0||installing these Debian packages;apt: updating the package lists;apt: downloading, 0% (Retrieving file 1 of 2);apt: downloading, 50%;apt: installing, 30% (Unpacking sox (amd64));apt: installing, 90%;apt: the Debian packages are installed"
  "update-offline|100|Err:1 http://deb.debian.org/debian bookworm InRelease\n  Temporary failure resolving 'deb.debian.org'\nE: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease\n|0||updating the package lists failed (apt-get exited 100);  Temporary failure resolving 'deb.debian.org';E: Failed to fetch http://deb.debian.org;Err:1 http://deb.debian.org/debian bookworm InRelease;apt-update.log;could not reach the Debian mirrors"
  "update-warns|0|W: Some index files failed to download. They have been ignored, or old ones used instead.\n|0||with these warnings;W: Some index files failed to download;the Debian packages are installed"
  "install-locked|0||100|E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n|installing the Debian packages failed (apt-get exited 100);E: Could not get lock /var/lib/dpkg/lock-frontend;apt-install.log;another package manager is running"
  "install-unknown|0||100|E: Unable to locate package libsdl2-ttf-dev\n|E: Unable to locate package libsdl2-ttf-dev;Debian 12 (bookworm)"
  "install-dpkg|0||100|Setting up sox (14.4.2+git20190427-3.1) ...\ndpkg: error processing package sox (--configure):\n installed sox package post-installation script subprocess returned error exit status 1\nErrors were encountered while processing:\n sox\nE: Sub-process /usr/bin/dpkg returned an error code (1)\n|installing the Debian packages failed (apt-get exited 100);dpkg: error processing package sox;post-installation script subprocess returned error exit status 1;E: Sub-process /usr/bin/dpkg returned an error code (1);fix what apt names above"
)
for row in "${apt_cases[@]}"; do
  IFS='|' read -r case_name update_status update_out install_status install_out phrases <<<"$row"
  run_setup cached FAKE_MISSING=1 FAKE_UPDATE_STATUS="$update_status" FAKE_UPDATE_OUT="$update_out" \
    FAKE_INSTALL_STATUS="$install_status" FAKE_INSTALL_OUT="$install_out"
  IFS=';' read -r -a expected <<<"$phrases"
  expect_in_err "${expected[@]}"
  if ((update_status != 0 || install_status != 0)); then
    expect_failed
  else
    ((status == 0)) || fail "exited $status: $err"
    [ "$out" = "$pictures" ] || fail "stdout is \"$out\", not the picture folder"
  fi
  # Every apt-get call runs without questions.
  if grep -qv '^DEBIAN_FRONTEND=noninteractive ' "$calls"; then fail "apt-get ran interactively: $(cat "$calls")"; fi
  [ -s "$calls" ] || fail "apt-get was not called"
done

((failures == 0)) && echo "setup script: all cases passed"
exit $((failures != 0))
