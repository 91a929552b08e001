"""Where one run's output leaves another's, for the tests that hold runs to the same bytes."""


def first_difference(expected, found, other):
    """The first line of found (bytes) that is not expected's, with what other (a name for the
    run expected came from) has there; or the two line counts when one ends early."""
    a = expected.decode(errors="replace").splitlines()
    b = found.decode(errors="replace").splitlines()
    for n, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"line {n + 1}: {y!r}, {other} {x!r}"
    return f"{len(b)} lines, {other} {len(a)}"
