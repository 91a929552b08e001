#!/usr/bin/env bash
# tools/install-deps.sh against a fake system: a PATH holding only fake id, dpkg-query, apt-get
# and (when the case has it) sudo, which record what they were asked, and two small package
# lists beside a copy of the script. Nothing is installed.
#   install_deps_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tools/debian-packages"
cp "$source_dir/tools/install-deps.sh" "$work/tools/"
printf '# the game\nlibgame-dev\n\nshared-tool\n' > "$work/tools/debian-packages/play.txt"
printf 'libcheck-dev\nshared-tool\n' > "$work/tools/debian-packages/test.txt"

# fake <name> <body>: a command of the fake system, in one folder per case.
fake() {
  printf '#!/bin/bash\n%s\n' "$2" > "$bin/$1"
  chmod +x "$bin/$1"
}

# Each case: name | uid | sudo there (yes/no) | installed packages (P>Q: P provides Q; -P: P
# removed, its configuration left) | apt-get's exit code |
# lists asked for | expected exit code | expected apt calls, ";"-separated ("-": none) |
# text the output must hold ("-": anything).
cases=(
  "root installs what is missing|0|no|shared-tool|0|play test|0|env DEBIAN_FRONTEND=noninteractive apt-get update -qq;env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libgame-dev libcheck-dev|installing: libgame-dev libcheck-dev"
  "a user with sudo installs through it|1000|yes||0|play|0|sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq;sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libgame-dev shared-tool|installing: libgame-dev shared-tool"
  "a user without sudo gets root's apt line|1000|no|libgame-dev|0|play test|2|-|apt-get update && apt-get install -y shared-tool libcheck-dev"
  "nothing missing needs no root|1000|no|libgame-dev shared-tool libcheck-dev|0|play test|0|-|-"
  "what an installed package provides counts, a removed one does not|0|no|other-tool>shared-tool -libgame-dev|0|play|0|env DEBIAN_FRONTEND=noninteractive apt-get update -qq;env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libgame-dev|installing: libgame-dev"
  "a failing apt update stops the install|0|no||100|play|100|env DEBIAN_FRONTEND=noninteractive apt-get update -qq|-"
  "an unknown list is refused|0|no||0|play webb|1|-|no package list \"webb\""
)

failed=0
passed=0
for row in "${cases[@]}"; do
  IFS='|' read -r name uid has_sudo installed apt_status lists want_status want_calls want_text <<< "$row"
  bin=$work/bin-$passed-$failed
  mkdir -p "$bin"
  for tool in dirname grep env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
  calls=$bin/calls
  : > "$calls"
  fake id "echo $uid"
  # dpkg-query -W: a line for each package, with its state and what it provides.
  listing=
  for entry in $installed; do
    case $entry in
      -*) listing+="rc |${entry#-}|\n" ;;
      *'>'*) listing+="ii |${entry%%>*}|${entry#*>} (= 1.0), other-name\n" ;;
      *) listing+="ii |$entry|\n" ;;
    esac
  done
  fake dpkg-query "printf '$listing'"
  fake apt-get "echo \"\${DEBIAN_FRONTEND:+env DEBIAN_FRONTEND=\$DEBIAN_FRONTEND }apt-get \$*\" >> $calls; exit $apt_status"
  # The real sudo runs the command with a cleared environment: so does this one, and it says
  # so in the record.
  [ "$has_sudo" = yes ] && fake sudo "printf 'sudo ' >> $calls; exec env -i PATH=\"\$PATH\" \"\$@\""
  # shellcheck disable=SC2086
  output=$(env -i PATH="$bin" /bin/bash "$work/tools/install-deps.sh" $lists 2>&1)
  status=$?
  calls_seen=$(paste -sd ';' "$calls")
  [ -n "$calls_seen" ] || calls_seen=-
  problems=()
  [ "$status" = "$want_status" ] || problems+=("exit code $status, expected $want_status")
  [ "$calls_seen" = "$want_calls" ] || problems+=("apt calls: $calls_seen; expected: $want_calls")
  if [ "$want_text" != - ] && ! grep -qF -- "$want_text" <<< "$output"; then
    problems+=("the output lacks: $want_text")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    printf '  %s\n' "${problems[@]}"
    echo "  output: $output"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
