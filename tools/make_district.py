#!/usr/bin/env python3
"""Writes a cadastral data set: the nine Shift-JIS files BASE.hed .map .tcp .pnt .atr .pol .cos
.und .lin, with CR LF line ends, consistent with each other.

  make_district.py [--parcels N] [--seed S] [--name BASE] [--zone Z] [--datum D]
                   [--anomalies | --no-anomalies] OUTDIR
  make_district.py --sample [--anomalies] OUTDIR

The first form lays out N parcels with seeded random attributes, in plane zone 9 of the 2000
datum unless --zone (0 for a local system, 1 to 19) and --datum (1 for the old datum) say
otherwise; the files are streamed, so 250000 parcels (about a million points) take well under
a minute. Unless told otherwise it plants a few percent of faults: duplicate point names,
vertex names that name no point, figures whose parcel is missing. The second form writes the
fixed sample district MIHON (see examples/README.md); its faults are the listed special cases
only.
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from district.random_district import write_random_district  # noqa: E402
from district.sample import write_sample                    # noqa: E402


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir", type=pathlib.Path)
    parser.add_argument("--parcels", type=int, default=1000, help="number of parcels (1000)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (1)")
    parser.add_argument("--name", default="DISTRICT", help="base name of the files (DISTRICT)")
    parser.add_argument("--zone", type=int, default=9, help="plane coordinate zone of the header (9)")
    parser.add_argument("--datum", type=int, default=2, help="datum code of the header: 1 old, 2 JGD2000 (2)")
    parser.add_argument("--sample", action="store_true", help="write the fixed sample district")
    parser.add_argument("--anomalies", action=argparse.BooleanOptionalAction, default=None,
                        help="plant faults (default: on, off for --sample)")
    args = parser.parse_args(argv)
    if args.parcels < 1:
        parser.error("--parcels must be at least 1")
    args.outdir.mkdir(parents=True, exist_ok=True)
    if args.sample:
        counts = write_sample(args.outdir, bool(args.anomalies))
    else:
        anomalies = True if args.anomalies is None else args.anomalies
        counts = write_random_district(args.outdir, args.name, args.parcels, args.seed, anomalies,
                                       args.zone, args.datum)
    for what, count in counts.items():
        print(f"{what}: {count}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
