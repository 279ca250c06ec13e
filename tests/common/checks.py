"""What the scripted test cases share: failures collected so that one run reports
them all, and a table of named parts run one or all."""


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)
            print("FAIL: " + message)
        return ok


def run_parts(parts, chosen, args):
    """Runs the part named `chosen` (every part when None) of the table `parts`,
    each called as part(args, checks); the exit code: 0 when nothing failed."""
    c = Checks()
    for name, part in parts.items():
        if chosen in (None, name):
            part(args, c)
    if c.failures:
        return 1
    print("ok")
    return 0
