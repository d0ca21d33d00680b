#!/usr/bin/env python3
"""The generator's 地積 against the integrity check: a district made without faults has no area
finding, and --old-areas still makes the mismatches that tests of the area check want.

  VELMARAN_CONVERT=<velmaran-convert> test_district_areas.py
"""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE_DIR / "tools"))

from district.model import registered_area  # noqa: E402


class RegisteredAreaTest(unittest.TestCase):
    def test_cut_as_registration_writes_it(self):
        # (twice the area in mm², 地目, 地積 text)
        cases = [
            (2 * 3369_079_300, "3", "3369.07"),   # 宅地: hundredths, cut, not rounded
            (2 * 3369_079_300, "5", "3369.07"),   # 鉱泉地 likewise
            (2 * 3369_079_300, "1", "3369"),      # other land: whole square metres
            (2 * 186_999_999, "2", "186"),
            (2 * 10_000_000, "1", "10.00"),       # 10 m² itself still to the hundredth
            (2 * 10_000_000 + 2, "1", "10"),      # just above: whole
            (2 * 9_999_999, "1", "9.99"),
            (2 * 5_000, "1", "0.00"),
            (-2 * 1_234_567, "3", "1.23"),        # a clockwise ring
        ]
        for twice, category, text in cases:
            with self.subTest(twice=twice, category=category):
                self.assertEqual(registered_area(twice, category), text)


def check_findings(folder, *options):
    """Makes a district of 400 parcels and gives the exit status and output of its check."""
    subprocess.run([sys.executable, str(SOURCE_DIR / "tools/make-district"), "--parcels", "400",
                    "--name", "D", *options, str(folder)], check=True, capture_output=True)
    done = subprocess.run([os.environ["VELMARAN_CONVERT"], "--check", str(folder / "D.hed")],
                          capture_output=True)
    return done.returncode, done.stdout.decode(errors="replace")


class GeneratedDistrictTest(unittest.TestCase):
    def test_no_area_finding_without_faults(self):
        with tempfile.TemporaryDirectory() as folder:
            status, output = check_findings(pathlib.Path(folder), "--no-anomalies")
        self.assertNotIn("area-mismatch", output)
        self.assertEqual(status, 0, output)  # no error of any item

    def test_old_areas_make_mismatches(self):
        with tempfile.TemporaryDirectory() as folder:
            status, output = check_findings(pathlib.Path(folder), "--no-anomalies", "--old-areas")
        self.assertIn("area-mismatch", output)
        self.assertEqual(status, 3)


if __name__ == "__main__":
    unittest.main()
