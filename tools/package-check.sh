#!/usr/bin/env bash
# The .deb as a player gets it, on this machine: builds it (make package), checks it with
# lintian, installs it with apt, plays a level with the installed program on the installed
# content, checks that every font and library the installed game opens comes with a package it
# depends on, validates the menu entry and the software-centre data, upgrades it and checks
# that the player's progress is still there, then purges it and checks that none of its files
# is left. Installs and removes the package tinderloft system-wide: for CI and for a machine
# you own.
set -euo pipefail
cd "$(dirname "$0")/.."
source_tree=$(pwd)
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

fail() {
  echo "package-check: $*" >&2
  exit 1
}
step() { echo "== package-check: $*"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# What the checks below run (make package installs its own lists).
tools/install-deps.sh package-check

step "building the package"
rm -f build/tinderloft_*.deb
make package
debs=(build/tinderloft_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one build/tinderloft_*.deb, found: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb --field "$deb" Version)

step "lintian"
lintian --fail-on error "$deb"

# Folders the package shares with the system (/usr/share/applications, ...) are there before it
# and stay after it; everything else it brings must go with the purge.
step "installing with apt"
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/*$' \
  > "$scratch/contents"
while read -r path; do
  if [ -e "$path" ]; then echo "$path"; fi
done < "$scratch/contents" > "$scratch/there-before"
$sudo apt-get install -y -qq "./$deb"
dpkg-query -W -f='${Status}' tinderloft | grep -q 'install ok installed' || fail "not installed"
dpkg -L tinderloft | grep -v '^/\.$' | sort > "$scratch/installed"

step "the installed program"
game=/usr/games/tinderloft
[ -x "$game" ] || fail "$game is missing"
[ "$($game --version)" = "tinderloft $version" ] ||
  fail "--version says \"$($game --version)\", the package is $version"

# Scenarios of the source tree, run from elsewhere: a winning level, and a kill that starts the
# program again as a new process. Everything they load must come from the installed content.
cd "$scratch"
for scenario in levels/lv1_win runner/kill_keeps_durable_writes; do
  log="$scratch/$(basename "$scenario").log"
  if ! $game --headless --script "$source_tree/tests/scenarios/$scenario.json" > "$log"; then
    cat "$log"
    fail "the installed game failed $scenario"
  fi
  folders=$(grep -o 'content folder .*' "$log" | sort -u)
  [ "$folders" = "content folder /usr/share/games/tinderloft" ] ||
    fail "$scenario did not read /usr/share/games/tinderloft only: ${folders:-no content folder line}"
done
cd "$source_tree"

# A font or library the game opens must come with a package that the package depends on,
# directly or through their dependencies (or with an essential one, which Debian never names):
# else a machine with just the package runs without it, as it once ran without the display
# font. One that no package owns fails too. Other files (the player's data, the time zone) are
# the machine's own.
step "every font and library the installed game opens comes with its dependencies"
strace -f -qq -e trace=open,openat,openat2 -e status=successful -o "$scratch/strace" \
  $game --screenshot "$scratch/shot.png" --frames 30 --data-dir "$scratch/strace-data" \
  > "$scratch/strace-run.log" || { cat "$scratch/strace-run.log"; fail "the screenshot run failed"; }
[ -s "$scratch/shot.png" ] || fail "the screenshot run wrote no picture"
sed -n 's/^[0-9]* *open[a-z0-9]*([^"]*"\([^"]*\)".*/\1/p' "$scratch/strace" | sort -u \
  > "$scratch/opened"
grep -q 'Comfortaa-Bold.ttf$' "$scratch/opened" || fail "the run did not open the display font"
# Installed packages: name, what they provide, what they need, and whether they are essential.
# Tabs between the fields: "|" separates alternatives within Depends.
dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Pre-Depends}, ${Depends}\t${Essential}\n' |
  grep '^ii ' > "$scratch/installed-packages"
