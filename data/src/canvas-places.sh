#!/usr/bin/env bash
# Checks that every placeholder a canvas descriptor names occurs exactly once in its
# ready-made canvas class, as the operand of the intended instruction, and prints its place.
#
#   canvas-places.sh CLASS TEMPLATE PLACES [OUT]
#
# CLASS     a compiled canvas class (key/FullCn*.class)
# TEMPLATE  its descriptor template (key/*.map.in); every @Section.Key@ in it is a place
# PLACES    key/places.txt: which placeholder belongs to which place key
# OUT       when given, the descriptor with every @Section.Key@ replaced by its place
#
# Two independent checks must agree: javap -c shows the instruction exactly once in the
# class's code, and its bytes (opcode, operand, and the putstatic of the anchor field when
# there is one) occur exactly once in the whole file, at a byte boundary. Fails (exit 1)
# naming the first place that is missing or not unique.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 CLASS TEMPLATE PLACES [OUT]" >&2; exit 2; }
class=$1 template=$2 places=$3 out=${4:-}
javap=${JAVAP:-javap}

code=$("$javap" -c -p "$class")
hex=$(od -An -v -tx1 "$class" | tr -d ' \n')

fail() { echo "$class: $*" >&2; exit 1; }

# Prints the number of byte-aligned occurrences of a hex pattern and the 1-based
# character position of the last one.
occurrences() {
  awk -v h="$hex" -v p="$1" 'BEGIN { n = 0; at = 0; s = 1
    while ((i = index(substr(h, s), p)) > 0) { pos = s + i - 1; if (pos % 2 == 1) { n++; at = pos }; s = pos + 1 }
    print n, at }'
}

# The constant-pool index of the putstatic that stores into a field, from javap.
fieldIndex() {
  echo "$code" | awk -v f="Field $1:" 'index($0, f) && /putstatic/ { sub(/^#/, "", $3); print $3; exit }'
}

declare -A placeOf
table=""
wanted=$(grep -o '@[A-Za-z]*\.[A-Za-z0-9]*@' "$template" | tr -d @ | sort -u)
for key in $wanted; do
  grep -q "^$key " "$places" || fail "no placeholder listed for $key in $places"
done
for key in $(awk '!/^#/ && NF { print $1 }' "$places"); do
  grep -qx "$key" <<<"$wanted" || continue
  line=$(awk -v k="$key" '$1 == k { print; exit }' "$places")
  read -r _ insn value anchor <<<"$line"
  tail=""
  if [ "$anchor" != "-" ]; then
    idx=$(fieldIndex "$anchor")
    [ -n "$idx" ] || fail "$key: no putstatic of field $anchor"
    tail=$(printf 'b3%04x' "$idx")
  fi
  case $insn in
    sipush) v=$((value)); pattern=$(printf '11%04x' "$v")$tail; shift=2
            listed=$(echo "$code" | grep -cE ": sipush +$v\$" || true) ;;
    bipush) v=$((value)); pattern=$(printf '10%02x' "$v")$tail; shift=2
            listed=$(echo "$code" | grep -cE ": bipush +$v\$" || true) ;;
    iconst_1) pattern="04$tail"; shift=0
            listed=$(echo "$code" | grep -A1 -E ': iconst_1$' | grep -cE "putstatic +#$idx " || true) ;;
    *) fail "$key: unknown instruction $insn" ;;
  esac
  [ "$listed" = 1 ] || fail "$key: javap shows '$insn $value' ${listed} times, expected once"
  read -r count at <<<"$(occurrences "$pattern")"
  [ "$count" = 1 ] || fail "$key: bytes $pattern occur $count times, expected once"
  place=$((at + shift))
  placeOf[$key]=$place
  table+=$(printf '%-19s %-9s %-7s %-13s opcode at byte %5d  place %d' "$key" "$insn" "$value" "$anchor" \
    $(((at - 1) / 2)) "$place")$'\n'
done
printf '%s' "$table"

if [ -n "$out" ]; then
  text=$(cat "$template")
  for key in "${!placeOf[@]}"; do
    text=${text//@$key@/${placeOf[$key]}}
  done
  printf '%s\n' "$text" > "$out.tmp"
  mv "$out.tmp" "$out"
fi
