"""Building blocks of the cadastral data set generator (see tools/make-district)."""
