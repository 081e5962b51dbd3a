#!/usr/bin/env bash
# A banner that failed to load comes back like the other ads: one new request per failure, a
# second or more after it, once the network is there; and the trace says whether a show drew it.
set -u
game=$1
source "$(dirname "$0")/trace_lib.bash"

run offline 4 "$to_menu
wait 2
network on
wait 3
quit" --network off
expect_rc 0
expect_count 1 ad kind=banner what=failed
expect_count 2 ad kind=banner what=load
expect_count 1 ad kind=banner what=show drawn=false
expect_count 1 ad kind=banner what=loaded drawn=true
failed=$(first_t ad kind=banner what=failed)
back=$(lines ad kind=banner what=load | tail -1 | field t)
at_least "$(minus "$back" "$failed")" 1.0 || fail "retried $(minus "$back" "$failed") s after the failure"

# A source that keeps failing while online: one request per failure, each a second or more later.
run dry 4 "ad-fill off
$to_menu
wait 4
ad-fill on
wait 3
quit"
expect_rc 0
loads=$(lines ad kind=banner what=load | field t | tr '\n' ' ')
fails=$(lines ad kind=banner what=failed | field t | tr '\n' ' ')
read -r -a l <<<"$loads"
read -r -a f <<<"$fails"
((${#f[@]} >= 3)) || fail "dry: only ${#f[@]} failures"
((${#l[@]} == ${#f[@]} + 1)) || fail "dry: ${#l[@]} requests for ${#f[@]} failures"
for ((i = 0; i < ${#f[@]}; i++)); do
    at_least "$(minus "${l[i + 1]}" "${f[i]}")" 1.0 || fail "dry: retry $i came early"
done
expect_count 1 ad kind=banner what=loaded drawn=true
echo ok
