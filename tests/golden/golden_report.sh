#!/usr/bin/env bash
# golden_report.sh CASE ZEVSAMPLE ZEVREPORT GOLDEN_COMPARE OUTDIR [ZEVREPORT OPTIONS...]
# Renders one report of the sample data through the reference host and
# compares it with tests/golden/CASE.png (see GoldenCompare.cpp for the
# tolerance; ZEV_UPDATE_GOLDEN=1 rewrites the golden picture instead). The
# rendered picture stays in OUTDIR/CASE.png for a look when they differ.
# Options after OUTDIR are added to the report's, to see that a changed
# report fails. Exit codes: those of golden_compare (0 the same, 1
# different, 2 unreadable), 3 when the report could not be rendered.
set -euo pipefail
case=$1
zevsample=$(realpath "$2") zevreport=$(realpath "$3") compare=$(realpath "$4") out=$(realpath -m "$5")
shift 5
golden="$(dirname "$0")/$case.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
prefix=$("$zevsample" "$work/sample") || exit 3
network=(--fields "${prefix}fields.ini" --drive-test "${prefix}drivetest.txt" --sites "${prefix}sites.txt")
case $case in
  sample_report)  # as scripts/build.sh makes it
    report=(--maps "$prefix" "${network[@]}" --legend on --size 640x400) ;;
  imported_table)  # a MapInfo table over the heights alone
    mkdir "$work/heights" && cp -r "${prefix}heights" "$work/heights/"
    cp "$(dirname "$0")"/coverage.mi[fd] "$work/"
    ogr2ogr -f "MapInfo File" "$work/coverage.tab" "$work/coverage.mif" || exit 3
    report=(--maps "$work/heights/$(basename "$prefix")" --import "$work/coverage.tab" --size 640x400) ;;
  drive_test_models)  # the drive test over the sites, framed on the sites
    report=("${network[@]}" --zoom models --legend on --size 480x360 --title "Drive test RxLev") ;;
  *)
    echo "unknown case $case"; exit 3 ;;
esac
(cd "$work" && "$zevreport" "${report[@]}" "$@" --output "$out/$case.png" > /dev/null 2> "$work/stderr.txt") ||
  { cat "$work/stderr.txt"; exit 3; }
"$compare" "$out/$case.png" "$golden"
