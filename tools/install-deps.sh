#!/usr/bin/env bash
# Installs the Debian packages of the named lists in tools/debian-packages/ (play, test, fuzz,
# web, package, package-check, tools) that are not installed yet:
#   tools/install-deps.sh play test
# As root it runs apt-get itself, otherwise through sudo. A user with neither gets the one apt
# line that root has to run, and exit code 2: the build cannot go on without those packages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=$here/debian-packages

if [ $# -eq 0 ]; then
  echo "usage: $0 LIST... (the lists are the names of $lists/*.txt)" >&2
  exit 1
fi
wanted=()
for list in "$@"; do
  if [ ! -f "$lists/$list.txt" ]; then
    echo "install-deps: no package list \"$list\" in $lists" >&2
    exit 1
  fi
  mapfile -t -O ${#wanted[@]} wanted < <(grep -v -E '^\s*(#|$)' "$lists/$list.txt")
done

# What is installed, and what the installed packages provide: a package from elsewhere that
# provides npm (a nodejs of another origin) conflicts with Debian's npm, so it counts as there.
declare -A have=()
while IFS='|' read -r status pkg provides; do
  [ "$status" = "ii " ] || continue
  have[$pkg]=1
  IFS=',' read -r -a provided <<< "$provides"
  for p in "${provided[@]}"; do
    p=${p# }
    p=${p%% *}
    [ -n "$p" ] && have[$p]=1
  done
done < <(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}\n')
# Lists share packages (python3, dpkg-dev): each is asked for once.
missing=()
for pkg in "${wanted[@]}"; do
  [ -n "${have[$pkg]:-}" ] && continue
  have[$pkg]=1
  missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# env hands apt its setting, past sudo, which clears the environment.
as_root=(env)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: ${#missing[@]} Debian packages are missing, and installing them needs" \
      "root (there is no sudo here). As root, run:" >&2
    echo "apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 2
  fi
  as_root=(sudo env)
fi
echo "installing: ${missing[*]}"
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
