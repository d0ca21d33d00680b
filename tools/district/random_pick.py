"""Seeded choices built on random.Random.random() alone, whose sequence for a given seed is
the one part of the random module that stays the same across Python versions."""

import bisect
import itertools


class Picker:
    def __init__(self, seed):
        import random
        self._random = random.Random(seed).random

    def chance(self, p):
        return self._random() < p

    def index(self, n):
        return min(int(self._random() * n), n - 1)

    def uniform(self, low, high):
        return low + (high - low) * self._random()

    def jitter(self, amplitude):
        return (self._random() * 2.0 - 1.0) * amplitude

    def shuffled(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.index(i + 1)
            items[i], items[j] = items[j], items[i]
        return items


class Weighted:
    """A fixed table of (value, weight) to draw from."""

    def __init__(self, pairs):
        self.values = [v for v, _ in pairs]
        self.bounds = list(itertools.accumulate(w for _, w in pairs))

    def draw(self, picker):
        i = bisect.bisect_right(self.bounds, picker.uniform(0, self.bounds[-1]))
        return self.values[min(i, len(self.values) - 1)]