closure=$(awk -F'\t' -v first="tinderloft" '
  function name(dep) { sub(/^ +/, "", dep); sub(/[ :(].*/, "", dep); return dep }
  { n = split($3, p, ","); for (i = 1; i <= n; i++) provider[name(p[i])] = $2
    needs[$2] = $4; if ($5 == "yes") queue[++tail] = $2 }
  END {
    queue[++tail] = first
    for (head = 1; head <= tail; head++) {
      pkg = queue[head]
      if (pkg in seen) continue
      seen[pkg] = 1; print pkg
      n = split(needs[pkg], deps, ",")
      for (i = 1; i <= n; i++) {
        # An alternative "a | b" is met by whichever of them is installed.
        m = split(deps[i], alts, "|")
        for (j = 1; j <= m; j++) {
          d = name(alts[j])
          if (d in needs) { queue[++tail] = d; break }
          if (d in provider) { queue[++tail] = provider[d]; break }
        }
      }
    }
  }' "$scratch/installed-packages" | sort -u)
# dpkg knows a file by the path its package ships it under: with /lib a link to /usr/lib, the
# loader may open it under the other one, or through a link of its own. One dpkg -S for all.
declare -A names_of=()
while read -r path; do
  [ -f "$path" ] || continue
  case $path in
    *.so | *.so.[0-9]* | *.ttf | *.otf | *.ttc | /usr/share/fonts/*) ;;
    *) continue ;;
  esac
  case $path in
    /usr/lib/*) names_of[$path]="$path ${path#/usr} $(readlink -f "$path")" ;;
    /lib/*) names_of[$path]="$path /usr$path $(readlink -f "$path")" ;;
    *) names_of[$path]="$path $(readlink -f "$path")" ;;
  esac
done < "$scratch/opened"
declare -A owners_of=()
while IFS= read -r line; do
  [[ $line == diversion* ]] && continue
  owners_of[${line#*: }]=$(echo "${line%%: *}" | tr ',' '\n' | sed -e 's/^ *//' -e 's/:.*//')
done < <(printf '%s\n' ${names_of[@]+"${names_of[@]}"} | tr ' ' '\n' | sort -u |
  xargs -r dpkg -S 2>/dev/null || true)
bad=0
for path in "${!names_of[@]}"; do
  owners=$(for name in ${names_of[$path]}; do echo "${owners_of[$name]:-}"; done | sed '/^$/d' | sort -u)
  if [ -z "$owners" ]; then
    echo "opened, and no package has it: $path" >&2
    bad=1
  elif [ -z "$(comm -12 <(echo "$owners") <(echo "$closure"))" ]; then
    echo "opened $path of $(echo $owners), which tinderloft's Depends do not bring" >&2
    bad=1
  fi
done
[ $bad -eq 0 ] || fail "the package depends on too little: $(dpkg-query -W -f='${Depends}' tinderloft)"

step "menu entry, icons and software-centre data"
desktop-file-validate /usr/share/applications/tinderloft.desktop
metainfo=(/usr/share/metainfo/*.metainfo.xml)
grep -l tinderloft.desktop "${metainfo[@]}" > /dev/null || fail "no metainfo names tinderloft.desktop"
appstreamcli validate --no-net "$(grep -l tinderloft.desktop "${metainfo[@]}")"
for icon in /usr/share/icons/hicolor/*x*/apps/tinderloft.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  file "$icon" | grep -q ", ${size%x*} x ${size#*x}," || fail "$icon is not $size: $(file -b "$icon")"
done

# The player's data folder is theirs: an upgrade does not touch it. The second package is the
# same files under a later version, which dpkg installs as an upgrade.
step "upgrading keeps the player's progress"
export XDG_DATA_HOME="$scratch/home/.local/share"
player_data="$XDG_DATA_HOME/tinderloft"
$game --headless --script "$source_tree/tools/package-check/progress_before_upgrade.json" \
  --data-dir "$player_data" > "$scratch/before.log" || { cat "$scratch/before.log"; fail "before upgrade"; }
dpkg-deb -R "$deb" "$scratch/next"
sed -i "s/^Version: .*/Version: $version+1/" "$scratch/next/DEBIAN/control"
dpkg-deb --root-owner-group -b "$scratch/next" "$scratch/tinderloft_next.deb" > /dev/null
$sudo apt-get install -y -qq "$scratch/tinderloft_next.deb"
[ "$(dpkg-query -W -f='${Version}' tinderloft)" = "$version+1" ] || fail "the upgrade did not happen"
$game --headless --script "$source_tree/tools/package-check/progress_after_upgrade.json" \
  --data-dir "$player_data" > "$scratch/after.log" || { cat "$scratch/after.log"; fail "after upgrade"; }

step "purging"
$sudo apt-get purge -y -qq tinderloft
left=0
while read -r path; do
  if [ -e "$path" ] && ! grep -qxF "$path" "$scratch/there-before"; then
    echo "left behind: $path" >&2
    left=1
  fi
done < "$scratch/installed"
[ $left -eq 0 ] || fail "the purge left files of the package"
step "ok: $deb ($version)"
